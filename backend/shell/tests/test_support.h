#pragma once

#include "mirvane/shell/grants.h"
#include "recording_channel.h"

namespace mirvane::shell::test {

using mirvane::test::Answers;
using mirvane::test::recorder;

// A few grants of the shape the build generates: the main window's own page
// may call these service commands, and the opener has a scope of addresses.
inline Grants fixture_grants()
{
    const AllowEntry main_window{Origin::Local, {"main"}, {}};
    Grants grants;
    for (const char* name : {"plugin:dialog|message", "plugin:dialog|open", "plugin:opener|open_url",
                             "plugin:window|is_always_on_top", "plugin:window|title"})
        grants.allow_list[name] = {main_window};
    grants.global_scopes["opener"] = {
        {{{"url", "mailto:*"}}, {{"url", "tel:*"}}, {{"url", "http://*"}}, {{"url", "https://*"}}}, {}};
    return grants;
}

}  // namespace mirvane::shell::test
