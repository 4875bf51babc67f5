// The settings file's text: decoding never throws, and a decoded record
// written back and read again is the same record.
#include "app_settings.h"
#include "fuzz_support.h"
#include "settings_decoding.h"

using namespace mirvane;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view text = fuzz::text_of(data, size);
    auto decoded = app_settings_from_json_text(text);
    if (!decoded) {
        MIRVANE_FUZZ_CHECK(!decoded.error_text().empty(), text);
        return 0;
    }
    std::string written = settings_to_json(decoded.value());
    auto again = app_settings_from_json_text(written);
    MIRVANE_FUZZ_CHECK(again.ok(), written);
    MIRVANE_FUZZ_CHECK(again.value() == decoded.value(), written);
    return 0;
}
