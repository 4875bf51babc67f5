#pragma once

// "Today" as the memo commands see it. Tests fix the date here; everything
// else reads the local clock.

#include <functional>
#include <string>

namespace mirvane {

// The local date as "%Y-%m-%d".
std::string today();

// Replaces the clock until the returned guard ends (tests only).
class FixedToday {
public:
    explicit FixedToday(std::string date);
    FixedToday(const FixedToday&) = delete;
    FixedToday& operator=(const FixedToday&) = delete;
    ~FixedToday();
};

}  // namespace mirvane
