#pragma once

#include <string>
#include <vector>

#include "app_settings.h"

namespace mirvane {

// The plain ".txt" and ".md" files of the active folder, newest name first.
// Never fails: what cannot be listed is left out.
std::vector<std::string> list_files(const AppSettings& settings);

}  // namespace mirvane
