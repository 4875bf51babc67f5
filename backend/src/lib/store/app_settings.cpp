/*
 * Builds the default settings and writes a record as JSON by going through the field table.
 */
#include "app_settings.h"

#include "json_text.h"
#include "settings_fields.h"

namespace mirvane {

AppSettings default_settings() { return AppSettings{}; }

std::string settings_to_json(const AppSettings& settings)
{
    std::string out;
    out.reserve(128);
    out.push_back('{');
    for (const SettingsField& field : settings_fields()) {
        // The opening brace is 1 character, so a longer text means a field precedes this one.
        if (out.size() > 1)
            out.push_back(',');
        append_json_string(out, field.name);
        out.push_back(':');
        field.encode(out, settings);
    }
    out.push_back('}');
    return out;
}

}  // namespace mirvane
