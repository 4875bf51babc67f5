#include "platform.h"

namespace mirvane::platform {

// In a file name a ":" names a stream of another file: a memo titled "a:b"
// would go into a stream of "<date>_a" and never be listed. A NUL would end
// the name early.
std::string_view title_reserved_characters() { return std::string_view("\0:", 2); }

namespace {

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool equals_ignoring_case(std::string_view text, std::string_view upper_case)
{
    if (text.size() != upper_case.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (upper(text[i]) != upper_case[i])
            return false;
    }
    return true;
}

}  // namespace

// The system opens CON, PRN, AUX, NUL, COM1 to COM9 and LPT1 to LPT9 as
// devices in every folder, in any case and with any extension, and also with
// blanks before the extension: reading CON would wait for the console.
bool is_device_name(std::string_view name)
{
    std::string_view stem = name.substr(0, name.find('.'));
    while (!stem.empty() && stem.back() == ' ')
        stem.remove_suffix(1);
    for (std::string_view device : {"CON", "PRN", "AUX", "NUL"}) {
        if (equals_ignoring_case(stem, device))
            return true;
    }
    if (stem.size() != 4 || stem[3] < '1' || stem[3] > '9')
        return false;
    return equals_ignoring_case(stem.substr(0, 3), "COM") || equals_ignoring_case(stem.substr(0, 3), "LPT");
}

}  // namespace mirvane::platform
