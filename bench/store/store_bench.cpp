// Speed of the memo store's commands over real folders, beside a bare
// readdir loop over the same folder as the floor the listing is held to.
// Folders are made once per size under $MIRVANE_BENCH_DIR (default: the
// system's temporary folder) and removed at the end.

#include <benchmark/benchmark.h>
#include <dirent.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>

#include "memo_files.h"
#include "memo_listing.h"
#include "memo_lookup.h"
#include "today.h"

namespace {

namespace fs = std::filesystem;
using namespace mirvane;

void remove_bench_root();

const fs::path& bench_root()
{
    // Never destroyed: the removal at exit still needs it.
    static const fs::path* root = [] {
        const char* base = std::getenv("MIRVANE_BENCH_DIR");
        auto* path = new fs::path(fs::path(base ? base : fs::temp_directory_path().string()) /
                                  ("mirvane-bench-" + std::to_string(::getpid())));
        fs::create_directories(*path);
        std::atexit(remove_bench_root);
        return path;
    }();
    return *root;
}

void remove_bench_root()
{
    std::error_code ignored;
    fs::remove_all(bench_root(), ignored);
}

// Civil date of a day count (days since 1970-01-01).
std::string date_text(long days)
{
    days += 719468;
    long era = (days >= 0 ? days : days - 146096) / 146097;
    long doe = days - era * 146097;
    long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    long year = yoe + era * 400;
    long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    long mp = (5 * doy + 2) / 153;
    long day = doy - (153 * mp + 2) / 5 + 1;
    long month = mp < 10 ? mp + 3 : mp - 9;
    if (month <= 2)
        ++year;
    char text[16];
    std::snprintf(text, sizeof text, "%04ld-%02ld-%02ld", year, month, day);
    return text;
}

constexpr const char* kBenchToday = "2024-05-01";
constexpr long kTodayDays = 19844;  // 2024-05-01

// n memo files, one per day before today, a third titled and a fifth ".md",
// plus a few files that are not memos. Today's memo is absent, so both
// lookups walk the whole folder.
const std::string& memo_folder(long n)
{
    static std::map<long, std::string> folders;
    auto found = folders.find(n);
    if (found != folders.end())
        return found->second;
    fs::path folder = bench_root() / ("memos-" + std::to_string(n));
    fs::create_directories(folder);
    for (long i = 1; i <= n; ++i) {
        std::string name = date_text(kTodayDays - i);
        if (i % 3 == 0)
            name += "_Plan";
        name += i % 5 == 0 ? ".md" : ".txt";
        std::ofstream(folder / name) << "memo " << i << '\n';
    }
    fs::create_directory(folder / "attachments");
    std::ofstream(folder / "notes.json") << "{}";
    return folders.emplace(n, folder.string()).first->second;
}

AppSettings settings_for(const std::string& folder)
{
    AppSettings settings = default_settings();
    settings.save_paths = {folder};
    return settings;
}

void BM_readdir_baseline(benchmark::State& state)
{
    const std::string& folder = memo_folder(state.range(0));
    for (auto _ : state) {
        DIR* dir = opendir(folder.c_str());
        long files = 0;
        while (const dirent* entry = readdir(dir))
            files += entry->d_type == DT_REG;
        closedir(dir);
        benchmark::DoNotOptimize(files);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_list_files(benchmark::State& state)
{
    AppSettings settings = settings_for(memo_folder(state.range(0)));
    for (auto _ : state) {
        auto names = list_files(settings);
        benchmark::DoNotOptimize(names.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_get_latest_previous_memo(benchmark::State& state)
{
    AppSettings settings = settings_for(memo_folder(state.range(0)));
    FixedToday fixed(kBenchToday);
    for (auto _ : state) {
        auto memo = get_latest_previous_memo(settings);
        if (!memo.ok() || memo.value().content.empty())
            state.SkipWithError("no memo found");
        benchmark::DoNotOptimize(memo);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_get_todays_memo(benchmark::State& state)
{
    AppSettings settings = settings_for(memo_folder(state.range(0)));
    FixedToday fixed(kBenchToday);
    for (auto _ : state) {
        auto memo = get_todays_memo(settings);
        benchmark::DoNotOptimize(memo);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

std::string memo_text(std::size_t size)
{
    std::string text;
    text.reserve(size);
    const std::string line = "今日のメモ: a line of memo text with some words.\n";
    while (text.size() + line.size() <= size)
        text += line;
    text.append(size - text.size(), 'x');
    return text;
}

void BM_save_memo(benchmark::State& state)
{
    fs::path folder = bench_root() / "save";
    fs::create_directories(folder);
    AppSettings settings = settings_for(folder.string());
    std::string text = memo_text(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        auto saved = save_memo("Plan", text, std::string(kBenchToday), settings);
        if (!saved.ok())
            state.SkipWithError(saved.error_text().c_str());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void BM_load_file(benchmark::State& state)
{
    fs::path folder = bench_root() / "load";
    fs::create_directories(folder);
    AppSettings settings = settings_for(folder.string());
    std::string text = memo_text(static_cast<std::size_t>(state.range(0)));
    std::ofstream(folder / "2024-05-01_Plan.txt", std::ios::binary) << text;
    for (auto _ : state) {
        auto loaded = load_file("2024-05-01_Plan.txt", settings);
        if (!loaded.ok() || loaded.value().size() != text.size())
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(loaded);
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

// Each folder size is measured for the floor and for each command in turn,
// so that the figures of one size come from the same minute of the machine.
void folder_sizes(benchmark::internal::Benchmark* b)
{
    b->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_readdir_baseline)->Apply(folder_sizes);
BENCHMARK(BM_list_files)->Apply(folder_sizes);
BENCHMARK(BM_get_latest_previous_memo)->Apply(folder_sizes);
BENCHMARK(BM_get_todays_memo)->Apply(folder_sizes);
BENCHMARK(BM_save_memo)->Arg(1 << 10)->Arg(100 << 10)->Arg(1 << 20)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_load_file)->Arg(1 << 10)->Arg(100 << 10)->Arg(1 << 20)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
