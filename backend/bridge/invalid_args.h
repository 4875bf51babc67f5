#pragma once

// The wording with which a command call's arguments are refused, the same
// for the router's commands and the shell's services.

#include <string>
#include <string_view>

namespace mirvane {

// "invalid args `key` for command `name`: why"
inline std::string invalid_args_text(std::string_view key, std::string_view command, std::string_view why)
{
    return "invalid args `" + std::string(key) + "` for command `" + std::string(command) + "`: " +
           std::string(why);
}

// "invalid args for command name: why", for arguments that are wrong as a whole.
inline std::string invalid_args_text(std::string_view command, std::string_view why)
{
    return "invalid args for command " + std::string(command) + ": " + std::string(why);
}

}  // namespace mirvane
