// The store's files on real folders under hostile conditions: files the user
// may not write or does not own, links, entries planted on the temporary
// name, pipes, sockets and devices. Cases that need a second user run when
// the tests run as root, with the other side in a child process as "nobody".

#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>

#include "memo_files.h"
#include "memo_lookup.h"
#include "platform/platform.h"
#include "settings_file.h"
#include "test_support.h"
#include "today.h"

namespace mirvane {
namespace {

using test::read_file;
using test::TempDir;
using test::write_file;
using Names = std::vector<std::string>;

// The ids are used as bare numbers, so no account or group entry has to exist for them. kUsers
// only has to differ from kNoGroup and from root's group 0.
constexpr uid_t kNobody = 65534;
constexpr gid_t kNoGroup = 65534;
constexpr gid_t kUsers = 100;

// Identity that in_child takes on. The groups list replaces the supplementary groups inherited
// from the test process, so an empty list drops all of them.
struct User {
    uid_t uid;
    gid_t gid;
    std::vector<gid_t> groups;
};
const User as_nobody{kNobody, kNoGroup, {}};

// These overloads turn each kind of result into one string, because only bytes can come back
// through the pipe of in_child, and success and failure can then be compared with one expected
// text.
std::string text_of(const Result<void>& r) { return r.ok() ? "ok" : r.error_text(); }
std::string text_of(const Result<std::string>& r) { return r.ok() ? "ok: " + r.value() : r.error_text(); }
std::string text_of(const Result<AppSettings>& r) { return r.ok() ? "ok" : r.error_text(); }
// The title stands in brackets, so a success without a memo reads "ok: [] " and differs from every
// error text expected here.
std::string text_of(const Result<MemoPair>& r)
{
    return r.ok() ? "ok: [" + r.value().title + "] " + r.value().content : r.error_text();
}

// The first field of statm is the total mapped size in pages. With 4096-byte pages, a value of
// 5000 gives 20,480,000 bytes.
std::size_t address_space_bytes()
{
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0;
    statm >> pages;
    return pages * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

// Runs the call in a child process (as the given user, when one is given), so
// that a call that blocks or reads on without end fails the test instead of
// hanging it or exhausting the machine's memory. Gives the call's text, or
// how the child ended.
std::string in_child(const std::function<std::string()>& call, const User* user = nullptr)
{
    int channel[2];
    if (::pipe(channel) != 0)
        return "no pipe";
    // The child gets a copy of the test's memory, so the lambda may use the fixture by reference,
    // but what it changes there is lost to the parent. Only the returned text and changes to files
    // come back. A call that blocks is ended by SIGALRM after ten seconds and reported as signal
    // 14.
    pid_t pid = ::fork();
    if (pid == 0) {
        ::close(channel[0]);
        ::alarm(10);
        // RLIMIT_AS also counts what is already mapped, so the limit is the present size plus 1
        // GiB. A fixed figure could lie below the present size and make the first allocation fail.
        struct rlimit limit;
        limit.rlim_cur = limit.rlim_max = address_space_bytes() + (std::size_t{1} << 30);
        ::setrlimit(RLIMIT_AS, &limit);
        // The order matters: once setuid has given up root, the process may no longer change its
        // groups. A failure here shows up in the parent as "child failed with status 3".
        if (user && (::setgroups(user->groups.size(), user->groups.data()) != 0 || ::setgid(user->gid) != 0 ||
                     ::setuid(user->uid) != 0))
            ::_exit(3);
        // The child leaves through _exit, so no destructors of the fixture and no exit handlers
        // run in it. Otherwise it would clean up things that the parent still uses.
        std::string text = call();
        ssize_t ignored = ::write(channel[1], text.data(), text.size());
        (void)ignored;
        ::_exit(0);
    }
    ::close(channel[1]);
    std::string text;
    char buffer[4096];
    // Reading ends when no write end is left open, which is why the parent closed its own copy
    // first. The pipe is drained before waitpid, since a child with more text than the pipe holds
    // would wait for a reader while the parent waited for it.
    for (ssize_t got; (got = ::read(channel[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(got));
    ::close(channel[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // How the child ended is looked at before its text is used, so partial output of a child that
    // died is never taken for an answer.
    if (WIFSIGNALED(status))
        return "child ended by signal " + std::to_string(WTERMSIG(status));
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "child failed with status " + std::to_string(WEXITSTATUS(status));
    return text;
}

// Uses lstat, so a link is described itself and not what it points to. After a failed call the
// struct is still all zero, and the test goes on with the failure recorded.
struct stat stat_of(const std::string& path)
{
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st;
}

// Changes the owner before the mode, because a change of owner can clear the set-id bits. The mode
// is ignored for a link, as chmod would follow it and change the target. A failed assertion leaves
// only this helper, not the calling test.
void give(const std::string& path, uid_t uid, gid_t gid, mode_t mode)
{
    ASSERT_EQ(::lchown(path.c_str(), uid, gid), 0) << path;
    if (!S_ISLNK(stat_of(path).st_mode))
        ASSERT_EQ(::chmod(path.c_str(), mode), 0) << path;
}

// SetUp opens both folders for reading and passing through, so that a child running as another
// user can reach the files in them. The tests then narrow the modes or hand the entries over with
// give.
class FileSafety : public ::testing::Test {
protected:
    // Declared before settings and target, which are built from it, as members are initialised in
    // the order of declaration.
    TempDir dir;      // the active folder
    TempDir outside;  // somewhere else on the same file system
    FixedToday fixed{"2024-05-01"};
    AppSettings settings = test::settings_for(dir.str());
    const std::string target = dir / "2024-05-01.txt";

    void SetUp() override
    {
        ASSERT_EQ(::chmod(dir.str().c_str(), 0755), 0);
        ASSERT_EQ(::chmod(outside.str().c_str(), 0755), 0);
    }
    void TearDown() override
    {
        // Folders are made writable again so that they can be removed.
        ::chmod(dir.str().c_str(), 0755);
        ::chmod(outside.str().c_str(), 0755);
    }
    // With no title and no date the name comes from the fixed day alone, so this writes to target.
    std::string save(const std::string& content)
    {
        return text_of(save_memo("", content, std::nullopt, settings));
    }
    // The effective id is asked because file permissions are checked against it.
    static bool root() { return ::geteuid() == 0; }
};

// Replace only what the user could write, and keep who owns it

TEST_F(FileSafety, ReadOnlyFileIsWrittenOnlyByWhoMayWriteIt)
{
    write_file(target, "old");
    ASSERT_EQ(::chmod(target.c_str(), 0444), 0);
    if (root()) {
        // Root may write any file, as a plain write would.
        EXPECT_EQ(save("new"), "ok");
        EXPECT_EQ(read_file(target), "new");
        // The mask 07777 drops the file type and keeps the permission, set-id and sticky bits.
        EXPECT_EQ(stat_of(target).st_mode & 07777, 0444u);
        // The owner's own read-only file, as the owner.
        give(dir.str(), kNobody, kNoGroup, 0755);
        // Nobody owns the folder too and could put a new file over this one by renaming. The
        // refusal therefore has to come from the file's own mode.
        give(target, kNobody, kNoGroup, 0444);
        EXPECT_EQ(in_child([&] { return save("newer"); }, &as_nobody), "Permission denied (os error 13)");
        EXPECT_EQ(read_file(target), "new");
    } else {
        EXPECT_EQ(save("new"), "Permission denied (os error 13)");
        EXPECT_EQ(read_file(target), "old");
    }
    EXPECT_EQ(test::folder_names(dir.path()), Names{"2024-05-01.txt"});
}

TEST_F(FileSafety, OwnFileWithOneNameIsReplacedWholeWithItsModeAndGroup)
{
    write_file(target, "old");
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    // The inode number tells the two ways of saving apart: a new file renamed over the old one has
    // another number, while a write in place keeps it.
    ino_t before = stat_of(target).st_ino;
    EXPECT_EQ(save("new"), "ok");
    EXPECT_NE(stat_of(target).st_ino, before) << "the crash-safe replace was not used";
    EXPECT_EQ(stat_of(target).st_mode & 07777, 0640u);
    if (!root())
        return;
    // A group of the user's other than the first: the new file keeps it.
    give(dir.str(), kNobody, kNoGroup, 0755);
    // The member's first group is kNoGroup, which a new file here would get by default. Finding
    // kUsers afterwards shows that the group was carried over from the old file.
    give(target, kNobody, kUsers, 0640);
    User member{kNobody, kNoGroup, {kUsers}};
    before = stat_of(target).st_ino;
    EXPECT_EQ(in_child([&] { return save("by a member"); }, &member), "ok");
    EXPECT_EQ(read_file(target), "by a member");
    EXPECT_NE(stat_of(target).st_ino, before);
    EXPECT_EQ(stat_of(target).st_gid, kUsers);
    EXPECT_EQ(stat_of(target).st_mode & 07777, 0640u);
    // A group the user is no member of cannot be given to a new file: in place.
    give(target, kNobody, 0, 0660);
    before = stat_of(target).st_ino;
    EXPECT_EQ(in_child([&] { return save("kept in place"); }, &as_nobody), "ok");
    EXPECT_EQ(read_file(target), "kept in place");
    EXPECT_EQ(stat_of(target).st_ino, before);
    EXPECT_EQ(stat_of(target).st_gid, 0u);
    EXPECT_EQ(test::folder_names(dir.path()), Names{"2024-05-01.txt"});
}

TEST_F(FileSafety, AnotherOwnersFileKeepsItsOwner)
{
    if (!root())
        GTEST_SKIP() << "needs a second user";
    struct Case {
        const char* label;
        uid_t folder_owner, file_owner;
        gid_t file_group;
        const User* saver;
    };
    // In both cases the saver can write to the folder and to the file, so replacing would work but
    // would make the saver the owner. The same inode and owner afterwards show a write in place. A
    // null saver stays root.
    const std::vector<Case> cases = {
        {"root saves nobody's file", 0, kNobody, kNoGroup, nullptr},
        {"nobody saves root's file", kNobody, 0, 0, &as_nobody},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        write_file(target, "old");
        give(dir.str(), c.folder_owner, 0, 0755);
        give(target, c.file_owner, c.file_group, 0666);
        ino_t before = stat_of(target).st_ino;
        EXPECT_EQ(in_child([&] { return save("new"); }, c.saver), "ok");
        EXPECT_EQ(read_file(target), "new");
        EXPECT_EQ(stat_of(target).st_ino, before);
        EXPECT_EQ(stat_of(target).st_uid, c.file_owner);
        EXPECT_EQ(stat_of(target).st_gid, c.file_group);
        EXPECT_EQ(test::folder_names(dir.path()), Names{"2024-05-01.txt"});
    }
}

TEST_F(FileSafety, WritableFileInAFolderTheUserCannotWrite)
{
    write_file(target, "old");
    ASSERT_EQ(::chmod(target.c_str(), 0644), 0);
    // Without write permission on the folder no temporary file can be created beside the memo, so
    // the save must fall back to writing in place.
    ASSERT_EQ(::chmod(dir.str().c_str(), 0555), 0);
    EXPECT_EQ(save("new"), "ok");
    EXPECT_EQ(read_file(target), "new");
    // Root is not held back by mode 0555. The case is therefore repeated as nobody, who owns the
    // file but not the folder.
    if (root()) {
        give(target, kNobody, kNoGroup, 0644);
        EXPECT_EQ(in_child([&] { return save("by nobody"); }, &as_nobody), "ok");
        EXPECT_EQ(read_file(target), "by nobody");
    }
    EXPECT_EQ(test::folder_names(dir.path()), Names{"2024-05-01.txt"});
}

// Links

TEST_F(FileSafety, ThroughALinkOnlyInPlace)
{
    const std::string real = outside / "real.txt";
    write_file(real, "old");
    test::fs::create_symlink(real, target);
    ino_t before = stat_of(real).st_ino;
    // Even where nothing could be created beside the link's target.
    ASSERT_EQ(::chmod(outside.str().c_str(), 0555), 0);
    EXPECT_EQ(save("new"), "ok");
    EXPECT_EQ(read_file(real), "new");
    EXPECT_EQ(stat_of(real).st_ino, before);
    // A rename onto the memo's name would have put a plain file where the link was.
    EXPECT_TRUE(test::fs::is_symlink(target));
    EXPECT_EQ(test::folder_names(outside.path()), Names{"real.txt"});
    EXPECT_EQ(text_of(load_file("2024-05-01.txt", settings)), "ok: new");
}

TEST_F(FileSafety, InSharedFoldersOnlyTheUsersOwnLinksAreFollowed)
{
    if (!root())
        GTEST_SKIP() << "needs a second user";
    const std::string real = outside / "real.txt";
    write_file(real, "old");
    // The link's target is writable by everybody, so a refusal below can only be about the link.
    give(real, kNobody, kNoGroup, 0666);
    test::fs::create_symlink(real, target);
    const std::string refused = platform::kForeignLinkText;
    // The save runs first in a statement of its own, so that the later reads see "new" when the
    // link is followed. Calls inside one expression could run in another order.
    auto every_command = [&] {
        std::string saved = save("new");
        std::string loaded = text_of(load_file("2024-05-01.txt", settings));
        return saved + " | " + loaded + " | " + text_of(get_todays_memo(settings));
    };
    struct Case {
        const char* label;
        mode_t folder_mode;
        uid_t link_owner;
        const User* user;
        bool followed;
    };
    // A link is followed when its folder is writable by its owner alone, or when the link belongs
    // to the user. In the first two cases neither holds, the third passes by the link's owner and
    // the fourth by the folder's mode.
    const std::vector<Case> cases = {
        {"sticky world-writable, root's link, nobody follows", 01777, 0, &as_nobody, false},
        {"group-writable, nobody's link, root follows", 0775, kNobody, nullptr, false},
        {"world-writable, nobody's own link", 0777, kNobody, &as_nobody, true},
        {"not shared, another's link", 0755, 0, &as_nobody, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        write_file(real, "old");
        give(dir.str(), 0, 0, c.folder_mode);
        // The mode of 0 has no effect, since give does not chmod a link.
        give(target, c.link_owner, 0, 0);
        std::string expected = c.followed ? "ok | ok: new | ok: [] new" : refused + " | " + refused + " | " + refused;
        EXPECT_EQ(in_child(every_command, c.user), expected);
        EXPECT_EQ(read_file(real), c.followed ? "new" : "old");
        EXPECT_EQ(test::folder_names(dir.path()), Names{"2024-05-01.txt"});
    }
}

// The temporary name

TEST_F(FileSafety, EntriesOnTheTemporaryNameAreRemovedNeverWrittenThrough)
{
    // The same path gives the same temporary name on each call, which is what lets the test put an
    // entry there beforehand.
    const std::string temporary = platform::temporary_path_for(target);
    const std::string victim = outside / "victim.txt";
    struct Case {
        const char* label;
        // Planting is put off until the loop has emptied the folder and written a new victim, as a
        // hard link needs an existing file.
        std::function<void()> plant;
        Names left;  // besides the memo
    };
    const std::vector<Case> cases = {
        {"a hard link to a file outside", [&] { test::fs::create_hard_link(victim, temporary); }, {}},
        {"a symbolic link to a file outside", [&] { test::fs::create_symlink(victim, temporary); }, {}},
        {"an empty folder", [&] { test::fs::create_directory(temporary); }, {}},
        {"a folder that cannot be removed",
         [&] {
             test::fs::create_directory(temporary);
             write_file(temporary + "/inside", "kept");
         },
         {platform::base_name(temporary)}},
    };
    for (bool exists : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.label) + (exists ? ", memo exists" : ", new memo"));
            // Clears the folder completely, including the temporary folder that the last case
            // leaves behind in the first round.
            test::fs::remove_all(dir.path());
            test::fs::create_directory(dir.path());
            if (exists)
                write_file(target, "old");
            write_file(victim, "victim");
            c.plant();
            // Even the folder that cannot be removed does not make the save fail. The memo is
            // written all the same and the folder stays.
            EXPECT_EQ(save("new"), "ok");
            EXPECT_EQ(read_file(target), "new");
            EXPECT_EQ(read_file(victim), "victim");
            Names expected = c.left;
            expected.insert(expected.begin(), "2024-05-01.txt");
            // The temporary name may sort before or after the memo's.
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(test::folder_names(dir.path()), expected);
            test::fs::remove(victim);
        }
    }
    // The last case of the second round is the folder with a file in it, so it is still there to
    // be checked.
    EXPECT_EQ(read_file(temporary + "/inside"), "kept");
}

// Pipes, sockets and devices

void make_socket(const std::string& path)
{
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Strictly less, because the terminating NUL is copied into the fixed array as well.
    ASSERT_LT(path.size(), sizeof address.sun_path);
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    // Binding creates the entry in the file system, and it remains after the descriptor is closed.
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0) << std::strerror(errno);
    ::close(fd);
}

TEST_F(FileSafety, PipesSocketsAndDevicesNeverBlockNorRunOn)
{
    const std::string odd = platform::kOddFileText;
    TempDir config;
    // Points the settings commands at a temporary folder, so the user's real settings are neither
    // read nor written.
    test::ScopedEnv xdg("XDG_CONFIG_HOME", config.str());
    const std::string settings_file = config / "com.mirvane.app/settings.json";
    test::fs::create_directories(config.path() / "com.mirvane.app");
    struct Case {
        const char* label;
        std::function<void(const std::string&)> make;
    };
    ASSERT_EQ(::mkfifo((outside / "pipe").c_str(), 0644), 0);
    // Opening a pipe can block until the other end is opened, and /dev/zero never reaches an end.
    // These are the two ways in which a careless read would hang or grow without limit.
    const std::vector<Case> cases = {
        {"a pipe", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); }},
        {"a socket", [](const std::string& path) { make_socket(path); }},
        {"a link to /dev/zero", [](const std::string& path) { test::fs::create_symlink("/dev/zero", path); }},
        {"a link to a pipe", [&](const std::string& path) { test::fs::create_symlink(outside / "pipe", path); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        c.make(target);
        c.make(settings_file);
        // Taken without following links, so for the two link cases the kind is "link". The check
        // after the save shows that the entry was not replaced by a regular file.
        auto kind = stat_of(target).st_mode & S_IFMT;
        EXPECT_EQ(in_child([&] { return text_of(load_file("2024-05-01.txt", settings)); }), odd);
        // Where the command chooses among files, it is passed over.
        EXPECT_EQ(in_child([&] { return text_of(get_todays_memo(settings)); }), "ok: [] ");
        EXPECT_EQ(in_child([&] { return save("new"); }), odd);
        EXPECT_EQ(stat_of(target).st_mode & S_IFMT, kind);
        EXPECT_EQ(in_child([&] { return text_of(get_settings("com.mirvane.app")); }), odd);
        EXPECT_EQ(in_child([&] { return text_of(save_settings("com.mirvane.app", default_settings())); }), odd);
        // Both names must be free again before the next case, as mkfifo, bind and create_symlink
        // fail on an existing name.
        test::fs::remove(target);
        test::fs::remove(settings_file);
    }
    // A memo of today beside the pipe is found whatever the listing's order.
    ASSERT_EQ(::mkfifo(target.c_str(), 0644), 0);
    write_file(dir / "2024-05-01_Plan.txt", "plan");
    EXPECT_EQ(in_child([&] { return text_of(get_todays_memo(settings)); }), "ok: [Plan] plan");
}

}  // namespace
}  // namespace mirvane
