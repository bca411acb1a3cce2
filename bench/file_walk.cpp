// The file directory's folder walk over a tree of 100,000 files in 4,000 folders, beside GNU
// find listing the same files in the same program (through a pipe, as a person would run it).
// WalkVersusFind runs both in every iteration and reports walk time over find time as "ratio".

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "navigation/file_directory.h"

namespace {

namespace fs = std::filesystem;

constexpr int kTopFolders = 40;
constexpr int kFoldersEach = 99;  // 40 + 40 * 99 = 4,000 folders
constexpr int kFilesPerFolder = 25;
constexpr int kFiles = (kTopFolders + kTopFolders * kFoldersEach) * kFilesPerFolder;

void MakeFiles(const fs::path& folder) {
    fs::create_directories(folder);
    for (int f = 0; f < kFilesPerFolder; ++f) {
        const std::string name = "document_" + std::to_string(f) + ".txt";
        ::close(::open((folder / name).c_str(), O_CREAT | O_WRONLY, 0644));
    }
}

// Made once per run in the temporary folder and removed at the end.
class Tree {
  public:
    Tree()
        : root_(fs::temp_directory_path() / ("zestra-bench-tree-" + std::to_string(::getpid()))) {
        fs::remove_all(root_);
        for (int t = 0; t < kTopFolders; ++t) {
            const fs::path top = root_ / ("department " + std::to_string(t));
            MakeFiles(top);
            for (int s = 0; s < kFoldersEach; ++s)
                MakeFiles(top / ("project_" + std::to_string(s)));
        }
    }
    ~Tree() { fs::remove_all(root_); }
    std::string Root() const { return root_.string(); }

  private:
    fs::path root_;
};

const Tree& TheTree() {
    static const Tree tree;
    return tree;
}

size_t Walk() {
    navigation::FileList files;
    navigation::CollectFiles(files, "*", TheTree().Root());
    return files.Count();
}

// The lines find prints for the files of the tree.
size_t Find() {
    const std::string command = "find '" + TheTree().Root() + "' -type f";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return 0;
    static char buffer[1 << 16];
    size_t lines = 0;
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        for (size_t i = 0; i < n; ++i) lines += buffer[i] == '\n';
    ::pclose(pipe);
    return lines;
}

void CheckCount(benchmark::State& state, size_t found) {
    if (found != size_t(kFiles)) state.SkipWithError("the listing missed files");
}

void CollectFilesOfTheTree(benchmark::State& state) {
    TheTree();
    for (auto _ : state) CheckCount(state, Walk());
    state.SetItemsProcessed(state.iterations() * kFiles);
}
BENCHMARK(CollectFilesOfTheTree)->Unit(benchmark::kMillisecond);

void GnuFindOfTheTree(benchmark::State& state) {
    TheTree();
    for (auto _ : state) CheckCount(state, Find());
    state.SetItemsProcessed(state.iterations() * kFiles);
}
BENCHMARK(GnuFindOfTheTree)->Unit(benchmark::kMillisecond);

void WalkVersusFind(benchmark::State& state) {
    TheTree();
    using Clock = std::chrono::steady_clock;
    Clock::duration walk{}, find{};
    for (auto _ : state) {
        auto t0 = Clock::now();
        CheckCount(state, Walk());
        auto t1 = Clock::now();
        CheckCount(state, Find());
        auto t2 = Clock::now();
        walk += t1 - t0;
        find += t2 - t1;
    }
    state.counters["ratio"] =
        std::chrono::duration<double>(walk).count() / std::chrono::duration<double>(find).count();
}
BENCHMARK(WalkVersusFind)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
