#pragma once

#include <string>
#include <string_view>

namespace mirvane::utf8 {

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool is_valid(std::string_view bytes);

// Replaces each maximal invalid subpart with one U+FFFD, as Unicode recommends.
std::string to_text_lossy(std::string_view bytes);

}  // namespace mirvane::utf8
