#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "keyboard/input_source.h"
#include "keyboard/layout_service.h"
#include "kvt/layout/language_pair.h"

class LayoutClassifier;

// The two installed layouts whose languages form a pair the model knows, the pair whose languages come first
// in the language order preferred; both members empty when none fits.
layout_pair choose_language_pair(const std::set<std::string>& language_pairs);

// The installed layouts that can type the text (trimmed of white space), in list order.
std::vector<libkeyboard::input_source_ptr> layouts_that_can_type(
    const std::u16string& text,
    const std::vector<libkeyboard::input_source_ptr>& layouts);
// The one layout that can type the text; empty when none or several can.
libkeyboard::input_source_ptr unique_layout_for_text(
    const std::u16string& text,
    const std::vector<libkeyboard::input_source_ptr>& layouts);

// "HEllo" becomes "Hello" where the model knows the word with one capital whole and not exactly as typed: a
// word it does not know either way ("IPv4", "ИПшник") is a term written so.
std::u16string fix_initial_capitals(const std::u16string& text,
                                    const language_pair& pair,
                                    const LayoutClassifier& classifier);

bool is_upper_letter(char16_t unit);
bool is_lower_letter(char16_t unit);

// The text without its leading and trailing white space.
std::u16string trim_spaces(const std::u16string& text);
