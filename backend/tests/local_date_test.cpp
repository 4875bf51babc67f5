/*
 * Checks that the date used for "today" follows the local time zone and that a test can pin it for
 * the length of a scope.
 */
#include <gtest/gtest.h>
#include <time.h>

#include "platform/platform.h"
#include "test_support.h"
#include "today.h"

namespace mirvane {
namespace {

std::string utc_date_shifted(long seconds)
{
    time_t t = time(nullptr) + seconds;
    struct tm utc;
    gmtime_r(&t, &utc);
    char text[16];
    strftime(text, sizeof text, "%Y-%m-%d", &utc);
    return text;
}

// The two zones are 26 hours apart, so their dates always differ.
TEST(LocalDate, FollowsTheTimeZone)
{
    struct Case {
        const char* tz;
        long offset;
    };
    for (const Case& c : {Case{"<+14>-14", 14 * 3600}, Case{"<-12>+12", -12 * 3600}, Case{"UTC0", 0}}) {
        SCOPED_TRACE(c.tz);
        test::ScopedEnv tz("TZ", c.tz);
        // UTC shifted by the zone's offset gives the expected local date. It is taken before and
        // after the call, so a midnight passing in between fails neither comparison.
        std::string before = utc_date_shifted(c.offset);
        std::string local = platform::local_date_today();
        std::string after = utc_date_shifted(c.offset);
        EXPECT_TRUE(local == before || local == after) << local;
        EXPECT_EQ(today(), local);
    }
}

TEST(LocalDate, TestsCanFixToday)
{
    {
        FixedToday fixed("2024-05-01");
        EXPECT_EQ(today(), "2024-05-01");
    }
    // The fixed day ended with the scope above, so the real date is back.
    EXPECT_EQ(today(), platform::local_date_today());
}

}  // namespace
}  // namespace mirvane
