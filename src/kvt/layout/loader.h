#pragma once

#include <memory>
#include <string>

#include "kvt/layout/matcher.h"

namespace layout_detection {

// Reads the language model file at path; empty when the file is missing, no regular file, unreadable, empty
// or does not parse as one model message. The file stays mapped, read-only, as long as the matcher lives:
// the matcher walks the dictionary images in place, so only the pages that walks reach are ever read, and
// they stay the file's pages, which the system shares and can drop and read again. The index and the
// language table are copied into compact arrays of the matcher's own.
std::unique_ptr<matcher> load_model(const std::u16string& path);

}  // namespace layout_detection
