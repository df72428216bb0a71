/*
 * Drives the prewarm system's awake step with a loader whose results the test hands out itself,
 * and checks how long the stage's loading marker is held. The system takes its lists from settings
 * kept in the repository, asks the loader for one asset at a time and passes what arrives to a
 * prewarmer that only counts. A test fills the settings, calls Awake, settles any pending loads
 * and then counts marker entities in the shared world. Settings have to be filled before Awake,
 * because the first request is made inside that call.
 */
#include "fx/prewarm/VfxPrewarmSystem.h"

#include <gtest/gtest.h>

#include <any>
#include <map>
#include <optional>

#include "app/models/ModelsRepository.h"
#include "core/assets/IAssetLoader.h"
#include "fx/pools/VFXPools.h"
#include "platform/async/CompletionSource.h"
#include "platform/ecs/World.h"
#include "stages/components/IsLoadingFlag.h"
#include "support/EngineHarness.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"
#include "world/common/oneframe/DestroyEntityFlag.h"

namespace Cobbleton::Fx {
namespace {

// Loads are finished by the test; each key remembers the order it was asked for.
class ManualLoader final : public Kestrel::IAssetLoader {
public:
    std::vector<std::string> asked;
    std::map<std::string, Kestrel::CompletionSource<std::any>> loads;

protected:
    Kestrel::Task<std::any> LoadContentAsync(std::string guid, Kestrel::AssetType, Kestrel::CancellationToken) override {
        asked.push_back(guid);
        // The first use of a guid creates its unfinished source, so the returned task stays
        // pending until the test settles the same map entry.
        return loads[guid].Task();
    }
};

class CountingPrewarmer final : public IVFXPrewarmer {
public:
    bool IsPrewarmCompleted() const override { return completed; }
    void SetPrewarmCompleted(bool value) override { completed = value; }
    // Counts without looking at the pointer, so a load that succeeded with an empty std::any is
    // counted too.
    void PrewarmParticles(Kestrel::Engine::ParticleSystem*) override { ++particles; }
    void PrewarmVFX(VFX*) override { ++effects; }
    bool completed = false;
    int particles = 0;
    int effects = 0;
};

struct VfxPrewarmSystemTest : ::testing::Test {
    VfxPrewarmSystemTest() {
        // The harness needs the folder's path, so it is built here in the body; content is
        // declared before engine and therefore outlives it.
        engine.emplace(Kestrel::Engine::RuntimeOptions{content.Path()});
        repository->AddSetting(settings);
    }

    void Awake() {
        // Each call makes a new system, as a new stage would; only the world, loader, prewarmer
        // and repository carry over between calls.
        VfxPrewarmSystem system(loader, prewarmer, repository, {});
        system.SetWorld(&world);
        system.OnAwake();
    }
    // Loading markers not yet marked for removal.
    int Holding() {
        world.Commit();
        int count = 0;
        for (const auto entity : world.Filter().With<Stages::IsLoadingFlag>().Without<Ecs::Common::OneFrame::DestroyEntityFlag>().Build()) {
            (void)entity;
            ++count;
        }
        return count;
    }
    int Markers() {
        world.Commit();
        int count = 0;
        for (const auto entity : world.Filter().With<Stages::IsLoadingFlag>().Build()) {
            (void)entity;
            ++count;
        }
        return count;
    }

    Kestrel::Testing::TempFolder content;
    std::optional<Kestrel::Testing::EngineHarness> engine;
    Kestrel::Ecs::World world;
    std::shared_ptr<ManualLoader> loader = std::make_shared<ManualLoader>();
    std::shared_ptr<CountingPrewarmer> prewarmer = std::make_shared<CountingPrewarmer>();
    std::shared_ptr<App::ModelsRepository> repository = std::make_shared<App::ModelsRepository>();
    std::shared_ptr<VfxPrewarmSettings> settings = std::make_shared<VfxPrewarmSettings>();
};

TEST_F(VfxPrewarmSystemTest, EmptyListsAddAndRemoveTheMarkerAtOnceAndASecondStageLoadsNothing) {
    Awake();
    EXPECT_TRUE(prewarmer->completed);
    EXPECT_EQ(Markers(), 1);
    EXPECT_EQ(Holding(), 0) << "marked for removal in the same run";

    // The shared prewarmer is still completed from the first run, so the entry added now is not
    // requested.
    settings->effects = {"Fx/Spark"};
    Awake();
    EXPECT_TRUE(loader->asked.empty());
    EXPECT_EQ(Markers(), 1) << "no second marker";
}

TEST_F(VfxPrewarmSystemTest, TheStageWaitsForTheLastTemplateAndAFailedOneIsSkipped) {
    settings->effects = {"Fx/Spark", "Fx/Broken"};
    settings->particleSystems = {"Fx/Dust"};
    Kestrel::Testing::LogCapture log;
    Awake();
    EXPECT_EQ(loader->asked, (std::vector<std::string>{"Fx/Spark"})) << "one at a time";
    loader->loads["Fx/Spark"].TrySetResult(std::any());  // no template: no pool
    // No world update comes between settling and this check: the next request is made from within
    // TrySetResult.
    EXPECT_EQ(loader->asked.back(), "Fx/Broken");
    loader->loads["Fx/Broken"].TrySetException(std::make_exception_ptr(std::runtime_error("bad file")));
    EXPECT_TRUE(log.Contains(Kestrel::Engine::LogType::Error, "Fx/Broken"));
    EXPECT_EQ(loader->asked.back(), "Fx/Dust");
    EXPECT_EQ(Holding(), 1) << "still loading";
    EXPECT_FALSE(prewarmer->completed);
    loader->loads["Fx/Dust"].TrySetResult(std::any());
    EXPECT_EQ(Holding(), 0);
    EXPECT_TRUE(prewarmer->completed);
    // Spark counts one effect and Dust one particle system, 1 + 1 = 2; Broken adds nothing.
    EXPECT_EQ(prewarmer->effects + prewarmer->particles, 2) << "the loaded-but-empty ones are handed on; the failed one is not";
}

}  // namespace
}  // namespace Cobbleton::Fx
