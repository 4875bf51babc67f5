#include "memo_lookup.h"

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
    auto content = platform::read_text_file(folder, native_name);
    if (!content)
        return std::move(content).take_error();
    return MemoPair{std::move(title), std::move(content).value()};
}

}  // namespace

Result<MemoPair> get_todays_memo(const AppSettings& settings)
{
    auto folder = active_folder(settings);
    if (!folder)
        return MemoPair{};
    const std::string date = today();
    auto walk = platform::DirWalk::open(*folder);
    if (!walk)
        return MemoPair{};
    const std::string& extension = settings.extension;
    // Folders and links take part too: the first match is read, whatever it
    // is, but a pipe, socket or device (or a link to one) is no memo.
    while (const auto* entry = walk.value().next()) {
        std::string_view name = entry->name;
        if (!name.starts_with(date) || !name.ends_with(extension))
            continue;
        if (!entry->plain_file && platform::is_odd_file(*folder, entry->native_name))
            continue;
        // The name may be shorter than date plus extension when they overlap.
        std::string title = name.size() >= date.size() + extension.size()
                                ? todays_title(name, date, extension)
                                : std::string();
        return read_memo(*folder, entry->native_name, std::move(title));
    }
    return MemoPair{};
}

Result<MemoPair> get_latest_previous_memo(const AppSettings& settings)
{
    auto folder = active_folder(settings);
    if (!folder)
        return MemoPair{};
    const std::string date = today();
    auto walk = platform::DirWalk::open(*folder);
    if (!walk)
        return MemoPair{};

    // Only the greatest name matters; keeping the first of equal names is
    // what a stable descending sort would give.
    std::string best_name;
    std::string best_native;
    bool found = false;
    while (const auto* entry = walk.value().next()) {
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
    return read_memo(*folder, best_native, std::string(title));
}

}  // namespace mirvane
