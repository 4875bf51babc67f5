#pragma once

// Windows names are sequences of UTF-16 units that need not be valid UTF-16.
// Two conversions to bytes: the display text (UTF-8, each unpaired surrogate
// as U+FFFD) and the native form (WTF-8: unpaired surrogates kept as their
// three-byte sequences), which converts back to the very same units so that
// a listed entry can still be opened.

#include <string>
#include <string_view>

namespace mirvane::platform {

// UTF-8 with each unpaired surrogate replaced by U+FFFD.
std::string utf8_from_utf16_lossy(std::wstring_view units);

// WTF-8: like UTF-8, but an unpaired surrogate keeps its own code point.
std::string wtf8_from_utf16(std::wstring_view units);

// The inverse of wtf8_from_utf16 (valid UTF-8 is valid WTF-8); each byte
// sequence that is not WTF-8 becomes U+FFFD.
std::wstring utf16_from_wtf8(std::string_view bytes);

}  // namespace mirvane::platform
