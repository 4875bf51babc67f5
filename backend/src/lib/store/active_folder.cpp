/*
 * Chooses the active folder from the settings and opens walks of it. The other two functions build
 * on active_folder, so the choice is made in one place.
 */
#include "active_folder.h"

namespace mirvane {

std::optional<std::string> active_folder(const AppSettings& settings)
{
    if (!settings.save_paths.empty()) {
        // An index past the end gives nothing and does not fall back to save_path: with 2 entries,
        // index 2 names no folder.
        if (settings.active_path_index < settings.save_paths.size())
            return settings.save_paths[static_cast<std::size_t>(settings.active_path_index)];
        return std::nullopt;
    }
    return settings.save_path;
}

std::optional<std::string> active_folder_for_files(const AppSettings& settings)
{
    auto folder = active_folder(settings);
    if (folder && folder->empty())
        return std::nullopt;
    return folder;
}

std::optional<FolderWalk> walk_active_folder(const AppSettings& settings)
{
    auto folder = active_folder(settings);
    if (!folder)
        return std::nullopt;
    auto walk = platform::DirWalk::open(*folder);
    if (!walk)
        return std::nullopt;
    return FolderWalk{std::move(*folder), std::move(walk).value()};
}

}  // namespace mirvane
