#pragma once

#include <string_view>

#include "app_settings.h"
#include "result.h"

namespace mirvane {

// <per-user settings folder of the identifier>/settings.json
Result<std::string> settings_file_path(std::string_view app_identifier);

// The stored record, or the defaults when there is no file or its text does
// not decode. A file that cannot be read is an error.
Result<AppSettings> get_settings(std::string_view app_identifier);

// Replaces the file with the record's compact JSON, creating its folder.
Result<void> save_settings(std::string_view app_identifier, const AppSettings& settings);

}  // namespace mirvane
