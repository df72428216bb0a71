// links: cobbleton_platform_base
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/base/OrderedDictionary.h"

namespace {

// Even, so erasing every other key removes exactly half, 5,000.
constexpr int EntryCount = 10'000;

// The keys are built once, on the first call, and shared by both contenders, which therefore see
// the same strings in the same order. Index 3 gives "item_23757"; the largest product, 79,182,081,
// still fits an int.
const std::vector<std::string>& Keys() {
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> k;
        for (int i = 0; i < EntryCount; ++i) {
            k.push_back("item_" + std::to_string(i * 7919));
        }
        return k;
    }();
    return keys;
}

// What the dictionary is measured against: a hash map for lookups and a list of keys for the order,
// with erased keys left as holes.
struct MapWithKeyList {
    // Maps a key to its value and to the index of its slot in order.
    std::unordered_map<std::string, std::pair<int, std::size_t>> map;
    std::vector<std::optional<std::string>> order;

    // The slot stored is order.size() before the append, which is where the key then lands. A key
    // already present changes neither container and keeps its old value.
    void Insert(const std::string& key, int value) {
        if (map.try_emplace(key, value, order.size()).second) {
            order.emplace_back(key);
        }
    }
    // Emptying the slot instead of removing it keeps the other stored indices valid. Holes are
    // never reused: after erasing and reinserting 5,000 of 10,000 keys, order has 15,000 slots. An
    // unknown key is ignored.
    void Erase(const std::string& key) {
        const auto at = map.find(key);
        if (at != map.end()) {
            order[at->second.second].reset();
            map.erase(at);
        }
    }
    // Visits live keys in insertion order, with one hash lookup each. The lookup cannot miss,
    // because Insert and Erase keep both containers in step.
    long Sum() const {
        long sum = 0;
        for (const auto& key : order) {
            if (key) {
                sum += map.find(*key)->second.first;
            }
        }
        return sum;
    }
};

// Insert every key, iterate, erase every other key, insert them again, iterate.
long RunDictionary() {
    Kestrel::OrderedDictionary<std::string, int> dictionary;
    const auto& keys = Keys();
    for (int i = 0; i < EntryCount; ++i) {
        dictionary.try_emplace(keys[i], i);
    }
    long sum = 0;
    for (const auto& [key, value] : dictionary) {
        sum += value;
    }
    for (int i = 0; i < EntryCount; i += 2) {
        dictionary.erase(keys[i]);
    }
    for (int i = 0; i < EntryCount; i += 2) {
        dictionary.try_emplace(keys[i], i);
    }
    for (const auto& [key, value] : dictionary) {
        sum += value;
    }
    return sum;
}

// Takes the same steps as RunDictionary and returns the same number: each pass sums 0 to 9,999,
// which is 49,995,000, so the result is 99,990,000.
long RunBaseline() {
    MapWithKeyList map;
    const auto& keys = Keys();
    for (int i = 0; i < EntryCount; ++i) {
        map.Insert(keys[i], i);
    }
    long sum = map.Sum();
    for (int i = 0; i < EntryCount; i += 2) {
        map.Erase(keys[i]);
    }
    for (int i = 0; i < EntryCount; i += 2) {
        map.Insert(keys[i], i);
    }
    return sum + map.Sum();
}

void BM_OrderedDictionary(benchmark::State& state) {
    for (auto _ : state) {
        // Consuming the result keeps the compiler from dropping the work.
        benchmark::DoNotOptimize(RunDictionary());
    }
}
BENCHMARK(BM_OrderedDictionary)->Unit(benchmark::kMicrosecond);

void BM_UnorderedMapWithKeyList(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(RunBaseline());
    }
}
BENCHMARK(BM_UnorderedMapWithKeyList)->Unit(benchmark::kMicrosecond);

// Total time of 200 runs, not an average; the ratio in main works because both sides use the same
// count.
template <class F>
double SecondsOf(F run) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 200; ++i) {
        benchmark::DoNotOptimize(run());
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    (void)SecondsOf(RunDictionary);
    // The discarded pass before this one builds the keys, if no benchmark has yet, and warms the
    // allocator, so the first timed side is not penalised.
    const double dictionary = SecondsOf(RunDictionary);
    const double baseline = SecondsOf(RunBaseline);
    std::printf(
        "ordered dictionary / unordered_map + key list (10,000 entries: insert, iterate, erase, "
        "reinsert, iterate): %.2f\n",
        dictionary / baseline);
    return 0;
}
