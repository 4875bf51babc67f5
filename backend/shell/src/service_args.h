#pragma once

// Reading the arguments of a service command; a wrong one rejects the call.

#include <string>
#include <string_view>

#include "invalid_args.h"
#include "mirvane/shell/dispatcher.h"
#include "mirvane/shell/service.h"

namespace mirvane::shell {

inline bool refuse_argument(const ServiceCall& call, const char* key, std::string_view why)
{
    call.answer->reject(rejection_text(invalid_args_text(key, call.command, why)));
    return false;
}

inline bool is_given(const ServiceCall& call, const char* key)
{
    return call.args.is_object() && call.args.contains(key) && !call.args[key].is_null();
}

// A string under key, or nothing when absent or null; any other kind rejects.
inline bool optional_text(const ServiceCall& call, const char* key, std::string& out)
{
    if (!is_given(call, key))
        return true;
    if (!call.args[key].is_string())
        return refuse_argument(call, key, "expected a string");
    out = call.args[key].get<std::string>();
    return true;
}

inline bool required_text(const ServiceCall& call, const char* key, std::string& out)
{
    if (!call.args.is_object() || !call.args.contains(key))
        return refuse_argument(call, key, std::string("missing required key ") + key);
    return optional_text(call, key, out);
}

inline bool optional_flag(const ServiceCall& call, const char* key, bool& out)
{
    if (!is_given(call, key))
        return true;
    if (!call.args[key].is_boolean())
        return refuse_argument(call, key, "expected a boolean");
    out = call.args[key].get<bool>();
    return true;
}

}  // namespace mirvane::shell
