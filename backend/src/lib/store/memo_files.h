#pragma once

#include <optional>
#include <string>

#include "app_settings.h"
#include "result.h"

namespace mirvane {

// The text of one file of the active folder; the empty text when there is
// no folder or no such file.
Result<std::string> load_file(const std::string& file_name, const AppSettings& settings);

// Writes the memo of the date (today when none is given) under
// date[_title]extension in the active folder. With no folder nothing is written.
Result<void> save_memo(const std::string& title, const std::string& content,
                       const std::optional<std::string>& date_override, const AppSettings& settings);

}  // namespace mirvane
