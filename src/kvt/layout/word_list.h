#pragma once

#include <set>
#include <string>

// The plain content of a learned word file: the UTF-8 form of each word followed by the byte 0x1E.
std::set<std::u16string> read_word_list(const std::string& plain);
std::string encode_word_list(const std::set<std::u16string>& words);
