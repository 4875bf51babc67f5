#pragma once

#include <optional>
#include <string>

#include "app_settings.h"
#include "platform/platform.h"

namespace mirvane {

// The folder every memo command works in: the entry of save_paths at
// active_path_index when the list is not empty, else save_path.
std::optional<std::string> active_folder(const AppSettings& settings);

// The active folder when it can name files: joined with a name, the empty
// text would point at the working folder instead.
std::optional<std::string> active_folder_for_files(const AppSettings& settings);

struct FolderWalk {
    std::string folder;
    platform::DirWalk walk;
};

// A walk of the active folder; nothing when there is no folder or it cannot
// be read.
std::optional<FolderWalk> walk_active_folder(const AppSettings& settings);

}  // namespace mirvane
