#include "platform.h"

namespace mirvane::platform {

// A NUL ends the name in the C interface; every other byte is part of it.
std::string_view title_reserved_characters() { return std::string_view("\0", 1); }

// Devices live in /dev; a name in a folder is always a name.
bool is_device_name(std::string_view) { return false; }

}  // namespace mirvane::platform
