#include "settings_file.h"

#include "platform/platform.h"
#include "settings_decoding.h"

namespace mirvane {

Result<std::string> settings_file_path(std::string_view app_identifier)
{
    auto folder = platform::settings_folder(app_identifier);
    if (!folder)
        return std::move(folder).take_error();
    return platform::join_path(folder.value(), "settings.json");
}

Result<AppSettings> get_settings(std::string_view app_identifier)
{
    auto path = settings_file_path(app_identifier);
    if (!path)
        return std::move(path).take_error();
    if (!platform::path_exists(path.value()))
        return default_settings();
    auto text = platform::read_text_file(path.value());
    if (!text)
        return std::move(text).take_error();
    auto decoded = app_settings_from_json_text(text.value());
    if (!decoded)
        return default_settings();
    return std::move(decoded).value();
}

Result<void> save_settings(std::string_view app_identifier, const AppSettings& settings)
{
    auto path = settings_file_path(app_identifier);
    if (!path)
        return std::move(path).take_error();
    std::string folder = platform::parent_folder(path.value());
    if (!folder.empty() && !platform::path_exists(folder)) {
        if (auto made = platform::create_folders(folder); !made)
            return made;
    }
    return platform::replace_file(path.value(), settings_to_json(settings));
}

}  // namespace mirvane
