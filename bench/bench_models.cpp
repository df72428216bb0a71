// links: cobbleton_app_models
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/models/AddressableModelsRepositoryInitializer.h"
#include "app/models/ModelsRepository.h"
#include "core/addressables/AddressableClient.h"
#include "core/assets/DataAssetRegistry.h"
#include "platform/addressables/ContentCatalog.h"
#include "platform/addressables/ContentSystem.h"
#include "platform/bytes/Guid.h"
#include "platform/engine/FrameDriver.h"
#include "platform/json/Reader.h"

using namespace Kestrel;
using namespace Cobbleton::App;
namespace fs = std::filesystem;

namespace {

// Pack writes this many files and both file benchmarks expect them. The ids "item_1999" and
// "ITEM_503" further down are literals, so a smaller count would leave them without a model.
constexpr int ModelCount = 2000;

// A data model of a typical size: a few numbers, a text, a list and a nested record.
struct BenchItemDataModel : BaseDataModel {
    // Has to stay an aggregate: BM_ReadAndParseTheFilesOnly builds it from a braced pair, item
    // first and count second.
    struct Recipe {
        std::string item;
        int count = 0;
        void ReadJson(const Json::Reader& reader) {
            reader("item", item);
            reader("count", count);
        }
    };
    std::string title;
    int price = 0;
    float weight = 0;
    bool stackable = false;
    int maxStack = 1;
    std::vector<std::string> tags;
    std::vector<Recipe> recipe;

    // The keys must match those ModelText writes. The "type" key in the text is not read here, as
    // it names the model's type and is no field of it.
    void ReadJson(const Json::Reader& reader) override {
        reader("title", title);
        reader("price", price);
        reader("weight", weight);
        reader("stackable", stackable);
        reader("maxStack", maxStack);
        reader("tags", tags);
        reader("recipe", recipe);
    }
};

// The index varies the content a little from file to file: 1999 gives price 19990, the tag "tier4"
// (1999 % 5) and 4 nails (1999 % 7). Weight, stackable and maxStack are the same in every file.
std::string ModelText(int index) {
    std::ostringstream text;
    text << "{\n  \"type\": \"BenchItemDataModel\",\n  \"title\": \"Item number " << index
         << "\",\n  \"price\": " << index * 10
         << ",\n  \"weight\": 1.25,\n  \"stackable\": true,\n  \"maxStack\": 99,\n"
         << "  \"tags\": [\"wood\", \"tool\", \"tier" << index % 5 << "\"],\n"
         << "  \"recipe\": [{\"item\": \"plank\", \"count\": 2}, {\"item\": \"nail\", \"count\": "
         << index % 7 << "}]\n}\n";
    return text.str();
}

// A content pack with one local bundle of 2,000 data models under the label "models".
struct Pack {
    // The new Guid gives each process its own folder, so two runs at once do not write or delete
    // each other's files.
    fs::path root = fs::temp_directory_path() / ("cobbleton-bench-models-" + Guid::NewGuid().ToStringN());

    // The order matters: the model files are written first, then RefreshBundles looks at the
    // folder, and the catalog is saved last so that it holds the refreshed bundle data.
    Pack() {
        Content::ContentCatalog catalog;
        catalog.catalogId = "bench";
        catalog.bundles.push_back(Content::CatalogBundle{"models", "models", false, {}, 0, {}, {}});
        for (int i = 0; i < ModelCount; ++i) {
            const std::string name = "ITEM_" + std::to_string(i);
            // Relative to the bundle's folder: entry ITEM_7 has the file "items/ITEM_7.json",
            // which lies on disk under root/models/items.
            const std::string file = "items/" + name + ".json";
            fs::create_directories(root / "models" / "items");
            // The temporary stream closes at the end of the statement, so each file is complete
            // before RefreshBundles runs.
            std::ofstream(root / "models" / file, std::ios::binary) << ModelText(i);
            // The last field is the label that BM_LoadModelsLabel asks for; an entry without it
            // would be missing from the load and fail the count check.
            catalog.entries.push_back(Content::CatalogEntry{name, "Data", "models", file, {"models"}});
        }
        catalog.RefreshBundles(root);
        std::ofstream(root / "catalog.json", std::ios::binary) << catalog.ToJson();
    }
    ~Pack() {
        std::error_code error;
        // The overload with an error code reports a failed delete without throwing, since an
        // exception leaving a destructor would end the program.
        fs::remove_all(root, error);
    }
};

Pack& SharedPack() {
    // Built at the first call and kept until the program exits. Both benchmarks call this before
    // their timed loop, so writing the 2,000 files is never measured.
    static Pack pack;
    return pack;
}

// From a cold content system to a filled repository: the catalog read, the label's locations, every
// file read and built through the registry, the models sorted and stored.
void BM_LoadModelsLabel(benchmark::State& state) {
    Pack& pack = SharedPack();
    // The registry, clock and loop are shared by the iterations, while the content system,
    // repository and client are made anew inside the loop. That keeps every load cold in memory.
    auto registry = std::make_shared<DataAssetRegistry>();
    registry->Register<BenchItemDataModel>();
    auto clock = std::make_shared<Engine::ManualClock>();
    Engine::FrameLoop loop(clock);
    Engine::FrameDriver driver(loop, clock);
    std::size_t frames = 0;
    for (auto _ : state) {
        auto content = std::make_shared<Content::ContentSystem>(
            loop, Content::ContentSettings{pack.root, {}, pack.root / "cache", 0}, nullptr, nullptr);
        // Must come before the load starts: it ties the registry to this content system, which is
        // how the files become BenchItemDataModel objects.
        DataAssetRegistry::RegisterProvider(content->Providers(), registry);
        auto repository = std::make_shared<ModelsRepository>();
        auto client = std::make_shared<AddressableAssets::Client::AddressableClient>(
            std::make_shared<AddressableAssets::Settings::AddressableSettings>(),
            std::make_shared<AddressableAssets::Client::AddressableExceptionInterpreter>());
        AddressableModelsRepositoryInitializer initializer(client, repository, content, "models");
        auto load = initializer.InitializeAsync({});
        // The load is polled, with one engine frame driven between two checks. The frame count
        // shows how many frames a load is spread over.
        while (!load.IsCompleted()) {
            driver.RunFrame();
            ++frames;
        }
        // Guards the timing against a failed or partial load, which would look fast. SkipWithError
        // does not leave the loop by itself, hence the break.
        if (!load.IsCompletedSuccessfully() || repository->ModelCount() != ModelCount) {
            state.SkipWithError("the label did not load");
            break;
        }
        // The file is named ITEM_1999, so this lookup also relies on case being ignored. The count
        // check above is what allows the result to be dereferenced.
        benchmark::DoNotOptimize(repository->GetModel<BenchItemDataModel>("item_1999")->price);
    }
    state.counters["models"] = ModelCount;
    // kAvgIterations divides the total by the iterations: 30 frames over 10 loads show as 3.
    state.counters["frames"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
    // Seconds per model.
    state.counters["per_model"] =
        benchmark::Counter(static_cast<double>(ModelCount),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LoadModelsLabel)->Unit(benchmark::kMillisecond)->MinTime(2);

// The floor: the same files read and parsed with nlohmann-json, their fields taken by hand.
void BM_ReadAndParseTheFilesOnly(benchmark::State& state) {
    Pack& pack = SharedPack();
    for (auto _ : state) {
        long long sum = 0;
        for (int i = 0; i < ModelCount; ++i) {
            std::ifstream file(pack.root / "models" / "items" / ("ITEM_" + std::to_string(i) + ".json"),
                               std::ios::binary);
            std::ostringstream text;
            // Copies the whole file into memory first, so that the parser works on one string.
            text << file.rdbuf();
            const auto document = nlohmann::json::parse(text.str());
            // A fresh model per file, dropped at the end of the pass. Weight, stackable and
            // maxStack are parsed with the document but not copied out.
            BenchItemDataModel model;
            model.title = document.at("title").get<std::string>();
            model.price = document.at("price").get<int>();
            model.tags = document.at("tags").get<std::vector<std::string>>();
            for (const auto& step : document.at("recipe")) {
                model.recipe.push_back({step.at("item").get<std::string>(), step.at("count").get<int>()});
            }
            // Adding up the prices ties every file to a result that DoNotOptimize keeps alive. For
            // 2,000 files the sum is 19,990,000.
            sum += model.price;
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_ReadAndParseTheFilesOnly)->Unit(benchmark::kMillisecond)->MinTime(2);

// Lookups by id afterwards (case ignored), as gameplay does.
void BM_GetModelById(benchmark::State& state) {
    ModelsRepository repository;
    for (int i = 0; i < ModelCount; ++i) {
        auto model = std::make_shared<BenchItemDataModel>();
        // AddModel takes no separate id, so the name has to be set before the model is added; the
        // lookups below find it by that name.
        model->SetName("ITEM_" + std::to_string(i));
        repository.AddModel(model);
    }
    int i = 0;
    // Upper, lower and mixed case, from both ends and the middle of the range. There are four
    // because the index is masked with 3: i = 5 picks entry 1. Another number of ids would need
    // another mask.
    const std::string ids[] = {"ITEM_17", "item_1999", "Item_503", "ITEM_0"};
    for (auto _ : state) {
        benchmark::DoNotOptimize(repository.GetModel<BenchItemDataModel>(ids[i++ & 3]));
    }
}
BENCHMARK(BM_GetModelById);

}  // namespace

BENCHMARK_MAIN();
