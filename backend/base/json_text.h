#pragma once

// Writing JSON text by hand keeps key order, never throws and needs no JSON
// library in the store.

#include <string>
#include <string_view>
#include <vector>

namespace mirvane {

// Appends a quoted JSON string. Bytes that are not UTF-8 are written as
// U+FFFD, so the result is always valid JSON.
void append_json_string(std::string& out, std::string_view text);

// Appends a JSON array of those strings.
void append_json_string_array(std::string& out, const std::vector<std::string>& texts);

std::string json_string(std::string_view text);
std::string json_string_array(const std::vector<std::string>& texts);

}  // namespace mirvane
