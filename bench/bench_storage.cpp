// links: cobbleton_app
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "SaveFixture.h"
#include "buildings/records/TransformerBuildingState.h"
#include "buildings/records/TransformerItemPriceConditionState.h"
#include "buildings/records/TransformerLevelConditionState.h"
#include "content/records/ChestState.h"
#include "core/storage/DataStorage.h"
#include "core/storage/FileStoragePersistence.h"
#include "core/storage/FileUtility.h"
#include "items/records/CarryItemState.h"
#include "platform/json/Json.h"
#include "stages/records/ExplorationStageState.h"
#include "stages/records/StageStateChunk.h"
#include "stages/records/TilesBuildingConditionState.h"

using namespace Cobbleton;
namespace fs = std::filesystem;

namespace {

using BenchSave::ChunkCount;
using BenchSave::Fixture;

// Call it after the timed loop, when state.iterations() is final. SetBytesProcessed wants the
// bytes of the whole run, so the fixture's total is multiplied by the iterations. Every benchmark
// here reports against that one total, not against the text it produced, so their rates can be
// compared directly. MB is decimal: 25,000,000 bytes show as 25.
void Report(benchmark::State& state) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Fixture().totalBytes));
    state.counters["MB"] = static_cast<double>(Fixture().totalBytes) / 1e6;
}

// Text only: our writer over the records, against the library's dump of the same documents.
void BM_WriteChunkTexts(benchmark::State& state) {
    auto& fixture = Fixture();
    // Loaded ahead of the loop, so that the time holds the writing alone; the vector keeps the
    // records alive until the run ends.
    std::vector<std::shared_ptr<Stages::StageStateChunk>> chunks;
    for (int i = 0; i < ChunkCount; ++i) {
        chunks.push_back(
            fixture.storage->LoadChunk<Stages::StageStateChunk>("stages/LOC_" + std::to_string(i)));
    }
    std::string text;
    for (auto _ : state) {
        for (const auto& chunk : chunks) {
            // Clearing keeps the string's capacity, so once the longest chunk has been written the
            // buffer stops growing.
            text.clear();
            Kestrel::Json::Writer writer(text, Kestrel::Json::StorageSettings);
            writer.Object(*chunk);
            // Without this use of the result the compiler could treat the text as dead and drop
            // work that is being timed.
            benchmark::DoNotOptimize(text.data());
        }
    }
    Report(state);
}
BENCHMARK(BM_WriteChunkTexts)->Unit(benchmark::kMillisecond);

void BM_BaselineDumpTexts(benchmark::State& state) {
    auto& fixture = Fixture();
    for (auto _ : state) {
        for (const auto& document : fixture.documents) {
            // A new string per document, indented by two spaces: unlike the reused buffer above,
            // its allocations are part of the time.
            std::string text = document.dump(2);
            benchmark::DoNotOptimize(text.data());
        }
    }
    Report(state);
}
BENCHMARK(BM_BaselineDumpTexts)->Unit(benchmark::kMillisecond);

// The floor of any durable save of these texts: plain writes of ready texts, one fsync per file and
// one folder sync, no temporary files and no renames.
void PlainWrites(const fs::path& folder, const std::vector<std::string>& texts) {
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const std::string name = (folder / ("LOC_" + std::to_string(i) + ".json")).string();
        // Truncation lets each pass reuse the same names, so from the second iteration on existing
        // files are rewritten rather than created.
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        // The conditions run left to right and stop at the first failure, which keeps the fsync
        // ahead of the close. A short write counts as a failure too. Aborting means that no ratio
        // is ever computed from a partial reference.
        if (fd < 0 || ::write(fd, texts[i].data(), texts[i].size()) != static_cast<ssize_t>(texts[i].size()) ||
            ::fsync(fd) != 0 || ::close(fd) != 0) {
            std::abort();
        }
    }
    // Syncing a file does not cover its entry in the folder, so the folder is synced as well,
    // once, after the last file.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0 || ::fsync(dir) != 0 || ::close(dir) != 0) {
        std::abort();
    }
}

// The whole save pass: texts and files (each replaced atomically and synced). Each iteration also
// times the plain-write reference (outside the measured time), so the ratio compares runs made
// under the same load of the machine.
void BM_SaveAll(benchmark::State& state) {
    auto& fixture = Fixture();
    const fs::path folder = fixture.root / "reference";
    fs::create_directories(folder);
    // The reference texts are dumped before the loop, so the reference time holds file work only
    // and no serialisation.
    std::vector<std::string> texts;
    for (const auto& document : fixture.documents) {
        texts.push_back(document.dump(2));
    }
    std::vector<double> ratios;
    std::vector<double> references;
    for (auto _ : state) {
        // The pause hides the reference from the reported time. Both spans are also taken by hand
        // with steady_clock, because the ratio needs the two times of each single iteration.
        state.PauseTiming();
        auto start = std::chrono::steady_clock::now();
        PlainWrites(folder, texts);
        const double reference = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.ResumeTiming();
        // The start is taken anew after resuming; otherwise the save would include the reference
        // pass.
        start = std::chrono::steady_clock::now();
        fixture.storage->SaveAll();
        const double save = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        references.push_back(reference);
        // Above 1 the save is slower than the plain writes: 30 ms against 20 ms gives 1.5.
        ratios.push_back(save / reference);
    }
    Report(state);
    // Medians: on a shared disk single syncs can take a hundred times longer than usual.
    const auto median = [](std::vector<double> values) {
        // The vector came in by value, so sorting leaves the caller's order alone.
        std::sort(values.begin(), values.end());
        // Nine values give index 4, the fifth smallest. An even count would give the upper of the
        // two middle values, and an empty list gives 0 instead of an access past the end.
        return values.empty() ? 0.0 : values[values.size() / 2];
    };
    state.counters["plain_ms"] = median(references) * 1e3;
    // This is the median of the paired ratios, not the ratio of two medians, so each save is still
    // judged against the writes made right before it.
    state.counters["ratio_to_plain"] = median(ratios);
}
// Real time, because a save spends much of its time waiting for the disk, which CPU time leaves
// out. The count is fixed and odd, so the median is one measured value.
BENCHMARK(BM_SaveAll)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(9);

void BM_BaselineDumpAndWrite(benchmark::State& state) {
    auto& fixture = Fixture();
    const fs::path folder = fixture.root / "baseline";
    fs::create_directories(folder);
    for (auto _ : state) {
        for (std::size_t i = 0; i < fixture.documents.size(); ++i) {
            // The temporary stream is flushed and closed at the end of the statement, but nothing
            // is synced: the data may still be in the system's cache when the timer stops.
            std::ofstream(folder / (std::to_string(i) + ".json"), std::ios::binary)
                << fixture.documents[i].dump(2);
        }
    }
    Report(state);
}
BENCHMARK(BM_BaselineDumpAndWrite)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BaselineDumpAndWriteSynced(benchmark::State& state) {
    auto& fixture = Fixture();
    const fs::path folder = fixture.root / "baseline-synced";
    fs::create_directories(folder);
    for (auto _ : state) {
        for (std::size_t i = 0; i < fixture.documents.size(); ++i) {
            Kestrel::FileUtility::WriteAtomically(folder / (std::to_string(i) + ".json"),
                                                  fixture.documents[i].dump(2));
        }
        // One folder sync after all the files, inside the timed loop, as in PlainWrites.
        Kestrel::FileUtility::SyncDirectory(folder);
    }
    Report(state);
}
BENCHMARK(BM_BaselineDumpAndWriteSynced)->Unit(benchmark::kMillisecond)->UseRealTime();

// The upload body: every chunk file read back, parsed and written as one compact document.
void BM_TakeSnapshotJson(benchmark::State& state) {
    auto& fixture = Fixture();
    for (auto _ : state) {
        std::string snapshot = fixture.storage->TakeSnapshotJson(false, false);
        benchmark::DoNotOptimize(snapshot.data());
    }
    Report(state);
}
BENCHMARK(BM_TakeSnapshotJson)->Unit(benchmark::kMillisecond)->UseRealTime();

// The library's counterpart to BM_TakeSnapshotJson: read each stage file, parse it, gather the
// documents under their chunk names and dump the whole without indentation.
void BM_BaselineReadParseDump(benchmark::State& state) {
    auto& fixture = Fixture();
    const fs::path folder = fixture.root / "Storage" / "stages";
    for (auto _ : state) {
        nlohmann::json stages = nlohmann::json::object();
        stages["isDirectory"] = true;
        for (int i = 0; i < ChunkCount; ++i) {
            const std::string name = "LOC_" + std::to_string(i);
            std::ifstream stream(folder / (name + ".json"), std::ios::binary);
            std::string text((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
            // An empty text is not valid JSON and makes the parse throw. A file that can't be
            // opened reads as empty, so the benchmark fails rather than timing fewer documents.
            stages[name] = nlohmann::json::parse(text);
        }
        nlohmann::json snapshot = nlohmann::json::object();
        // Moved, since a copy would duplicate every parsed document within the timed loop.
        snapshot["stages"] = std::move(stages);
        std::string body = snapshot.dump();
        benchmark::DoNotOptimize(body.data());
    }
    Report(state);
}
BENCHMARK(BM_BaselineReadParseDump)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
