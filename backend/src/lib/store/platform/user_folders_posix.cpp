/*
 * Derives the settings folder from the environment. A relative or empty XDG_CONFIG_HOME is passed
 * over for .config under HOME; with neither usable the call fails.
 */
#include <cstdlib>

#include "platform.h"

namespace mirvane::platform {

Result<std::string> settings_folder(std::string_view identifier)
{
    std::string base;
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    if (config && config[0] == '/')
        base = config;
    else if (home && home[0] != '\0')
        base = join_path(home, ".config");
    else
        return error("unknown path");
    return join_path(base, identifier);
}

}  // namespace mirvane::platform
