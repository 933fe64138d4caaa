// Preferences store: writes, reads and opening at 1,000, 10,000 and 100,000 keys, next to
// bare baselines (std::unordered_map, MemoryPrefs) in the same binary.
//
// The "per_item" counter is the time per key in seconds with an SI prefix (25u = 25 us,
// 20n = 20 ns); items_per_second is its inverse. A SqlitePrefs write is a real autocommit
// upsert into a WAL file (about 25 us), so the 100,000-write case runs one iteration.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/prefs/MemoryPrefs.h"
#include "platform/prefs/SqlitePrefs.h"

namespace {

namespace fs = std::filesystem;

// Builds the keys for a size once and returns a reference that stays valid until the program
// exits, because adding another size to a std::map does not move existing entries. The trailing
// index makes each key unique: i = 4 gives "levels_2_4".
const std::vector<std::string>& keys(std::size_t n) {
  static std::map<std::size_t, std::vector<std::string>> cache;
  auto& v = cache[n];
  if (v.empty()) {
    v.reserve(n);
    for (std::size_t i = 0; i < n; ++i) v.push_back("levels_" + std::to_string(i % 3 + 1) + "_" + std::to_string(i));
  }
  return v;
}

// The same keys in a shuffled order, so reads do not walk the table in insertion order.
std::vector<std::string_view> shuffled(std::size_t n) {
  // The views point into the cached strings, so this must stay a reference; views into a local
  // copy would dangle on return. The fixed seed gives the same order on each call for a given n.
  const auto& k = keys(n);
  std::vector<std::string_view> v(k.begin(), k.end());
  std::shuffle(v.begin(), v.end(), std::mt19937(42));
  return v;
}

// Owns one temporary directory for its lifetime. The process id separates concurrent runs and the
// counter separates instances within a run.
class BenchDir {
 public:
  BenchDir() {
    static int counter = 0;
    path_ = fs::temp_directory_path() /
            ("hg-bench-prefs-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::create_directories(path_);
  }
  ~BenchDir() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  // A copy would delete the directory while the other object still used it.
  BenchDir(const BenchDir&) = delete;
  BenchDir& operator=(const BenchDir&) = delete;
  fs::path file() const { return path_ / "prefs.db"; }

 private:
  fs::path path_;
};

// Call this after the timing loop, since it reads the final iteration count. n is the number of
// keys handled in one iteration.
void perItem(benchmark::State& state, std::size_t n) {
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(n));
  // The rate flag multiplies n by the iterations and divides by the elapsed time, and kInvert
  // turns that into seconds per key. With n = 1000, 10 iterations in 0.25 s are 40,000 keys per
  // second, shown as 25u.
  state.counters["per_item"] = benchmark::Counter(
      static_cast<double>(n),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// A store holding n keys, built once per size and shared by the read and open cases.
const BenchDir& filledStore(std::size_t n) {
  // Being static, the directories outlive every benchmark that uses them and are removed at
  // program exit.
  static std::map<std::size_t, std::unique_ptr<BenchDir>> stores;
  auto& dir = stores[n];
  if (!dir) {
    dir = std::make_unique<BenchDir>();
    // This object is destroyed at the end of the block, so the filling store is gone before a
    // caller opens the same file.
    platform::SqlitePrefs prefs(dir->file());
    const auto& k = keys(n);
    for (std::size_t i = 0; i < n; ++i) prefs.setInt(k[i], static_cast<std::int32_t>(i));
  }
  return *dir;
}

// --- SqlitePrefs ----------------------------------------------------------------------

void BM_SqlitePrefs_Write(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  const auto& k = keys(n);
  for (auto _ : state) {
    // Every iteration gets an empty store, so each timed setInt adds a new key instead of updating
    // an old one.
    state.PauseTiming();
    auto dir = std::make_unique<BenchDir>();
    auto prefs = std::make_unique<platform::SqlitePrefs>(dir->file());
    state.ResumeTiming();
    for (std::size_t i = 0; i < n; ++i) prefs->setInt(k[i], static_cast<std::int32_t>(i));
    state.PauseTiming();
    // The store has to go before its directory, or the files would be deleted while still open.
    prefs.reset();  // closing checkpoints the WAL: not part of the writes
    dir.reset();
    state.ResumeTiming();
  }
  perItem(state, n);
}
// Wall time is used because CPU time would leave out waiting for the disk.
BENCHMARK(BM_SqlitePrefs_Write)->Arg(1000)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SqlitePrefs_Write)->Arg(10000)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SqlitePrefs_Write)->Arg(100000)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_SqlitePrefs_Read(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  // The first use of a size fills the store here, before timing starts; at about 25 us a write,
  // 100,000 keys take some 2.5 s.
  platform::SqlitePrefs prefs(filledStore(n).file());
  const auto order = shuffled(n);
  for (auto _ : state) {
    for (std::string_view key : order) benchmark::DoNotOptimize(prefs.getInt(key));
  }
  perItem(state, n);
}
BENCHMARK(BM_SqlitePrefs_Read)->Arg(1000)->Arg(10000)->Arg(100000);

// Opening: integrity check and loading every row into the in-memory copy.
void BM_SqlitePrefs_Open(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  const fs::path file = filledStore(n).file();
  for (auto _ : state) {
    // The store is also destroyed within the iteration, so the figure covers closing as well as
    // opening.
    platform::SqlitePrefs prefs(file);
    benchmark::DoNotOptimize(prefs.size());
  }
  perItem(state, n);
}
BENCHMARK(BM_SqlitePrefs_Open)->Arg(1000)->Arg(10000)->Arg(100000)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_SqlitePrefs_FlushWithNothingToDo(benchmark::State& state) {
  BenchDir dir;
  platform::SqlitePrefs prefs(dir.file());
  prefs.setInt("Cash", 1);
  // Flushes the one write beforehand, leaving the timed calls with nothing new to store.
  prefs.flush();
  for (auto _ : state) prefs.flush();
}
BENCHMARK(BM_SqlitePrefs_FlushWithNothingToDo);

// --- Baselines ------------------------------------------------------------------------

void BM_UnorderedMap_Write(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  const auto& k = keys(n);
  for (auto _ : state) {
    // The map starts empty without a reserve, so rehashing, node allocation and destruction all
    // count towards the time.
    std::unordered_map<std::string, std::int32_t> map;
    for (std::size_t i = 0; i < n; ++i) map[k[i]] = static_cast<std::int32_t>(i);
    benchmark::DoNotOptimize(map.size());
  }
  perItem(state, n);
}
BENCHMARK(BM_UnorderedMap_Write)->Arg(1000)->Arg(10000)->Arg(100000);

void BM_UnorderedMap_Read(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  const auto& k = keys(n);
  std::unordered_map<std::string, std::int32_t> map;
  for (std::size_t i = 0; i < n; ++i) map[k[i]] = static_cast<std::int32_t>(i);
  // Real strings are used because find on this map takes a std::string, and converting a view
  // would add a copy to each lookup. The same seed and length give the same order as shuffled.
  std::vector<std::string> order(k.begin(), k.end());
  std::shuffle(order.begin(), order.end(), std::mt19937(42));
  for (auto _ : state) {
    for (const std::string& key : order) {
      auto it = map.find(key);
      if (it != map.end()) benchmark::DoNotOptimize(it->second);
    }
  }
  perItem(state, n);
}
BENCHMARK(BM_UnorderedMap_Read)->Arg(1000)->Arg(10000)->Arg(100000);

void BM_MemoryPrefs_Write(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  const auto& k = keys(n);
  for (auto _ : state) {
    platform::MemoryPrefs prefs;
    for (std::size_t i = 0; i < n; ++i) prefs.setInt(k[i], static_cast<std::int32_t>(i));
    benchmark::DoNotOptimize(prefs.size());
  }
  perItem(state, n);
}
BENCHMARK(BM_MemoryPrefs_Write)->Arg(1000)->Arg(10000)->Arg(100000);

void BM_MemoryPrefs_Read(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  const auto& k = keys(n);
  platform::MemoryPrefs prefs;
  for (std::size_t i = 0; i < n; ++i) prefs.setInt(k[i], static_cast<std::int32_t>(i));
  // The same order as in the SqlitePrefs read case, so the two differ only in the store.
  const auto order = shuffled(n);
  for (auto _ : state) {
    for (std::string_view key : order) benchmark::DoNotOptimize(prefs.getInt(key));
  }
  perItem(state, n);
}
BENCHMARK(BM_MemoryPrefs_Read)->Arg(1000)->Arg(10000)->Arg(100000);

}  // namespace
