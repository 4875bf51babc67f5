#include "memo_lookup.h"

#include <cstdint>
#include <optional>

#include "active_folder.h"
#include "memo_names.h"
#include "platform/platform.h"
#include "today.h"

namespace mirvane {

namespace {

std::string todays_title(std::string_view name, std::string_view date, std::string_view extension)
{
    std::string_view rest = name.substr(date.size());
    if (rest == extension || !rest.starts_with('_'))
        return "";
    rest.remove_prefix(1);
    if (!rest.ends_with(extension))
        return "";
    rest.remove_suffix(extension.size());
    return std::string(rest);
}

Result<MemoPair> read_memo(const std::string& folder, std::string_view native_name, std::string title)
{
    MIRVANE_TRY(content, platform::read_text_file(folder, native_name));
    return MemoPair{std::move(title), std::move(content).value()};
}

}  // namespace

Result<MemoPair> get_todays_memo(const AppSettings& settings)
{
    auto active = walk_active_folder(settings);
    if (!active)
        return MemoPair{};
    const std::string& folder = active->folder;
    const std::string date = today();
    const std::string& extension = settings.extension;
    // A change of title writes a new file, so the newest of today's files holds
    // the latest text; the walk's order only breaks ties. Folders and links
    // take part too: the chosen entry is read, whatever it is, but a pipe,
    // socket or device (or a link to one) is no memo.
    std::string best_native;
    std::string best_title;
    std::optional<std::int64_t> best_time;
    bool found = false;
    while (const auto* entry = active->walk.next()) {
        std::string_view name = entry->name;
        if (!name.starts_with(date) || !name.ends_with(extension))
            continue;
        if (!entry->plain_file && platform::is_odd_file(folder, entry->native_name))
            continue;
        auto time = platform::modified_time(folder, entry->native_name);
        if (found && !(time && (!best_time || *time > *best_time)))
            continue;
        // The name may be shorter than date plus extension when they overlap.
        best_title = name.size() >= date.size() + extension.size() ? todays_title(name, date, extension)
                                                                    : std::string();
        best_native.assign(entry->native_name);
        best_time = time;
        found = true;
    }
    if (!found)
        return MemoPair{};
    return read_memo(folder, best_native, std::move(best_title));
}

Result<MemoPair> get_latest_previous_memo(const AppSettings& settings)
{
    auto active = walk_active_folder(settings);
    if (!active)
        return MemoPair{};
    const std::string date = today();

    // Only the greatest name matters; keeping the first of equal names is
    // what a stable descending sort would give.
    std::string best_name;
    std::string best_native;
    bool found = false;
    while (const auto* entry = active->walk.next()) {
        if (!entry->plain_file)
            continue;
        std::string_view name = entry->name;
        if (!has_date_prefix(name) || name.substr(0, 10) >= std::string_view(date) || !is_memo_name(name))
            continue;
        if (!found || newer_name(name, best_name)) {
            best_name.assign(name);
            best_native.assign(entry->native_name);
            found = true;
        }
    }
    if (!found)
        return MemoPair{};

    std::string_view name = best_name;
    std::string_view ext = name.ends_with(".md") ? ".md" : ".txt";
    std::string_view title = name.substr(10, name.size() - 10 - ext.size());
    if (title.starts_with('_'))
        title.remove_prefix(1);
    return read_memo(active->folder, best_native, std::string(title));
}

}  // namespace mirvane
