/*
 * Saves and loads memos in temporary folders and compares the resulting names, bytes and error
 * texts. The fixture fixes the day and points the settings at its own folder, so a save without a
 * date has a known file name. Tests change the shared settings object before a call to choose
 * another folder or extension. Refused and failed saves are also checked for what they leave
 * behind in the folder.
 */
#include "memo_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/platform.h"
#include "test_support.h"
#include "today.h"

namespace mirvane {
namespace {

using test::failed_with;
using test::read_file;
using test::TempDir;
using test::write_file;
using Names = std::vector<std::string>;

class MemoFiles : public ::testing::Test {
protected:
    TempDir dir;
    FixedToday fixed{"2024-05-01"};
    AppSettings settings = test::settings_for(dir.str());

    // A failed assertion returns from this helper only; the calling test goes on to its own
    // checks.
    void save(const std::string& title, const std::string& content, std::optional<std::string> date = {})
    {
        auto saved = save_memo(title, content, date, settings);
        ASSERT_TRUE(saved.ok()) << saved.error_text();
    }
    // Gives a marker text on failure, so a failed load cannot pass for an absent file, which loads
    // as an empty text.
    std::string load(const std::string& name)
    {
        auto loaded = load_file(name, settings);
        EXPECT_TRUE(loaded.ok()) << (loaded.ok() ? "" : loaded.error_text());
        return loaded.ok() ? loaded.value() : "<failed>";
    }
};

TEST_F(MemoFiles, LoadGivesTheBytesOfAnyFileOfTheFolder)
{
    // The byte order mark and the CR LF must come back unchanged.
    write_file(dir / "2024-05-01_Plan.txt", "\xEF\xBB\xBFplan\r\n");
    write_file(dir / "notes", "undated");
    EXPECT_EQ(load("2024-05-01_Plan.txt"), "\xEF\xBB\xBFplan\r\n");
    EXPECT_EQ(load("notes"), "undated");
    EXPECT_EQ(load("absent.txt"), "");
    EXPECT_EQ(load("2024-05-01_\xEF\xBF\xBD.txt"), "");
}

TEST_F(MemoFiles, LoadErrorsComeFromReading)
{
    // On Linux a folder can be opened for reading and only the read itself fails, with error 21.
    test::fs::create_directory(dir.path() / "sub.txt");
    // The byte 0x80 can only continue a UTF-8 character, so after "ok" it is invalid.
    write_file(dir / "bad.txt", "ok\x80");
    EXPECT_TRUE(failed_with(load_file("sub.txt", settings), "Is a directory (os error 21)"));
    EXPECT_TRUE(failed_with(load_file("bad.txt", settings), "stream did not contain valid UTF-8"));
}

TEST_F(MemoFiles, NamesThatLeaveTheFolderAreRefused)
{
    // The files named below exist, so a name that got through would load their text. An absent
    // file would load as an empty text instead of an error.
    write_file((dir.path().parent_path() / "outside.txt").string(), "secret");
    test::fs::create_directory(dir.path() / "sub");
    write_file(dir / "sub/inner.txt", "inner");
    // C file functions stop at a NUL, so "a\0b" would open this file if it were passed on. The
    // explicit length 3 below keeps the NUL in the string.
    write_file(dir / "a", "a");
    for (std::string name : {std::string(".."), std::string("."), std::string(), std::string("../outside.txt"),
                             std::string("sub/inner.txt"),
                             std::string("sub\\inner.txt"), std::string("C:inner.txt"), std::string("a\0b", 3)}) {
        SCOPED_TRACE(name);
        auto loaded = load_file(name, settings);
        ASSERT_FALSE(loaded.ok());
        EXPECT_NE(loaded.error_text().find("must name a file inside the active folder"), std::string::npos);
    }
    test::fs::remove(dir.path().parent_path() / "outside.txt");
}

TEST_F(MemoFiles, SaveNamesTheFileByDateTitleAndExtension)
{
    struct Case {
        const char* title;
        std::optional<std::string> date;
        const char* extension;
        const char* file;
    };
    // A missing date means today, while an empty one is used as given, so "Plan" becomes
    // "_Plan.txt". The underscore appears only with a title, and a single space counts as one. The
    // extension is appended as it stands: "not a date" and "md" give "not a datemd".
    const std::vector<Case> cases = {
        {"", std::nullopt, ".txt", "2024-05-01.txt"},
        {"Plan", "2024-04-30", ".md", "2024-04-30_Plan.md"},
        {"a/b\\c", std::nullopt, ".txt", "2024-05-01_a_b_c.txt"},
        {" ", std::nullopt, ".txt", "2024-05-01_ .txt"},
        {"Plan", "", ".txt", "_Plan.txt"},
        {"", "", ".md", ".md"},
        {"", "not a date", "md", "not a datemd"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // A new folder for each case, so the listing holds that case's file alone.
        TempDir one;
        settings.save_paths = {one.str()};
        settings.extension = c.extension;
        save(c.title, "text\r\nline", c.date);
        EXPECT_EQ(test::folder_names(one.path()), Names{c.file});
        EXPECT_EQ(read_file(one / c.file), "text\r\nline");
    }
}

TEST_F(MemoFiles, SaveRefusesDatesExtensionsAndTitlesThatLeaveTheFolder)
{
    struct Case {
        const char* label;
        std::string title;
        std::optional<std::string> date;
        std::string extension;
    };
    // Slashes in a title are replaced by underscores, but in a date or extension they are refused.
    // The last five cases have no title, so the name is just date plus extension: "" and ".." give
    // "..", the parent folder.
    const std::vector<Case> cases = {
        {"slash in date", "", "../2024-05-01", ".txt"},
        {"backslash in date", "", "a\\b", ".txt"},
        {"colon in date", "", "c:", ".txt"},
        {"NUL in date", "", std::string("2024\0", 5), ".txt"},
        {"slash in extension", "", std::nullopt, "/../x.txt"},
        {"colon in extension", "", std::nullopt, ".txt:stream"},
        {"NUL in extension", "", std::nullopt, std::string(".txt\0x", 6)},
        {"NUL in title", std::string("a\0b", 3), std::nullopt, ".txt"},
        // names that are no file: the folder itself or its parent
        {"empty name", "", "", ""},
        {"date ..", "", "..", ""},
        {"date .", "", ".", ""},
        {"extension .", "", "", "."},
        {"extension ..", "", "", ".."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        settings.extension = c.extension;
        auto saved = save_memo(c.title, "x", c.date, settings);
        ASSERT_FALSE(saved.ok());
        EXPECT_NE(saved.error_text().find("must name a file inside the active folder"), std::string::npos);
    }
    EXPECT_TRUE(test::folder_names(dir.path()).empty());
}

TEST_F(MemoFiles, NoUsableFolderWritesNothing)
{
    // Without a folder to save in, a save reports success although it writes nothing, and a load
    // gives an empty text.
    settings = default_settings();
    EXPECT_TRUE(save_memo("t", "x", std::nullopt, settings).ok());
    EXPECT_EQ(load_file("2024-05-01.txt", settings).value(), "");

    // An empty folder text would name the working folder.
    TempDir work;
    // The working folder belongs to the whole process, so it is put back before the test ends.
    std::string previous = test::fs::current_path().string();
    test::fs::current_path(work.path());
    // This is the very name an untitled save would use. Its unchanged text shows that an empty
    // path was not taken as the working folder.
    write_file(work / "2024-05-01.txt", "in the working folder");
    settings.save_path = "";
    EXPECT_TRUE(save_memo("", "x", std::nullopt, settings).ok());
    EXPECT_EQ(load_file("2024-05-01.txt", settings).value(), "");
    settings.save_paths = {""};
    EXPECT_TRUE(save_memo("", "x", std::nullopt, settings).ok());
    test::fs::current_path(previous);
    EXPECT_EQ(read_file(work / "2024-05-01.txt"), "in the working folder");
}

TEST_F(MemoFiles, SaveIntoMissingFolderFailsAndCreatesNothing)
{
    settings.save_paths = {dir / "missing"};
    EXPECT_TRUE(failed_with(save_memo("", "x", std::nullopt, settings), "No such file or directory (os error 2)"));
    EXPECT_FALSE(test::fs::exists(dir.path() / "missing"));
}

TEST_F(MemoFiles, SaveReplacesContentAndKeepsPermissionBits)
{
    std::string path = dir / "2024-05-01.txt";
    // The old text is longer, so a write that did not cut the file would leave its tail behind
    // "new".
    write_file(path, "old content that is longer than the new one");
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    struct stat before;
    ::stat(path.c_str(), &before);
    save("", "new");
    EXPECT_EQ(read_file(path), "new");
    struct stat after;
    ::stat(path.c_str(), &after);
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    EXPECT_EQ(test::folder_names(dir.path()), Names{"2024-05-01.txt"});  // no temporary file left
}

TEST_F(MemoFiles, SaveReusesALeftoverTemporaryFile)
{
    std::string path = dir / "2024-05-01.txt";
    std::string leftover = platform::temporary_path_for(path);
    write_file(leftover, "half of a crashed save, much longer than what comes next");
    save("", "whole");
    EXPECT_EQ(read_file(path), "whole");
    EXPECT_FALSE(test::fs::exists(leftover));
}

TEST_F(MemoFiles, SaveThroughLinksKeepsTheLinks)
{
    // Covers three kinds of link: a symbolic link, a second hard link and a symbolic link whose
    // target does not exist yet. A rename onto the memo's name would break the first two.
    TempDir elsewhere;
    std::string real = elsewhere / "real.txt";
    write_file(real, "old");
    test::fs::create_symlink(real, dir.path() / "2024-05-01.txt");
    save("", "via symlink");
    EXPECT_TRUE(test::fs::is_symlink(dir.path() / "2024-05-01.txt"));
    EXPECT_EQ(read_file(real), "via symlink");

    std::string linked = dir / "2024-05-01_Hard.txt";
    write_file(linked, "old text");
    test::fs::create_hard_link(linked, elsewhere / "second-name.txt");
    save("Hard", "via hard link");
    EXPECT_EQ(read_file(elsewhere / "second-name.txt"), "via hard link");
    // Still 2, so both names share one file.
    EXPECT_EQ(test::fs::hard_link_count(linked), 2u);

    test::fs::create_symlink(elsewhere / "not-yet.txt", dir.path() / "2024-05-01_Dangling.txt");
    save("Dangling", "created at the target");
    EXPECT_EQ(read_file(elsewhere / "not-yet.txt"), "created at the target");
}

TEST_F(MemoFiles, SaveOverAFolderFailsAndLeavesNoTemporaryFile)
{
    test::fs::create_directory(dir.path() / "2024-05-01.txt");
    EXPECT_FALSE(save_memo("", "x", std::nullopt, settings).ok());
    EXPECT_EQ(test::folder_names(dir.path()), Names{"2024-05-01.txt"});
}

TEST_F(MemoFiles, NameTheFileSystemRefusesIsTheWriteError)
{
    // The name would be 10 + 1 + 300 + 4 = 315 bytes, above the usual limit of 255.
    EXPECT_TRUE(failed_with(save_memo(std::string(300, 'a'), "x", std::nullopt, settings),
                            "File name too long (os error 36)"));
    EXPECT_TRUE(test::folder_names(dir.path()).empty());
}

TEST_F(MemoFiles, SavedTextLoadsBackByteForByte)
{
    std::string content = "\xEF\xBB\xBF" "line\r\nメモ\ttab\n";
    // Together with the 20 bytes before it this makes 200,020 bytes, enough to show a text cut
    // short at a buffer's end.
    content += std::string(200000, 'x');
    save("T", content);
    EXPECT_EQ(load("2024-05-01_T.txt"), content);
}

}  // namespace
}  // namespace mirvane
