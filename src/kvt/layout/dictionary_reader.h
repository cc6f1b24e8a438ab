#pragma once

#include <istream>

#include <dawgdic/dictionary.h>

namespace layout_detection {

// The largest unit count a dictionary image may announce.
constexpr unsigned long max_dictionary_units = 0x3FFFFFFF;

// Reads one dictionary image (a little-endian uint32 unit count, then the units) from a seekable stream at
// its start. The count is checked against the limit and against the bytes the stream still holds before
// anything is reserved, so a damaged image can never make it allocate more than the image holds. Answers
// true when a whole image was read and taken over; on false the dictionary keeps what it had.
bool read_dictionary(dawgdic::Dictionary& dictionary, std::istream& input);

}  // namespace layout_detection
