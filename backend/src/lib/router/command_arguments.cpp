/*
 * Picks named values out of a command's payload and turns each failure into one uniform rejection
 * text. The public functions all start with lookup, which separates a payload of the wrong kind
 * from a key that is absent, and then decide for themselves whether absence is an error. Type
 * checks come before any conversion, so a wrong JSON type becomes an error text.
 */
#include "command_arguments.h"

#include "invalid_args.h"
#include "reader_messages.h"
#include "settings_decoding.h"

namespace mirvane {

namespace {

Error invalid_args(std::string_view key, std::string_view command, std::string_view inner)
{
    return error(invalid_args_text(key, command, inner));
}

std::string missing_key(std::string_view command, std::string_view key)
{
    return "command " + std::string(command) + " missing required key " + std::string(key);
}

// The value under the key, nothing when it is absent or the payload is not an object.
Result<const nlohmann::json*> lookup(std::string_view command, const Payload& payload, std::string_view key)
{
    if (std::holds_alternative<Bytes>(payload))
        return invalid_args(key, command,
                            "command " + std::string(command) + " expected a value for key " + std::string(key) +
                                " but the IPC call used a bytes payload");
    const auto& object = std::get<nlohmann::json>(payload);
    // A payload such as null or an array has no keys, so it is treated like an object without this
    // one.
    if (!object.is_object())
        return static_cast<const nlohmann::json*>(nullptr);
    auto found = object.find(key);
    // The pointer leads into the payload and is valid only as long as that lives unchanged.
    return found == object.end() ? nullptr : &*found;
}

}  // namespace

Result<std::string> text_argument(std::string_view command, const Payload& payload, std::string_view key)
{
    MIRVANE_TRY(found, lookup(command, payload, key));
    const nlohmann::json* value = found.value();
    if (!value)
        return invalid_args(key, command, missing_key(command, key));
    // A JSON null is present but no string, so it fails here with a type error, not as a missing
    // key.
    if (!value->is_string())
        return invalid_args(key, command, invalid_type(*value, Expected::String));
    return value->get<std::string>();
}

Result<std::optional<std::string>> optional_text_argument(std::string_view command, const Payload& payload,
                                                          std::string_view key)
{
    MIRVANE_TRY(found, lookup(command, payload, key));
    const nlohmann::json* value = found.value();
    if (!value || value->is_null())
        return std::optional<std::string>();
    if (!value->is_string())
        return invalid_args(key, command, invalid_type(*value, Expected::String));
    return std::optional<std::string>(value->get<std::string>());
}

Result<AppSettings> settings_argument(std::string_view command, const Payload& payload)
{
    constexpr std::string_view kKey = "settings";
    MIRVANE_TRY(found, lookup(command, payload, kKey));
    const nlohmann::json* value = found.value();
    if (!value)
        return invalid_args(kKey, command, missing_key(command, kKey));
    // The decoder's own message becomes the inner text, so the rejection still names the key and
    // the command.
    auto decoded = app_settings_from_value(*value);
    if (!decoded)
        return invalid_args(kKey, command, decoded.error_text());
    return std::move(decoded).value();
}

}  // namespace mirvane
