#include <windows.h>

#include <cstdio>

#include "platform.h"

namespace mirvane::platform {

std::string local_date_today()
{
    // The system's own time zone, as the clock in the taskbar shows it; the
    // C library's localtime would follow a TZ variable instead.
    SYSTEMTIME now;
    GetLocalTime(&now);
    char text[16];
    int length = std::snprintf(text, sizeof text, "%04u-%02u-%02u", static_cast<unsigned>(now.wYear),
                               static_cast<unsigned>(now.wMonth), static_cast<unsigned>(now.wDay));
    return std::string(text, static_cast<std::size_t>(length));
}

}  // namespace mirvane::platform
