/*
 * Tests where the settings file lies and how it is read and written, in the user's real roaming
 * folder. The fixture works out the path before each test and deletes the folder afterwards, so
 * the tests do not see each other's files. They draw the line between a file that cannot be read,
 * which is an error, and one that is missing or does not fit, which gives the defaults.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>

#include "settings_file.h"
#include "windows_test_support.h"

namespace mirvane {
namespace {

using test::failed_with_os_error;
using test::native_path;

// The roaming folder is the user's own and not redirectable, so each test
// takes an identifier of its own below it and removes that folder again.
class WindowsSettings : public ::testing::Test {
protected:
    // Process id and test name together keep runs at the same time from sharing a folder.
    std::string identifier = "com.mirvane.app.test-" + std::to_string(GetCurrentProcessId()) + "-" +
                             ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::string folder;
    std::string file;

    void SetUp() override
    {
        auto path = settings_file_path(identifier);
        ASSERT_TRUE(path.ok()) << path.error_text();
        file = path.value();
        // Cuts the file name off, which leaves the folder that TearDown deletes with all it holds.
        // The suffix must match the real file name in length.
        folder = file.substr(0, file.size() - std::string("\\settings.json").size());
    }
    void TearDown() override
    {
        // Some tests never create the folder; with the error code, removing it then does not
        // throw.
        std::error_code ignored;
        test::fs::remove_all(native_path(folder), ignored);
    }
};

TEST_F(WindowsSettings, FileLiesInTheRoamingFolderUnderTheIdentifier)
{
    // APPDATA names the same known folder for the process, independently of the shell's lookup.
    const char* appdata = std::getenv("APPDATA");
    ASSERT_NE(appdata, nullptr);
    EXPECT_EQ(file, std::string(appdata) + "\\" + identifier + "\\settings.json");
    EXPECT_EQ(settings_file_path("com.mirvane.app").value(), std::string(appdata) + "\\com.mirvane.app\\settings.json");
}

TEST_F(WindowsSettings, FirstStartThenSaveThenLoad)
{
    auto first = get_settings(identifier);
    ASSERT_TRUE(first.ok()) << first.error_text();
    EXPECT_EQ(first.value(), default_settings());
    EXPECT_FALSE(test::exists(folder)) << "reading created the folder";

    ASSERT_TRUE(save_settings(identifier, default_settings()).ok());
    // The file must hold exactly the serialised text, and the fixed size also notices a change in
    // the serialiser itself.
    EXPECT_EQ(test::read_file(file), settings_to_json(default_settings()));
    EXPECT_EQ(test::read_file(file).size(), 294u);

    AppSettings changed = default_settings();
    changed.save_paths = {"C:\\\xE3\x83\xA1\xE3\x83\xA2", "D:/memo"};
    changed.language = "en";
    ASSERT_TRUE(save_settings(identifier, changed).ok());
    EXPECT_EQ(get_settings(identifier).value(), changed);
}

TEST_F(WindowsSettings, UnreadableFilesAreErrorsAndUndecodableOnesDefaults)
{
    ASSERT_TRUE(CreateDirectoryW(native_path(folder).c_str(), nullptr));
    // Keys that are absent take their defaults, and the line break after the object is accepted.
    test::write_file(file, "{\"language\":\"en\"}\r\n");
    AppSettings english = default_settings();
    english.language = "en";
    EXPECT_EQ(get_settings(identifier).value(), english);

    // A value of the wrong type makes the defaults apply instead of an error.
    test::write_file(file, "{\"font_size\":\"12\"}");
    EXPECT_EQ(get_settings(identifier).value(), default_settings());

    // A lone 0x80 is not UTF-8, so this fails in reading, before any JSON is parsed.
    test::write_file(file, "{\"theme\":\"\x80\"}");
    auto bad = get_settings(identifier);
    ASSERT_FALSE(bad.ok());
    EXPECT_EQ(bad.error_text(), "stream did not contain valid UTF-8");
}

TEST_F(WindowsSettings, FolderNamedLikeTheFileFailsBothWays)
{
    // Creates a folder under the file's own name, parents included, so reading and saving both
    // meet it.
    ASSERT_TRUE(test::fs::create_directories(native_path(file)));
    EXPECT_TRUE(failed_with_os_error(get_settings(identifier), ERROR_ACCESS_DENIED));
    EXPECT_TRUE(failed_with_os_error(save_settings(identifier, default_settings()), ERROR_ACCESS_DENIED));
}

}  // namespace
}  // namespace mirvane
