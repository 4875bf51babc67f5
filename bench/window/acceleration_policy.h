#pragma once

// The benchmarks' switch between WebKit's hardware-acceleration policies, for
// weighing them against each other: MIRVANE_BENCH_ACCELERATION set to "never",
// "always" or "on-demand" names the policy the web view is to run under;
// unset, the view keeps the one it was given.

#include <webkit2/webkit2.h>

#include <cstdlib>
#include <optional>
#include <string_view>

inline std::optional<WebKitHardwareAccelerationPolicy> bench_acceleration()
{
    const char* chosen = std::getenv("MIRVANE_BENCH_ACCELERATION");
    std::string_view name = chosen ? chosen : "";
    if (name == "never")
        return WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER;
    if (name == "always")
        return WEBKIT_HARDWARE_ACCELERATION_POLICY_ALWAYS;
    if (name == "on-demand")
        return WEBKIT_HARDWARE_ACCELERATION_POLICY_ON_DEMAND;
    return std::nullopt;
}
