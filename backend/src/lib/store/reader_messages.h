#pragma once

// The JSON reader's failure texts, worded the way the page has always seen
// them ("invalid type: integer `5`, expected a string").

#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace mirvane {

enum class Expected {
    String,
    Sequence,
    U64,
    U32,
    Boolean,
    AppSettingsStruct,
};

std::string invalid_type(const nlohmann::json& found, Expected expected);
std::string invalid_integer_value(std::int64_t found, Expected expected);
std::string invalid_integer_value(std::uint64_t found, Expected expected);
std::string invalid_length(std::size_t length, std::string_view expected);

}  // namespace mirvane
