/*
 * Sends commands by name through the router, as the page would, and checks both the answer and
 * what lands on disk. A call either is not known and gets no answer, or is answered once, with a
 * JSON result or a JSON error text. The fixture gives each test its own memo folder, settings
 * folder and date, so results depend neither on the user's files nor on the clock. The tests cover
 * unknown names, good calls, failing file operations and refused arguments.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "command_call.h"
#include "test_support.h"
#include "today.h"

namespace mirvane {
namespace {

using nlohmann::json;
using test::call;
using test::read_file;
using test::TempDir;
using test::write_file;

// The member order matters: config must exist before xdg takes its path, and dir before settings
// does. Destruction runs in reverse, so the environment is put back before the folders go.
class Router : public ::testing::Test {
protected:
    TempDir dir;
    TempDir config;
    test::ScopedEnv xdg{"XDG_CONFIG_HOME", config.str()};
    FixedToday fixed{"2024-05-01"};
    // An object with a one-element list of paths; the fields left out take their defaults, among
    // them the index 0 that selects this path.
    json settings = {{"save_paths", {dir.str()}}};

    // The result is compared as text, so key order and spacing count too.
    static void expect_resolved(const test::Routed& a, const std::string& json_text)
    {
        EXPECT_TRUE(a.known);
        EXPECT_EQ(a.answers.count, 1);
        EXPECT_EQ(a.answers.resolved, json_text) << a.answers.json_text();
    }
    // The error travels as a JSON string, so the plain message is quoted and escaped before the
    // comparison.
    static void expect_rejected(const test::Routed& a, const std::string& text)
    {
        EXPECT_TRUE(a.known);
        EXPECT_EQ(a.answers.count, 1);
        EXPECT_EQ(a.answers.rejected, json(text).dump()) << a.answers.json_text();
    }
};

TEST_F(Router, UnknownNamesAreNotAnswered)
{
    // Near misses in case, spaces, missing or added letters: a name has to match exactly, with no
    // trimming or prefix match.
    for (const char* name : {"", "Get_settings", "get_settings ", " get_settings", "load_filE", "save_memos",
                             "plugin:dialog|open", "get_yesterday_memo", "get_latest_previous_memo_"}) {
        SCOPED_TRACE(name);
        auto a = call(name, json::object());
        EXPECT_FALSE(a.known);
        EXPECT_EQ(a.answers.count, 0);
    }
}

TEST_F(Router, EveryCommandAnswersItsShape)
{
    write_file(dir / "2024-05-01_Plan.txt", "today \"quoted\"\n");
    write_file(dir / "2024-04-29.md", "earlier");
    // The later date is expected first.
    expect_resolved(call("list_files", json{{"settings", settings}}), R"(["2024-05-01_Plan.txt","2024-04-29.md"])");
    expect_resolved(call("load_file", json{{"fileName", "2024-04-29.md"}, {"settings", settings}}), R"("earlier")");
    // The answer is a pair of title and content; the title "Plan" is what stands between the
    // underscore and the extension.
    expect_resolved(call("get_todays_memo", json{{"settings", settings}}), R"(["Plan","today \"quoted\"\n"])");
    expect_resolved(call("get_latest_previous_memo", json{{"settings", settings}}), R"(["","earlier"])");
    // With today fixed at 2024-05-01, yesterday is 2024-04-30 and has no memo, yet the one of
    // 2024-04-29 is expected, as for get_latest_previous_memo.
    expect_resolved(call("get_yesterdays_memo", json{{"settings", settings}}), R"(["","earlier"])");
    expect_resolved(call("get_settings", json::object()), settings_to_json(default_settings()));

    // A null dateOverride means today, and an empty title leaves out the underscore. The extension
    // comes from the default settings, which gives 2024-05-01.txt beside the titled memo of the
    // same day.
    expect_resolved(call("save_memo", json{{"title", ""}, {"content", "new"}, {"dateOverride", nullptr},
                                           {"settings", settings}}),
                    "null");
    EXPECT_EQ(read_file(dir / "2024-05-01.txt"), "new");
    // The override replaces today in the file name, and the unknown key "extra" is passed over.
    expect_resolved(call("save_memo", json{{"title", "T"}, {"content", "old day"}, {"dateOverride", "2024-04-01"},
                                           {"settings", settings}, {"extra", 1}}),
                    "null");
    EXPECT_EQ(read_file(dir / "2024-04-01_T.txt"), "old day");

    // A partial record: the fields it leaves out must come back with their defaults when the
    // settings are read again.
    json stored = {{"language", "en"}, {"save_paths", {"/m"}}};
    expect_resolved(call("save_settings", json{{"settings", stored}, {"appHandle", "ignored"}}), "null");
    AppSettings expected = default_settings();
    expected.language = "en";
    expected.save_paths = {"/m"};
    expect_resolved(call("get_settings", json::array()), settings_to_json(expected));
}

TEST_F(Router, CommandErrorsAreRejectedUnchanged)
{
    // A folder under the requested name makes the read fail, and the system's own message and
    // number must reach the page.
    test::fs::create_directory(dir.path() / "sub");
    expect_rejected(call("load_file", json{{"fileName", "sub"}, {"settings", settings}}),
                    "Is a directory (os error 21)");
    // The memo folder is not created on demand, so saving into a missing one fails. The call also
    // leaves out dateOverride, which is accepted as if it were null.
    settings["save_paths"] = {dir / "missing"};
    expect_rejected(call("save_memo", json{{"title", ""}, {"content", ""}, {"settings", settings}}),
                    "No such file or directory (os error 2)");
}

TEST_F(Router, ArgumentRejections)
{
    const std::string bytes_text = " but the IPC call used a bytes payload";
    struct Case {
        const char* label;
        std::string name;
        Payload payload;
        std::string rejection;
    };
    std::vector<Case> cases;
    auto add = [&](const char* label, std::string name, Payload payload, std::string rejection) {
        cases.push_back(Case{label, std::move(name), std::move(payload), std::move(rejection)});
    };
    // Arguments are read in the order title, content, dateOverride, settings, and the first
    // failure decides the message; the number given for settings is wrong too but goes
    // unmentioned.
    add("missing title decides before broken settings", "save_memo",
        json{{"content", "x"}, {"settings", 5}},
        "invalid args `title` for command `save_memo`: command save_memo missing required key title");
    // A null counts as a value of the wrong kind, not as a missing key, and the message calls it
    // "unit value".
    add("content after title", "save_memo", json{{"title", "t"}, {"content", nullptr}},
        "invalid args `content` for command `save_memo`: invalid type: unit value, expected a string");
    add("dateOverride of the wrong kind", "save_memo",
        json{{"title", "t"}, {"content", "c"}, {"dateOverride", 20240501}, {"settings", settings}},
        "invalid args `dateOverride` for command `save_memo`: invalid type: integer `20240501`, expected a string");
    add("settings missing", "save_settings", json::object(),
        "invalid args `settings` for command `save_settings`: command save_settings missing required key settings");
    add("settings null", "list_files", json{{"settings", nullptr}},
        "invalid args `settings` for command `list_files`: invalid type: unit value, expected struct AppSettings");
    add("settings a string", "get_todays_memo", json{{"settings", "x"}},
        "invalid args `settings` for command `get_todays_memo`: invalid type: string \"x\", expected struct "
        "AppSettings");
    // The message names the argument, settings, but not the field inside it that failed.
    add("font_size null", "save_memo",
        json{{"title", "t"}, {"content", "c"}, {"settings", {{"font_size", nullptr}}}},
        "invalid args `settings` for command `save_memo`: invalid type: unit value, expected u32");
    // A negative integer is the right kind but out of range, so the text says "invalid value"
    // where a null gets "invalid type".
    add("font_size negative", "get_latest_previous_memo", json{{"settings", {{"font_size", -1}}}},
        "invalid args `settings` for command `get_latest_previous_memo`: invalid value: integer `-1`, expected u32");
    add("fileName a number", "load_file", json{{"fileName", 1.5}, {"settings", settings}},
        "invalid args `fileName` for command `load_file`: invalid type: floating point `1.5`, expected a string");
    add("fileName an object", "load_file", json{{"fileName", json::object()}},
        "invalid args `fileName` for command `load_file`: invalid type: map, expected a string");
    add("title an array", "save_memo", json{{"title", json::array()}},
        "invalid args `title` for command `save_memo`: invalid type: sequence, expected a string");
    add("title a boolean", "save_memo", json{{"title", true}},
        "invalid args `title` for command `save_memo`: invalid type: boolean `true`, expected a string");
    // The elements are not matched to arguments by position, even though the first would do as a
    // file name.
    add("array payload has no keys", "load_file", json::array({"a", settings}),
        "invalid args `fileName` for command `load_file`: command load_file missing required key fileName");
    // A bytes payload fails at the command's first argument, whatever the bytes are.
    add("bytes payload", "save_memo", Bytes{1, 2},
        "invalid args `title` for command `save_memo`: command save_memo expected a value for key title" + bytes_text);
    add("bytes payload for settings", "get_yesterdays_memo", Bytes{},
        "invalid args `settings` for command `get_yesterdays_memo`: command get_yesterdays_memo expected a value for "
        "key settings" + bytes_text);
    // Not const, because each payload is moved into its call.
    for (auto& c : cases) {
        SCOPED_TRACE(c.label);
        expect_rejected(call(c.name, std::move(c.payload)), c.rejection);
    }
    EXPECT_TRUE(test::folder_names(dir.path()).empty());  // nothing was written by any of them
    // The refused save_settings call must not even create the settings folder.
    EXPECT_FALSE(test::fs::exists(config.path() / "com.mirvane.app"));
}

TEST_F(Router, GetSettingsNeedsNoArguments)
{
    // The payload is not looked at, so even raw bytes are accepted. The settings folder is empty
    // here, hence the defaults.
    expect_resolved(call("get_settings", Bytes{7}), settings_to_json(default_settings()));
}

TEST_F(Router, FailedArgumentWritesNothing)
{
    // The settings dialog sends a null font_size while its box is empty.
    json broken = settings;
    // A present null is refused, whereas a missing font_size would take the default and let the
    // save go through.
    broken["font_size"] = nullptr;
    auto a = call("save_memo", json{{"title", ""}, {"content", "x"}, {"settings", broken}});
    EXPECT_TRUE(a.answers.rejected);
    a = call("save_settings", json{{"settings", broken}});
    EXPECT_TRUE(a.answers.rejected);
    // Both commands must decode all their arguments before touching the disk: neither the memo,
    // whose title and content were fine, nor the settings folder may appear.
    EXPECT_TRUE(test::folder_names(dir.path()).empty());
    EXPECT_FALSE(test::fs::exists(config.path() / "com.mirvane.app"));
}

}  // namespace
}  // namespace mirvane
