#pragma once

#include <string>

#include "result.h"

namespace mirvane::platform {

// "<system message> (os error N)" for a Win32 error code.
std::string os_error_text(unsigned long code);
inline Error os_error(unsigned long code) { return error(os_error_text(code)); }

}  // namespace mirvane::platform
