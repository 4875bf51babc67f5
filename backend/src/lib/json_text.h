#pragma once

// Writing JSON text by hand keeps key order, never throws and needs no JSON
// library in the store.

#include <string>
#include <string_view>
#include <vector>

namespace mirvane {

// Appends a quoted JSON string; the text must be valid UTF-8.
void append_json_string(std::string& out, std::string_view text);

std::string json_string(std::string_view text);
std::string json_string_array(const std::vector<std::string>& texts);

}  // namespace mirvane
