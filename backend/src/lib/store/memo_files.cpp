#include "memo_files.h"

#include <algorithm>

#include "active_folder.h"
#include "memo_names.h"
#include "platform/platform.h"
#include "today.h"

namespace mirvane {

namespace {

Error refused(std::string_view what, std::string_view text)
{
    return error(std::string(what) + " must name a file inside the active folder: \"" + std::string(text) +
                 "\"");
}

// Names the folder itself, its parent or nothing at all, or a device.
bool names_no_file(std::string_view name)
{
    return name.empty() || name == "." || name == ".." || platform::is_device_name(name);
}

}  // namespace

Result<std::string> load_file(const std::string& file_name, const AppSettings& settings)
{
    auto folder = active_folder_for_files(settings);
    if (!folder)
        return std::string();
    if (!is_plain_name_part(file_name) || names_no_file(file_name))
        return refused("fileName", file_name);
    if (!platform::path_exists(platform::join_path(*folder, file_name)))
        return std::string();
    return platform::read_text_file(*folder, file_name);
}

Result<void> save_memo(const std::string& title, const std::string& content,
                       const std::optional<std::string>& date_override, const AppSettings& settings)
{
    auto folder = active_folder_for_files(settings);
    if (!folder)
        return {};
    const std::string date = date_override ? *date_override : today();
    if (!is_plain_name_part(date))
        return refused("the date", date);
    if (!is_plain_name_part(settings.extension))
        return refused("the extension", settings.extension);
    // Slashes in a title are written as "_"; a NUL cannot be written at all.
    if (title.find_first_of(platform::title_reserved_characters()) != std::string::npos)
        return refused("the title", title);

    std::string name = date;
    if (!title.empty()) {
        std::string safe_title = title;
        std::replace(safe_title.begin(), safe_title.end(), '/', '_');
        std::replace(safe_title.begin(), safe_title.end(), '\\', '_');
        name += "_" + safe_title;
    }
    name += settings.extension;
    // An empty date, title and extension, or a date of "..", compose no file name.
    if (names_no_file(name))
        return refused("the file name", name);
    return platform::replace_file(*folder, name, content);
}

}  // namespace mirvane
