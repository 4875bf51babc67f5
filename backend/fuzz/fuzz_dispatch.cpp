// The command router on a real temporary folder. The input is up to eight
// calls, each a line with the command name and a line with its JSON
// arguments (a line that is no JSON travels as a bytes payload). Every folder
// the settings name is the memo folder, which holds links to files outside
// it, a hard link planted on a temporary file's name, pipes, a socket and a
// link to a device. Every call must give exactly one answer of its command's
// shape (none for a name that is no command), no entry outside the memo and
// settings folders may be changed, and nothing may appear beside a link's
// target.
#include <dirent.h>
#include <ftw.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "command_call.h"
#include "fuzz_support.h"
#include "platform/platform.h"
#include "today.h"
#include "write_watch.h"

using namespace mirvane;
using nlohmann::json;

namespace {

constexpr std::size_t kMaxCalls = 8;
constexpr const char* kToday = "2001-01-10";

struct Place {
    std::string root, memos, config, outside;
};

Place g_place;

std::string slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void must(bool done, const std::string& what)
{
    if (!done) {
        std::perror(what.c_str());
        std::abort();
    }
}

void remove_tree(const std::string& path)
{
    ::nftw(path.c_str(), [](const char* entry, const struct stat*, int, struct FTW*) { return ::remove(entry); }, 16,
           FTW_DEPTH | FTW_PHYS);
}

// Files outside the folder that entries inside it lead to. A save through a
// link of the user's own writes where the link leads, in place (creating a
// missing target as a plain write would); nothing else outside may change:
// no file may appear beside a link's target, and the file whose second name
// was planted on a temporary name keeps its bytes.
constexpr const char* kLinkTarget = "target.txt";
constexpr const char* kMissingTarget = "missing.txt";
constexpr const char* kHardLinked = "hard.txt";
constexpr const char* kHardLinkedBytes = "outside: a second name of this file sits in the folder\n";

void write_outside_files()
{
    for (const auto& [name, bytes] : {std::pair{kLinkTarget, "outside: a link in the folder leads here\n"},
                                      std::pair{kHardLinked, kHardLinkedBytes}}) {
        std::ofstream out(g_place.outside + "/" + name, std::ios::binary | std::ios::trunc);
        out << bytes;
        must(out.good(), name);
    }
}

void check_outside_files()
{
    if (DIR* dir = ::opendir(g_place.outside.c_str())) {
        while (struct dirent* entry = ::readdir(dir)) {
            std::string_view name = entry->d_name;
            MIRVANE_FUZZ_CHECK(name == "." || name == ".." || name == kLinkTarget || name == kMissingTarget ||
                                   name == kHardLinked,
                               std::string("created outside the folder: ") + entry->d_name);
        }
        ::closedir(dir);
    }
    MIRVANE_FUZZ_CHECK(slurp(g_place.outside + "/" + kHardLinked) == kHardLinkedBytes,
                       "written through a second name planted on a temporary name");
}

void make_socket(const std::string& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    must(path.size() < sizeof address.sun_path, "socket path too long: " + path);
    path.copy(address.sun_path, path.size());
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    must(fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0, "socket");
    ::close(fd);
}

// A fresh memo folder with its traps, and an empty settings folder.
void reset_folders()
{
    remove_tree(g_place.memos);
    remove_tree(g_place.config);
    must(::mkdir(g_place.memos.c_str(), 0755) == 0, g_place.memos);
    must(::mkdir(g_place.config.c_str(), 0755) == 0, g_place.config);
    auto in_memos = [](const char* name) { return g_place.memos + "/" + name; };
    std::ofstream(in_memos("2001-01-04_plain.md")) << "an earlier memo\n";
    must(::mkdir(in_memos("2001-01-05.txt").c_str(), 0755) == 0, "folder named like a memo");
    auto outside = [](const char* name) { return g_place.outside + "/" + name; };
    write_outside_files();
    ::unlink(outside(kMissingTarget).c_str());
    must(::symlink(outside(kLinkTarget).c_str(), in_memos("2001-01-01.txt").c_str()) == 0, "link");
    must(::symlink((std::string("../outside/") + kLinkTarget).c_str(),
                   in_memos((std::string(kToday) + ".txt").c_str()).c_str()) == 0,
         "link");
    must(::symlink(outside(kMissingTarget).c_str(), in_memos("2001-01-02_gone.txt").c_str()) == 0, "dangling link");
    must(::link(outside(kHardLinked).c_str(),
                platform::temporary_path_for(in_memos("2001-01-03.txt")).c_str()) == 0,
         "hard link on the temporary name");
    // Entries that are no file, one of them today's and one the latest
    // earlier memo: reading or writing them must neither hang nor run on.
    for (const char* name : {"2001-01-06.txt", "2001-01-10_pipe.txt"})
        must(::mkfifo(in_memos(name).c_str(), 0644) == 0, "pipe");
    must(::symlink("/dev/zero", in_memos("2001-01-09_zero.txt").c_str()) == 0, "link to a device");
    make_socket(in_memos("2001-01-08.md"));
}

// Points every folder of a settings value at the memo folder, so that no
// call reaches a folder of the machine; everything else stays as sent.
void confine(json& settings)
{
    auto folder_list = [](json& list) {
        if (list.is_array())
            for (json& entry : list)
                if (entry.is_string())
                    entry = g_place.memos;
    };
    if (settings.is_object()) {
        if (auto it = settings.find("save_path"); it != settings.end() && it->is_string())
            *it = g_place.memos;
        if (auto it = settings.find("save_paths"); it != settings.end())
            folder_list(*it);
    } else if (settings.is_array()) {
        if (!settings.empty() && settings[0].is_string())
            settings[0] = g_place.memos;
        if (settings.size() > 1)
            folder_list(settings[1]);
    }
}

bool is_memo_pair(const json& value)
{
    return value.is_array() && value.size() == 2 && value[0].is_string() && value[1].is_string();
}

void check_shape(std::string_view name, const json& value, const std::string& text)
{
    bool fits = false;
    if (name == "load_file")
        fits = value.is_string();
    else if (name == "save_memo" || name == "save_settings")
        fits = value.is_null();
    else if (name == "list_files") {
        fits = value.is_array();
        for (const json& entry : value)
            fits = fits && entry.is_string();
    } else if (name == "get_settings")
        fits = value.is_object();
    else
        fits = is_memo_pair(value);
    MIRVANE_FUZZ_CHECK(fits, std::string(name) + " answered " + text);
}

std::string made_folder(const std::string& path)
{
    must(::mkdir(path.c_str(), 0755) == 0, path);
    char* real = ::realpath(path.c_str(), nullptr);
    std::string text = real;
    ::free(real);
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // A memory file system where there is one: every save flushes. The run
    // script names a folder of its own, which it removes after a crash too.
    const char* base = ::getenv("MIRVANE_FUZZ_DIR");
    if (!base)
        base = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    std::string pattern = std::string(base) + "/mirvane-fuzz-XXXXXX";
    must(::mkdtemp(pattern.data()) != nullptr, pattern);
    char* root = ::realpath(pattern.c_str(), nullptr);
    g_place.root = root;
    ::free(root);
    g_place.memos = g_place.root + "/memos";
    g_place.config = g_place.root + "/config";
    g_place.outside = made_folder(g_place.root + "/outside");
    ::setenv("XDG_CONFIG_HOME", g_place.config.c_str(), 1);
    ::setenv("HOME", (g_place.root + "/home").c_str(), 1);
    std::atexit([] { remove_tree(g_place.root); });
    fuzz::allow_changes_under({g_place.memos, g_place.config});
    static FixedToday today(kToday);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view input = fuzz::text_of(data, size);
    reset_folders();
    for (std::size_t n = 0; n < kMaxCalls && !input.empty(); ++n) {
        std::string name(fuzz::take_line(input));
        std::string_view arguments = fuzz::take_line(input);
        json parsed = json::parse(arguments, nullptr, false);
        Payload payload = Bytes(arguments.begin(), arguments.end());
        if (!parsed.is_discarded()) {
            if (parsed.is_object())
                if (auto it = parsed.find("settings"); it != parsed.end())
                    confine(*it);
            payload = std::move(parsed);
        }

        auto answers = std::make_shared<fuzz::Answers>();
        bool known;
        {
            fuzz::WriteWatch watch;
            known = dispatch_command(CommandCall{name, std::move(payload), AppHandle{"com.mirvane.app"},
                                                 fuzz::recorder(answers)});
        }
        MIRVANE_FUZZ_CHECK(answers->count == (known ? 1 : 0), name);
        if (!known)
            continue;
        json answer = fuzz::must_parse(answers->json_text());
        if (answers->resolved)
            check_shape(name, answer, answers->json_text());
        else
            MIRVANE_FUZZ_CHECK(answer.is_string(), answers->json_text());
    }
    check_outside_files();
    return 0;
}
