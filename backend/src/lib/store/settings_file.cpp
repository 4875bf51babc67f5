/*
 * Finds, loads and stores the settings file in the per-user folder that the platform layer gives
 * for an application identifier. The other functions look the folder up anew on each call, and no
 * state is kept between calls.
 */
#include "settings_file.h"

#include "platform/platform.h"
#include "settings_decoding.h"

namespace mirvane {

namespace {
constexpr std::string_view kFileName = "settings.json";
}  // namespace

Result<std::string> settings_file_path(std::string_view app_identifier)
{
    MIRVANE_TRY(folder, platform::settings_folder(app_identifier));
    return platform::join_path(folder.value(), kFileName);
}

Result<AppSettings> get_settings(std::string_view app_identifier)
{
    MIRVANE_TRY(folder, platform::settings_folder(app_identifier));
    // Tested before reading, so that a first start gives the defaults instead of a read error.
    if (!platform::path_exists(platform::join_path(folder.value(), kFileName)))
        return default_settings();
    MIRVANE_TRY(text, platform::read_text_file(folder.value(), kFileName));
    auto decoded = app_settings_from_json_text(text.value());
    // The decoder's message is dropped here; the file itself stays as it is until the next save.
    if (!decoded)
        return default_settings();
    return std::move(decoded).value();
}

Result<void> save_settings(std::string_view app_identifier, const AppSettings& settings)
{
    MIRVANE_TRY(folder, platform::settings_folder(app_identifier));
    if (!platform::path_exists(folder.value())) {
        MIRVANE_TRY(made, platform::create_folders(folder.value()));
    }
    return platform::replace_file(folder.value(), kFileName, settings_to_json(settings));
}

}  // namespace mirvane
