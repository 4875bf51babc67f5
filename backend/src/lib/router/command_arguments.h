#pragma once

// Decoding the named arguments of one command call. A failure is the whole
// rejection text: "invalid args `key` for command `name`: inner text".

#include <optional>
#include <string>
#include <string_view>

#include "app_settings.h"
#include "command_call.h"
#include "result.h"

namespace mirvane {

Result<std::string> text_argument(std::string_view command, const Payload& payload, std::string_view key);

// Absent and null both give no text.
Result<std::optional<std::string>> optional_text_argument(std::string_view command, const Payload& payload,
                                                          std::string_view key);

// The "settings" argument, decoded as an AppSettings record.
Result<AppSettings> settings_argument(std::string_view command, const Payload& payload);

}  // namespace mirvane
