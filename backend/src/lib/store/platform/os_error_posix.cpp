#include "os_error_posix.h"

#include <string.h>

namespace mirvane::platform {

std::string os_error_text(int code)
{
    char buffer[256];
    // GNU strerror_r may return a static text instead of filling the buffer.
    const char* message = strerror_r(code, buffer, sizeof buffer);
    return std::string(message) + " (os error " + std::to_string(code) + ")";
}

}  // namespace mirvane::platform
