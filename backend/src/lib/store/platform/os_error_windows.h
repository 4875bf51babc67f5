#pragma once

#include <string>

#include "result.h"

namespace mirvane::platform {

// "<system message> (os error N)" for a Win32 error code.
std::string os_error_text(unsigned long code);
inline Error os_error(unsigned long code) { return error(os_error_text(code)); }

// A path with a NUL would silently name another file in the system's interface.
inline constexpr const char* nul_in_path_text = "file name contained an unexpected NUL byte";

}  // namespace mirvane::platform
