/*
 * Gives the platform's local date, unless a FixedToday guard has put a date in the process-wide
 * slot that today() looks at first.
 */
#include "today.h"

#include <optional>

#include "platform/platform.h"

namespace mirvane {

namespace {
std::optional<std::string>& fixed_date()
{
    static std::optional<std::string> date;
    return date;
}
}  // namespace

std::string today()
{
    if (const auto& date = fixed_date())
        return *date;
    return platform::local_date_today();
}

FixedToday::FixedToday(std::string date) { fixed_date() = std::move(date); }
FixedToday::~FixedToday() { fixed_date().reset(); }

}  // namespace mirvane
