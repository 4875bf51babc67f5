/*
 * Loads and stores the settings record as one JSON file in the per-user settings folder. Each
 * function asks for the folder anew and passes on a failure to find it, so no path is cached
 * between calls.
 */
#include "settings_file.h"

#include "platform/platform.h"
#include "settings_decoding.h"

namespace mirvane {

namespace {
constexpr std::string_view file_name = "settings.json";
}  // namespace

Result<std::string> settings_file_path(std::string_view app_identifier)
{
    auto folder = platform::settings_folder(app_identifier);
    if (!folder)
        return std::move(folder).take_error();
    return platform::join_path(folder.value(), file_name);
}

Result<AppSettings> get_settings(std::string_view app_identifier)
{
    auto folder = platform::settings_folder(app_identifier);
    if (!folder)
        return std::move(folder).take_error();
    // A first start has no file yet, which is no error.
    if (!platform::path_exists(platform::join_path(folder.value(), file_name)))
        return default_settings();
    auto text = platform::read_text_file(folder.value(), file_name);
    if (!text)
        return std::move(text).take_error();
    auto decoded = app_settings_from_json_text(text.value());
    // Text that does not decode gives the defaults, while a failed read is reported.
    if (!decoded)
        return default_settings();
    return std::move(decoded).value();
}

Result<void> save_settings(std::string_view app_identifier, const AppSettings& settings)
{
    auto folder = platform::settings_folder(app_identifier);
    if (!folder)
        return std::move(folder).take_error();
    // The settings folder may not exist before the first save, and the file needs it in place.
    if (!platform::path_exists(folder.value())) {
        if (auto made = platform::create_folders(folder.value()); !made)
            return made;
    }
    return platform::replace_file(folder.value(), file_name, settings_to_json(settings));
}

}  // namespace mirvane
