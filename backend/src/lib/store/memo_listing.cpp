/*
 * Filters one walk of the active folder down to plain memo files and returns their names sorted.
 */
#include "memo_listing.h"

#include "active_folder.h"
#include "memo_names.h"

namespace mirvane {

std::vector<std::string> list_files(const AppSettings& settings)
{
    auto active = walk_active_folder(settings);
    if (!active)
        return {};
    NewestFirstNames names;
    while (const auto* entry = active->walk.next()) {
        // Copied at once, as the next step may overwrite the entry.
        if (entry->plain_file && is_memo_name(entry->name))
            names.add(entry->name);
    }
    return names.take_sorted();
}

}  // namespace mirvane
