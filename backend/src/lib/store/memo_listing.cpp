#include "memo_listing.h"

#include "active_folder.h"
#include "memo_names.h"
#include "platform/platform.h"

namespace mirvane {

std::vector<std::string> list_files(const AppSettings& settings)
{
    auto folder = active_folder(settings);
    if (!folder)
        return {};
    auto walk = platform::DirWalk::open(*folder);
    if (!walk)
        return {};
    NewestFirstNames names;
    while (const auto* entry = walk.value().next()) {
        if (entry->plain_file && is_memo_name(entry->name))
            names.add(entry->name);
    }
    return names.take_sorted();
}

}  // namespace mirvane
