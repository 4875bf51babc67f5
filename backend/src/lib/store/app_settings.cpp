#include "app_settings.h"

#include <charconv>

#include "json_text.h"

namespace mirvane {

AppSettings default_settings() { return AppSettings{}; }

namespace {

void append_key(std::string& out, const char* key)
{
    if (out.size() > 1)
        out.push_back(',');
    out.push_back('"');
    out.append(key);
    out.append("\":");
}

void append_unsigned(std::string& out, std::uint64_t value)
{
    char digits[24];
    auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

}  // namespace

std::string settings_to_json(const AppSettings& s)
{
    std::string out;
    out.reserve(128);
    out.push_back('{');

    append_key(out, "save_path");
    if (s.save_path)
        append_json_string(out, *s.save_path);
    else
        out.append("null");

    append_key(out, "save_paths");
    out.push_back('[');
    for (std::size_t i = 0; i < s.save_paths.size(); ++i) {
        if (i != 0)
            out.push_back(',');
        append_json_string(out, s.save_paths[i]);
    }
    out.push_back(']');

    append_key(out, "active_path_index");
    append_unsigned(out, s.active_path_index);
    append_key(out, "extension");
    append_json_string(out, s.extension);
    append_key(out, "font_family");
    append_json_string(out, s.font_family);
    append_key(out, "font_size");
    append_unsigned(out, s.font_size);
    append_key(out, "show_invisible_chars");
    out.append(s.show_invisible_chars ? "true" : "false");
    append_key(out, "theme");
    append_json_string(out, s.theme);
    append_key(out, "language");
    append_json_string(out, s.language);
    append_key(out, "invisible_color_light");
    append_json_string(out, s.invisible_color_light);
    append_key(out, "invisible_color_dark");
    append_json_string(out, s.invisible_color_dark);
    append_key(out, "invisible_opacity");
    append_json_string(out, s.invisible_opacity);
    append_key(out, "auto_copy_mode");
    append_json_string(out, s.auto_copy_mode);

    out.push_back('}');
    return out;
}

}  // namespace mirvane
