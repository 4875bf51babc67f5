/*
 * Reads and saves the settings file in a temporary configuration folder chosen through environment
 * variables. settings_file_path builds the path from XDG_CONFIG_HOME or HOME and the application
 * identifier, and get_settings and save_settings work on the file there. A missing file or text
 * that doesn't decode gives the defaults, whereas a file that can't be read as UTF-8 text, or the
 * lack of any base folder, is an error.
 */
#include "settings_file.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace mirvane {
namespace {

using test::failed_with;
using test::read_file;
using test::ScopedEnv;
using test::TempDir;
using test::write_file;

// The identifier becomes the name of the folder that holds settings.json.
constexpr const char* kApp = "com.mirvane.app";

TEST(SettingsFilePath, XdgWhenAbsoluteElseHome)
{
    struct Case {
        std::optional<std::string> xdg;
        std::optional<std::string> home;
        std::string path;  // empty: "unknown path"
    };
    // A relative or empty XDG_CONFIG_HOME is passed over in favour of HOME with "/.config". A
    // trailing slash is not doubled, and an empty HOME counts as none.
    const std::vector<Case> cases = {
        {"/x/config", "/home/u", "/x/config/com.mirvane.app/settings.json"},
        {"/x/config/", "/home/u", "/x/config/com.mirvane.app/settings.json"},
        {"relative", "/home/u", "/home/u/.config/com.mirvane.app/settings.json"},
        {"", "/home/u", "/home/u/.config/com.mirvane.app/settings.json"},
        {std::nullopt, "/home/u", "/home/u/.config/com.mirvane.app/settings.json"},
        {"relative", std::nullopt, ""},
        {std::nullopt, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // Both variables are set or removed on every pass, so the values of the surrounding
        // environment can't affect a case.
        ScopedEnv xdg("XDG_CONFIG_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        auto path = settings_file_path(kApp);
        if (c.path.empty())
            EXPECT_TRUE(failed_with(path, "unknown path"));
        else
            EXPECT_EQ(path.value(), c.path);
    }
}

// Redirects the configuration folder for the length of one test. Members depend on those above
// them: config must exist before xdg and folder use it, and on the way out the variable is
// restored before the folder is deleted.
class SettingsFile : public ::testing::Test {
protected:
    TempDir config;
    ScopedEnv xdg{"XDG_CONFIG_HOME", config.str()};
    std::string folder = config / kApp;
    std::string file = folder + "/settings.json";

    void store(const std::string& text)
    {
        // Opening a file for writing does not create its parent folders, and nothing else has made
        // them yet.
        test::fs::create_directories(folder);
        write_file(file, text);
    }
    AppSettings loaded()
    {
        auto got = get_settings(kApp);
        EXPECT_TRUE(got.ok()) << (got.ok() ? "" : got.error_text());
        return got.ok() ? got.value() : AppSettings{};
    }
};

TEST_F(SettingsFile, FirstStartGivesDefaultsAndCreatesNothing)
{
    EXPECT_EQ(loaded(), default_settings());
    EXPECT_FALSE(test::fs::exists(folder));
}

TEST_F(SettingsFile, SaveCreatesTheFolderAndWritesTheCompactText)
{
    ASSERT_TRUE(save_settings(kApp, default_settings()).ok());
    EXPECT_EQ(read_file(file), settings_to_json(default_settings()));
    // The exact size changes with any default value or field name of another length, so such an
    // edit has to update this number.
    EXPECT_EQ(read_file(file).size(), 294u);
    // No second file may remain beside the settings after a save.
    EXPECT_EQ(test::folder_names(folder), std::vector<std::string>{"settings.json"});

    AppSettings changed = default_settings();
    changed.save_paths = {"/memo", "C:\\memo"};
    changed.language = "en";
    // Saving now meets an existing file with other text, which must be replaced completely. The
    // backslash in the second path also has to survive escaping and decoding.
    store("{ \"theme\" : \"dark\" }\n");
    ASSERT_TRUE(save_settings(kApp, changed).ok());
    EXPECT_EQ(read_file(file), settings_to_json(changed));
    EXPECT_EQ(loaded(), changed);
}

TEST_F(SettingsFile, UndecodableTextGivesTheDefaults)
{
    AppSettings english = default_settings();
    english.language = "en";
    // A valid file comes first, so the defaults seen below can't come from a reader that ignores
    // the file.
    store(R"({"language":"en"})");
    EXPECT_EQ(loaded(), english);

    for (std::string text : {std::string(), std::string("\xEF\xBB\xBF{}"), std::string("{}{}"),
                             std::string(R"({"font_size":"16"})"), std::string(R"({"theme":"a","theme":"b"})")}) {
        SCOPED_TRACE(text);
        store(text);
        EXPECT_EQ(loaded(), default_settings());
        EXPECT_EQ(read_file(file), text);  // never rewritten by reading
    }
}

TEST_F(SettingsFile, UnreadableFileIsAnError)
{
    // The JSON would be well formed apart from the 0xFF byte. Bad UTF-8 is reported as an error,
    // unlike the bad JSON that gives defaults.
    store("{\"theme\":\"\xFF\"}");
    EXPECT_TRUE(failed_with(get_settings(kApp), "stream did not contain valid UTF-8"));

    test::fs::remove(file);
    test::fs::create_directory(file);
    EXPECT_TRUE(failed_with(get_settings(kApp), "Is a directory (os error 21)"));
    EXPECT_TRUE(failed_with(save_settings(kApp, default_settings()), "Is a directory (os error 21)"));
}

TEST_F(SettingsFile, FolderThatCannotBeCreatedIsAnError)
{
    // A plain file takes the path of the folder, so settings.json can't be placed beneath it.
    write_file(folder, "a file where the folder belongs");
    EXPECT_TRUE(failed_with(save_settings(kApp, default_settings()), "Not a directory (os error 20)"));

    // Overrides the fixture's value until the end of the test. Here the obstacle lies higher up:
    // "blocker" is a file, so "deeper" can't be created inside it.
    ScopedEnv nested("XDG_CONFIG_HOME", config / "blocker/deeper");
    write_file(config / "blocker", "");
    EXPECT_TRUE(failed_with(save_settings(kApp, default_settings()), "Not a directory (os error 20)"));
}

TEST_F(SettingsFile, WithoutAnyFolderBothCommandsFail)
{
    ScopedEnv no_xdg("XDG_CONFIG_HOME", std::nullopt);
    ScopedEnv no_home("HOME", std::nullopt);
    // Having no path at all is an error even for reading, unlike a known path without a file.
    EXPECT_TRUE(failed_with(get_settings(kApp), "unknown path"));
    EXPECT_TRUE(failed_with(save_settings(kApp, default_settings()), "unknown path"));
}

}  // namespace
}  // namespace mirvane
