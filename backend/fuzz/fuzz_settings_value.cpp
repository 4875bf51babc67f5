// The "settings" argument of a command: any JSON value gives the record or the
// one rejection text, and an accepted record round-trips through its JSON.
#include "app_settings.h"
#include "command_arguments.h"
#include "fuzz_support.h"
#include "json_text.h"
#include "settings_decoding.h"

using namespace mirvane;
using nlohmann::json;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view text = fuzz::text_of(data, size);
    if (!json::accept(text))
        return 0;

    // The value as the whole argument object too: arrays and scalars there
    // make the key missing. Each is parsed afresh rather than copied, which
    // would recurse as deep as the value nests.
    for (bool wrapped : {true, false}) {
        json arguments = json::parse(text);
        if (wrapped) {
            json object = json::object();
            object["settings"] = std::move(arguments);
            arguments = std::move(object);
        }
        Payload payload = std::move(arguments);
        auto decoded = settings_argument("save_settings", payload);
        if (!decoded) {
            const std::string& rejection = decoded.error_text();
            MIRVANE_FUZZ_CHECK(rejection.starts_with("invalid args `settings` for command `save_settings`: "),
                               rejection);
            fuzz::must_parse(json_string(rejection));
            continue;
        }
        std::string written = settings_to_json(decoded.value());
        auto again = app_settings_from_value(fuzz::must_parse(written));
        MIRVANE_FUZZ_CHECK(again.ok() && again.value() == decoded.value(), written);
    }
    return 0;
}
