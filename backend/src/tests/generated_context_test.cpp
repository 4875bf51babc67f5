/*
 * Checks the grants that generated_grants() returns: first the list of allowed commands, then the
 * scopes that belong to a whole service. Exact totals catch additions and losses, and the named
 * samples catch one command being swapped for another.
 */
#include "generated.h"

#include <gtest/gtest.h>

#include <map>

namespace mirvane::shell {
namespace {

// The grants that the build expands from the capability and the shell's
// permission manifests.
TEST(GeneratedGrants, AllowExactlyTheDefaultSetsOfTheFourServices)
{
    Grants grants = generated_grants();
    // The sum of the per-service counts expected below.
    EXPECT_EQ(grants.allow_list.size(), 106u);
    EXPECT_TRUE(grants.deny_list.empty());
    EXPECT_FALSE(grants.own_grants);

    std::map<std::string, int> per_service;
    for (const auto& [name, entries] : grants.allow_list) {
        ASSERT_TRUE(name.starts_with("plugin:")) << name;
        // Skips the 7 characters of "plugin:" and stops at the bar: in "plugin:fs|exists" the bar
        // is at 9, so 9 - 7 = 2 characters give "fs".
        per_service[name.substr(7, name.find('|') - 7)]++;
        // An assertion, not an expectation, because the next lines index the first entry.
        ASSERT_EQ(entries.size(), 1u) << name;
        EXPECT_EQ(entries[0].origin, Origin::Local);
        EXPECT_EQ(entries[0].window_patterns, std::vector<std::string>{"main"});
        EXPECT_TRUE(entries[0].webview_patterns.empty());
    }
    const std::map<std::string, int> expected{{"app", 8},   {"dialog", 3}, {"event", 4},     {"fs", 9},
                                              {"image", 5}, {"menu", 22},  {"opener", 2},    {"path", 8},
                                              {"resources", 1}, {"tray", 12}, {"webview", 4}, {"window", 28}};
    EXPECT_EQ(per_service, expected);

    // Counts alone would still match if one name replaced another within a service.
    for (const char* name : {"plugin:dialog|message", "plugin:dialog|open", "plugin:dialog|save",
                             "plugin:fs|exists", "plugin:fs|mkdir", "plugin:fs|read_dir", "plugin:fs|read_file",
                             "plugin:fs|read_text_file", "plugin:fs|read_text_file_lines",
                             "plugin:fs|read_text_file_lines_next", "plugin:fs|scope-app-index",
                             "plugin:fs|scope-app-recursive", "plugin:opener|open_url",
                             "plugin:opener|reveal_item_in_dir", "plugin:resources|close",
                             "plugin:window|is_always_on_top", "plugin:webview|internal_toggle_devtools",
                             "plugin:app|version", "plugin:menu|set_as_windows_menu_for_nsapp"})
        EXPECT_TRUE(grants.allow_list.contains(name)) << name;
    // Commands of the same services that must stay out of the allow list, such as writing a text
    // file when reading one is granted.
    for (const char* name : {"plugin:dialog|confirm", "plugin:dialog|ask", "plugin:fs|write_text_file",
                             "plugin:opener|open_path", "plugin:window|close", "plugin:webview|create_webview"})
        EXPECT_FALSE(grants.allow_list.contains(name)) << name;
}

TEST(GeneratedGrants, CarryTheGlobalScopesOfFsAndOpener)
{
    Grants grants = generated_grants();
    // The fs scope must be present even though both of its lists are empty; at() throws if it is
    // missing.
    ASSERT_EQ(grants.global_scopes.size(), 2u);
    EXPECT_TRUE(grants.global_scopes.at("fs").allow.empty());
    EXPECT_TRUE(grants.global_scopes.at("fs").deny.empty());
    const GlobalScope& opener = grants.global_scopes.at("opener");
    // Each inner pair of braces makes an object with the one key "url". The vectors are compared
    // in order, so a reordered list fails as well.
    std::vector<nlohmann::json> urls{{{"url", "mailto:*"}}, {{"url", "tel:*"}}, {{"url", "http://*"}},
                                     {{"url", "https://*"}}};
    EXPECT_EQ(opener.allow, urls);
    EXPECT_TRUE(opener.deny.empty());
}

}  // namespace
}  // namespace mirvane::shell
