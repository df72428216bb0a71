#include <signal.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>

#include <gtest/gtest.h>

#include "core/storage/DataStorage.h"
#include "core/storage/FileStoragePersistence.h"
#include "core/storage/Snapshot.h"
#include "core/storage/StorageTestSupport.h"
#include "platform/json/Json.h"

namespace Kestrel {
namespace {

using namespace Testing;
namespace fs = std::filesystem;

// A chunk whose text is fully determined by its key and generation.
class GenerationChunk final : public DataChunk {
public:
    GenerationChunk() = default;
    GenerationChunk(std::string chunkKey, int chunkGeneration)
        : key(std::move(chunkKey)),
          generation(chunkGeneration),
          payload(4000, static_cast<char>('a' + generation % 26)) {}
    std::string ContractKey() const override { return key; }
    void WriteJson(Json::Writer& writer) const override {
        writer("key", key);
        writer("generation", generation);
        writer("payload", payload);
    }
    void ReadJson(const Json::Reader& reader) override {
        reader("key", key);
        reader("generation", generation);
        reader("payload", payload);
    }

    std::string key;
    int generation = 0;
    std::string payload;
};

std::vector<std::string> ChunkKeys() {
    std::vector<std::string> keys;
    for (int i = 0; i < 6; ++i) {
        keys.push_back("c" + std::to_string(i));
        keys.push_back("stages/s" + std::to_string(i));
    }
    return keys;
}

std::string TextOf(const std::string& key, int generation) {
    std::string text;
    Json::Writer writer(text, Json::StorageSettings);
    writer.Object(GenerationChunk(key, generation));
    return text;
}

std::unique_ptr<DataStorage> OpenStorage(const fs::path& folder) {
    return std::make_unique<DataStorage>(std::make_shared<FileStoragePersistence>(folder, "json"),
                                         std::make_shared<Json::JsonSettings>(Json::StorageSettings));
}

// One round of what the game does: a save pass, then a snapshot apply. Afterwards (and, when cut
// short, at any point) the save holds a marker m from the last completed apply and every chunk at
// generation m (that apply) or m + 1 (the save pass after it).
void RunRound(DataStorage& storage, int& generation) {
    for (const auto& key : ChunkKeys()) {
        storage.CacheChunk(std::make_shared<GenerationChunk>(key, generation + 1));
    }
    storage.SaveAll();
    auto snapshot = Snapshot::Create(Json::StorageSettings);
    auto stages = Json::OrderedJson::object();
    stages["isDirectory"] = true;
    for (const auto& key : ChunkKeys()) {
        GenerationChunk chunk(key, generation + 2);
        if (key.starts_with("stages/")) {
            stages[key.substr(7)] = Json::ToJson(chunk, Json::StorageSettings);
        } else {
            snapshot->SetValue(key, chunk);
        }
    }
    snapshot->Set("stages", stages);
    snapshot->SetValue("marker", GenerationChunk("marker", generation + 2));
    storage.ApplySnapshot(*snapshot);
    generation += 2;
}

// Runs rounds until a real-time timer ends the process abruptly, as a kill would.
[[noreturn]] void RunUntilKilled(const fs::path& folder, std::chrono::microseconds lifetime) {
    ::signal(SIGALRM, SIG_DFL);
    itimerval timer{};
    timer.it_value.tv_sec = static_cast<time_t>(lifetime.count() / 1000000);
    timer.it_value.tv_usec = static_cast<suseconds_t>(lifetime.count() % 1000000 + 1);
    ::setitimer(ITIMER_REAL, &timer, nullptr);
    auto storage = OpenStorage(folder);
    int generation = storage->LoadChunk<GenerationChunk>("marker")->generation;
    for (int round = 0; round < 1000; ++round) {
        RunRound(*storage, generation);
    }
    _exit(0);
}

TEST(CrashTest, AKilledSaveOrApplyLeavesEveryChunkOldOrNew) {
    TempFolder temp;
    const fs::path folder = temp.Path() / "Storage";
    {
        auto storage = OpenStorage(folder);
        storage->CacheChunk(std::make_shared<GenerationChunk>("marker", 0));
        for (const auto& key : ChunkKeys()) {
            storage->CacheChunk(std::make_shared<GenerationChunk>(key, 0));
        }
        storage->SaveAll();
    }
    // Cut points spread over a few rounds: inside save passes, applies and the swaps between.
    const auto started = std::chrono::steady_clock::now();
    {
        auto storage = OpenStorage(folder);
        int generation = 0;
        RunRound(*storage, generation);
    }
    const auto round =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);
    std::mt19937 random(20240501);
    std::uniform_int_distribution<std::int64_t> lifetime(0, 5 * round.count() / 2);
    int lastMarker = 0;
    for (int run = 0; run < 30; ++run) {
        const std::chrono::microseconds cutAfter(lifetime(random));
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            RunUntilKilled(folder, cutAfter);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child ran to its end";

        auto storage = OpenStorage(folder);  // clears what an interrupted apply left beside the folder
        const int marker = storage->LoadChunk<GenerationChunk>("marker")->generation;
        ASSERT_GE(marker, lastMarker);
        lastMarker = marker;
        for (const auto& key : ChunkKeys()) {
            const std::string text = ReadFile(folder / (key + ".json"));
            ASSERT_TRUE(text == TextOf(key, marker) || text == TextOf(key, marker + 1))
                << "run " << run << ", chunk " << key << ", marker " << marker << ": " << text.substr(0, 60);
            ASSERT_NO_THROW(storage->LoadChunk<GenerationChunk>(key));
        }
        for (const auto& entry : fs::directory_iterator(temp.Path())) {
            ASSERT_EQ(entry.path().filename(), "Storage");
        }
    }
    EXPECT_GT(lastMarker, 2);  // the children got as far as finishing applies
}

}  // namespace
}  // namespace Kestrel
