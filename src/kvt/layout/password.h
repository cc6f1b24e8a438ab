#pragma once

#include <cstddef>

// True for a text of 8 or more UTF-16 units that looks like a password, a code or a token.
bool looks_like_password(const char16_t* text, std::size_t size);

// The same test for UTF-8 bytes, judged on their UTF-16 form.
bool looks_like_password_utf8(const char* text, std::size_t size);
