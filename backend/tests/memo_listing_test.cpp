/*
 * Builds settings in memory, points them at real temporary folders and compares what active_folder
 * and list_files return. active_folder turns settings into an optional folder text, and list_files
 * turns the same settings into file names ordered from the greatest to the smallest. A missing or
 * unusable folder shows up as an empty list, not as an error.
 */
#include "memo_listing.h"

#include <gtest/gtest.h>

#include "active_folder.h"
#include "test_support.h"

namespace mirvane {
namespace {

using test::TempDir;
using test::write_file;
using Names = std::vector<std::string>;

TEST(ActiveFolder, FollowsTheIndexElseTheOlderFolder)
{
    struct Case {
        const char* label;
        std::vector<std::string> save_paths;
        std::uint64_t index;
        std::optional<std::string> save_path;
        std::optional<std::string> folder;
    };
    // A non-empty list decides alone: index 2 with two entries gives nothing, although save_path
    // holds "/old". With an empty list the index no longer matters, so index 5 still gives "/old".
    const std::vector<Case> cases = {
        {"second of two", {"/a", "/b"}, 1, "/old", "/b"},
        {"index past the end ignores save_path", {"/a", "/b"}, 2, "/old", std::nullopt},
        {"empty list uses save_path", {}, 5, "/old", "/old"},
        {"empty save_path is still a folder text", {}, 0, "", ""},
        {"nothing at all", {}, 0, std::nullopt, std::nullopt},
        {"entries are not trimmed", {" /a "}, 0, std::nullopt, " /a "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        AppSettings s = default_settings();
        s.save_paths = c.save_paths;
        s.active_path_index = c.index;
        s.save_path = c.save_path;
        EXPECT_EQ(active_folder(s), c.folder);
    }
}

TEST(ListFiles, NewestNameFirstByBytes)
{
    TempDir dir;
    // In byte order "メ" (first byte 0xE3) beats ASCII, "b" (0x62) beats "B" (0x42), and "_" (0x5F)
    // beats "." (0x2E), which puts the titled name before the untitled one of the same day. The
    // ".txtx" name is dropped.
    for (const char* name : {"2024-05-01.md", "2024-05-01_Plan.txt", "2024-05-02.txt", "2024-05-01.txt",
                             "notes.txt", ".md", "b.txt", "B.txt", "メモ.txt", "2024-05-01_Plan.txtx"})
        write_file(dir / name, "x");
    EXPECT_EQ(list_files(test::settings_for(dir.str())),
              (Names{"メモ.txt", "notes.txt", "b.txt", "B.txt", "2024-05-02.txt", "2024-05-01_Plan.txt",
                     "2024-05-01.txt", "2024-05-01.md", ".md"}));
}

TEST(ListFiles, OnlyPlainFilesWithExactExtensions)
{
    TempDir dir;
    write_file(dir / "hidden.txt", "");
    write_file(dir / ".txt", "");
    write_file(dir / "A.TXT", "");
    write_file(dir / "b.Md", "");
    write_file(dir / "x.txt.bak", "");
    // The folder and the link both carry accepted names, so it is their file type that keeps them
    // out.
    test::fs::create_directory(dir.path() / "notes.txt");
    test::fs::create_symlink(dir / "hidden.txt", dir.path() / "link.md");
    AppSettings settings = test::settings_for(dir.str(), ".md");  // the extension plays no part
    EXPECT_EQ(list_files(settings), (Names{"hidden.txt", ".txt"}));
}

TEST(ListFiles, InvalidUtf8NamesAreListedWithReplacements)
{
    TempDir dir;
    // Neither byte can occur in UTF-8, and each becomes its own U+FFFD, written EF BF BD below.
    write_file(dir / "2024-05-01_\xFF\xFE.txt", "");
    EXPECT_EQ(list_files(test::settings_for(dir.str())), (Names{"2024-05-01_\xEF\xBF\xBD\xEF\xBF\xBD.txt"}));
}

TEST(ListFiles, UnlistableFoldersGiveAnEmptyList)
{
    TempDir dir;
    write_file(dir / "file.txt", "");
    AppSettings settings = default_settings();
    for (std::string folder : {dir / "missing", dir / "file.txt", std::string(), dir.str()}) {
        SCOPED_TRACE(folder);
        // The file has to exist until now, because the second pass uses its path as a folder.
        if (folder == dir.str())
            test::fs::remove(dir / "file.txt");  // last: an empty folder
        settings.save_paths = {folder};
        EXPECT_TRUE(list_files(settings).empty());
    }
    settings.save_paths = {};
    settings.save_path = std::nullopt;
    EXPECT_TRUE(list_files(settings).empty());
}

}  // namespace
}  // namespace mirvane
