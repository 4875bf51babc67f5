#pragma once

#include <string>

#include "app_settings.h"
#include "result.h"

namespace mirvane {

// A memo as the page receives it; two empty texts stand for no memo.
struct MemoPair {
    std::string title;
    std::string content;

    bool operator==(const MemoPair&) const = default;
};

// The newest entry named today + ... + extension; of equally new ones the
// first in listing order.
Result<MemoPair> get_todays_memo(const AppSettings& settings);

// The greatest plain memo name dated before today, in either extension.
Result<MemoPair> get_latest_previous_memo(const AppSettings& settings);

}  // namespace mirvane
