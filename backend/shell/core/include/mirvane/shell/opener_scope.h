#pragma once

// What the opener service may hand to the desktop.

#include <string_view>

#include "mirvane/shell/grants.h"

namespace mirvane::shell {

// Whether the opener's global scope lets this address go to the desktop.
bool url_in_scope(const GlobalScope* scope, std::string_view url);

// The opener hands its text on as one C string and one argument: a NUL would
// cut it and a line break split it, so a text with any control character
// (U+0000-U+001F, U+007F-U+009F) is refused before it is looked at.
bool holds_control_character(std::string_view text);

}  // namespace mirvane::shell
