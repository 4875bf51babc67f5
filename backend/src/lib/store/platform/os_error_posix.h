#pragma once

#include <string>

#include "result.h"

namespace mirvane::platform {

// "<system message> (os error N)".
std::string os_error_text(int code);
inline Error os_error(int code) { return error(os_error_text(code)); }

}  // namespace mirvane::platform
