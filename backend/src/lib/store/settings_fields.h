#pragma once

// The settings record described once: each field's key, and how its value is
// written as JSON text and read from a JSON value. The text, the object form
// and the positional form all follow this table, in its order.

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "app_settings.h"
#include "result.h"

namespace mirvane {

struct SettingsField {
    std::string_view name;
    // Appends the field's value as JSON text.
    void (*encode)(std::string& out, const AppSettings& settings);
    // Sets the field from the value, or gives the reader's message.
    Result<void> (*decode)(const nlohmann::json& value, AppSettings& settings);
};

// In the record's declaration order, the key order of the JSON text.
std::span<const SettingsField> settings_fields();

// The field of exactly this key, or nothing.
std::optional<std::size_t> settings_field_index(std::string_view key);

}  // namespace mirvane
