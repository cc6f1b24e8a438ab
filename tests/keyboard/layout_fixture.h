#pragma once

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>

#include "keyboard/input_source.h"
#include "layout_description.h"

namespace keyboard_test {

// The pointer width of the tables a test source reads.
enum class form { bits32, bits64 };

std::string form_name(form f);
// Tells the form in test listings: "32-bit table pointers".
void PrintTo(form f, std::ostream* out);

// A layout description from data/layouts by file name ("us", "de", ...).
layouts::description layout_file(const std::string& name);
layouts::description layout_text(const std::string& text);

// An input source over the description's tables built as an image in memory, at a base address typical of the
// form (above 4 GiB for 64-bit tables, so that the whole address counts).
libkeyboard::input_source_ptr memory_source(const layouts::description& layout,
                                            form f,
                                            os::hkl hkl = os::hkl{0x04090409});

// The same, over an image a test has already built and changed.
libkeyboard::input_source_ptr source_over(std::uint64_t base,
                                          std::vector<std::uint8_t> bytes,
                                          std::uint64_t tables,
                                          form f,
                                          os::hkl hkl = os::hkl{0x04090409});

std::uint64_t base_of(form f);
unsigned pointer_size(form f);

}  // namespace keyboard_test
