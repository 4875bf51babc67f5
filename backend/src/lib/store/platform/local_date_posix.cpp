#include <time.h>

#include "platform.h"

namespace mirvane::platform {

std::string local_date_today()
{
    // The time zone may have changed since the last call (TZ in tests).
    tzset();
    time_t now = time(nullptr);
    struct tm local;
    if (!localtime_r(&now, &local))
        gmtime_r(&now, &local);
    char text[32];
    std::size_t length = strftime(text, sizeof text, "%Y-%m-%d", &local);
    return std::string(text, length);
}

}  // namespace mirvane::platform
