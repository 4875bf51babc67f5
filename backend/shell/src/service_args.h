#pragma once

// Reading the arguments of a service command; a wrong one rejects the call.

#include <optional>
#include <string>

#include "mirvane/shell/builder.h"
#include "mirvane/shell/dispatcher.h"

namespace mirvane::shell {

// A string under key, or nothing when absent or null; any other kind rejects.
inline bool optional_text(const ServiceCall& call, const char* key, std::string& out)
{
    if (!call.args.is_object() || !call.args.contains(key) || call.args[key].is_null())
        return true;
    if (!call.args[key].is_string()) {
        call.answer->reject(rejection_text("invalid args `" + std::string(key) + "` for command `" +
                                           call.command + "`: expected a string"));
        return false;
    }
    out = call.args[key].get<std::string>();
    return true;
}

inline bool required_text(const ServiceCall& call, const char* key, std::string& out)
{
    if (!call.args.is_object() || !call.args.contains(key)) {
        call.answer->reject(rejection_text("invalid args `" + std::string(key) + "` for command `" +
                                           call.command + "`: missing required key " + key));
        return false;
    }
    return optional_text(call, key, out);
}

inline bool optional_flag(const ServiceCall& call, const char* key, bool& out)
{
    if (!call.args.is_object() || !call.args.contains(key) || call.args[key].is_null())
        return true;
    if (!call.args[key].is_boolean()) {
        call.answer->reject(rejection_text("invalid args `" + std::string(key) + "` for command `" +
                                           call.command + "`: expected a boolean"));
        return false;
    }
    out = call.args[key].get<bool>();
    return true;
}

}  // namespace mirvane::shell
