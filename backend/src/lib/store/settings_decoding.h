#pragma once

// Decoding an AppSettings record from a JSON value (a command argument) or
// from JSON text (the settings file). Fields are found by exact name, unknown
// keys are passed over, missing fields take their defaults, and a positional
// array stands in for an object.

#include <optional>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "app_settings.h"
#include "result.h"

namespace mirvane {

Result<AppSettings> app_settings_from_value(const nlohmann::json& value);

// Stricter than the JSON library by default: a byte order mark, a repeated
// known key, nesting of 128 levels and trailing text all fail.
Result<AppSettings> app_settings_from_json_text(std::string_view text);

}  // namespace mirvane
