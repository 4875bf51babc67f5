#pragma once

#include <string>

#include "result.h"

namespace mirvane::platform {

// "<system message> (os error N)".
std::string os_error_text(int code);
inline Error os_error(int code) { return error(os_error_text(code)); }

// Paths with a NUL byte would silently name another file in the C interface.
inline constexpr const char* nul_in_path_text = "file name contained an unexpected NUL byte";

}  // namespace mirvane::platform
