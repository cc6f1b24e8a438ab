#pragma once

#include <memory>
#include <string>

#include "kvt/layout/matcher.h"

namespace layout_detection {

// Reads the language model file at path; empty when the file is missing, no regular file, unreadable, empty
// or does not parse as one model message. The matcher keeps copies of everything; the file is closed on
// return.
std::unique_ptr<matcher> load_model(const std::u16string& path);

}  // namespace layout_detection
