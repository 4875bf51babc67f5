#include "mirvane/shell/grants.h"

#include <gtest/gtest.h>

#include <map>

#include "generated.h"

namespace mirvane::shell {
namespace {

const CallSource kMain{"main", "main", Origin::Local};

TEST(GeneratedGrants, AllowExactlyTheDefaultSetsOfTheFourServices)
{
    Grants grants = generated_grants();
    EXPECT_EQ(grants.allow_list.size(), 106u);
    EXPECT_TRUE(grants.deny_list.empty());
    EXPECT_FALSE(grants.own_grants);

    std::map<std::string, int> per_service;
    for (const auto& [name, entries] : grants.allow_list) {
        ASSERT_TRUE(name.starts_with("plugin:")) << name;
        per_service[name.substr(7, name.find('|') - 7)]++;
        ASSERT_EQ(entries.size(), 1u) << name;
        EXPECT_EQ(entries[0].origin, Origin::Local);
        EXPECT_EQ(entries[0].window_patterns, std::vector<std::string>{"main"});
        EXPECT_TRUE(entries[0].webview_patterns.empty());
    }
    const std::map<std::string, int> expected{{"app", 8},   {"dialog", 3}, {"event", 4},     {"fs", 9},
                                              {"image", 5}, {"menu", 22},  {"opener", 2},    {"path", 8},
                                              {"resources", 1}, {"tray", 12}, {"webview", 4}, {"window", 28}};
    EXPECT_EQ(per_service, expected);

    for (const char* name : {"plugin:dialog|message", "plugin:dialog|open", "plugin:dialog|save",
                             "plugin:fs|exists", "plugin:fs|mkdir", "plugin:fs|read_dir", "plugin:fs|read_file",
                             "plugin:fs|read_text_file", "plugin:fs|read_text_file_lines",
                             "plugin:fs|read_text_file_lines_next", "plugin:fs|scope-app-index",
                             "plugin:fs|scope-app-recursive", "plugin:opener|open_url",
                             "plugin:opener|reveal_item_in_dir", "plugin:resources|close",
                             "plugin:window|is_always_on_top", "plugin:webview|internal_toggle_devtools",
                             "plugin:app|version", "plugin:menu|set_as_windows_menu_for_nsapp"})
        EXPECT_TRUE(grants.allow_list.contains(name)) << name;
    for (const char* name : {"plugin:dialog|confirm", "plugin:dialog|ask", "plugin:fs|write_text_file",
                             "plugin:opener|open_path", "plugin:window|close", "plugin:webview|create_webview"})
        EXPECT_FALSE(grants.allow_list.contains(name)) << name;
}

TEST(GeneratedGrants, CarryTheGlobalScopesOfFsAndOpener)
{
    Grants grants = generated_grants();
    ASSERT_EQ(grants.global_scopes.size(), 2u);
    EXPECT_TRUE(grants.global_scopes.at("fs").allow.empty());
    EXPECT_TRUE(grants.global_scopes.at("fs").deny.empty());
    const GlobalScope& opener = grants.global_scopes.at("opener");
    std::vector<nlohmann::json> urls{{{"url", "mailto:*"}}, {{"url", "tel:*"}}, {{"url", "http://*"}},
                                     {{"url", "https://*"}}};
    EXPECT_EQ(opener.allow, urls);
    EXPECT_TRUE(opener.deny.empty());
}

TEST(CallCheck, RoutesOrRefusesInTheGrantsOrder)
{
    Grants grants = generated_grants();
    struct Case {
        std::string command;
        CallSource source;
        Route route;
    };
    const CallSource other_window{"settings", "settings", Origin::Local};
    const CallSource remote{"main", "main", Origin::Remote};
    const Case cases[] = {
        // own commands need no grant from local content
        {"save_memo", kMain, Route::Router},
        {"get_settings", kMain, Route::Router},
        {"no_such_command", kMain, Route::Router},
        {"save_memo", remote, Route::Refused},
        // service commands need an entry for the window and origin
        {"plugin:dialog|open", kMain, Route::Service},
        {"plugin:dialog|open", other_window, Route::Refused},
        {"plugin:dialog|open", remote, Route::Refused},
        {"plugin:dialog|confirm", kMain, Route::Refused},
        {"plugin:fs|write_text_file", kMain, Route::Refused},
        {"plugin:window|is_always_on_top", kMain, Route::Service},
        {"plugin:Dialog|open", kMain, Route::Refused},
        // the bridge's channel fetch passes from anywhere
        {std::string(kChannelFetchCommand), remote, Route::Service},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        EXPECT_EQ(check_call(grants, c.command, c.source).route, c.route);
    }
    EXPECT_EQ(check_call(grants, "plugin:fs|write_text_file", kMain).rejection,
              "\"Command plugin:fs|write_text_file not allowed by ACL\"");
    EXPECT_EQ(check_call(grants, "save_memo", remote).rejection, "\"Command save_memo not allowed by ACL\"");
}

TEST(CallCheck, RefusalsShowBytesThatAreNotUtf8AsReplacements)
{
    Grants grants = generated_grants();
    const CallSource remote{"main", "main", Origin::Remote};
    EXPECT_EQ(check_call(grants, "plugin:fs|\xFFx", kMain).rejection,
              "\"Command plugin:fs|\xEF\xBF\xBDx not allowed by ACL\"");
    EXPECT_EQ(check_call(grants, "load_file\xED\xA0\x80", remote).rejection,
              "\"Command load_file\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD not allowed by ACL\"");
}

TEST(CallCheck, GlobPatternsMatchWholeLabels)
{
    EXPECT_TRUE(glob_match("main", "main"));
    EXPECT_FALSE(glob_match("main", "main2"));
    EXPECT_FALSE(glob_match("main", "mai"));
    EXPECT_TRUE(glob_match("https://*", "https://example.com/a?b"));
    EXPECT_FALSE(glob_match("https://*", "http://example.com"));
    EXPECT_TRUE(glob_match("win-*-x", "win-a-b-x"));
    EXPECT_TRUE(glob_match("m?in", "main"));
    EXPECT_TRUE(glob_match("win-*", "win-*x"));
    EXPECT_TRUE(glob_match("*b", "*ab"));
}

}  // namespace
}  // namespace mirvane::shell
