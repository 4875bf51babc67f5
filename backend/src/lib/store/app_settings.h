#pragma once

// The one record of user choices. The page holds the live copy and sends it
// whole with every command; the backend only decodes, reads and stores it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mirvane {

// settings_fields.cpp names each field once: its key, its place in the JSON
// text and in the positional form, and how it is written and read.
struct AppSettings {
    std::optional<std::string> save_path;
    std::vector<std::string> save_paths;
    std::uint64_t active_path_index = 0;
    std::string extension = ".txt";
    std::string font_family = "MS Gothic";
    std::uint32_t font_size = 16;
    bool show_invisible_chars = true;
    std::string theme = "system";
    std::string language = "ja";
    std::string invisible_color_light = "#9ca3af";
    std::string invisible_color_dark = "#6b7280";
    std::string invisible_opacity = "0.3";
    std::string auto_copy_mode = "auto";

    bool operator==(const AppSettings&) const = default;
};

AppSettings default_settings();

// Compact JSON: every field in declaration order, no white space.
std::string settings_to_json(const AppSettings& settings);

}  // namespace mirvane
