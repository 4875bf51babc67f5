/*
 * Checks check_call(), which routes a command to the router or a service or refuses it with a
 * ready JSON message, and glob_match(), which compares a pattern with a whole text. The grants
 * come from the shared fixture, which allows a few service commands to the local main window.
 */
#include "mirvane/shell/grants.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace mirvane::shell {
namespace {

const CallSource kMain{"main", "main", Origin::Local};

TEST(CallCheck, RoutesOrRefusesInTheGrantsOrder)
{
    Grants grants = test::fixture_grants();
    struct Case {
        std::string command;
        CallSource source;
        Route route;
    };
    const CallSource other_window{"settings", "settings", Origin::Local};
    const CallSource remote{"main", "main", Origin::Remote};
    // A granted name alone is not enough: plugin:dialog|open passes from main, but not from
    // another window or a remote origin. An own command that does not exist still goes to the
    // router, so this check does not tell whether a command is known.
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
    Grants grants = test::fixture_grants();
    const CallSource remote{"main", "main", Origin::Remote};
    EXPECT_EQ(check_call(grants, "plugin:fs|\xFFx", kMain).rejection,
              "\"Command plugin:fs|\xEF\xBF\xBDx not allowed by ACL\"");
    // ed a0 80 would encode the surrogate U+D800, which UTF-8 forbids, so each of the three bytes
    // is replaced separately.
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
    // With "a" under the star, "-" fits but "x" meets "b", so the match must go back and let the
    // star take "a-b".
    EXPECT_TRUE(glob_match("win-*-x", "win-a-b-x"));
    EXPECT_TRUE(glob_match("m?in", "main"));
    // A star in the text is an ordinary character, and the pattern's star stays a wildcard even
    // when the two meet.
    EXPECT_TRUE(glob_match("win-*", "win-*x"));
    EXPECT_TRUE(glob_match("*b", "*ab"));
}

}  // namespace
}  // namespace mirvane::shell
