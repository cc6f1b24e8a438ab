#pragma once

#include <string>
#include <vector>

// The plain content of a learned word file: the UTF-8 form of each word followed by the byte 0x1E, the
// oldest word first.
constexpr char word_terminator = '\x1E';

std::vector<std::u16string> read_word_list(const std::string& plain);
std::string encode_word_list(const std::vector<std::u16string>& words);
