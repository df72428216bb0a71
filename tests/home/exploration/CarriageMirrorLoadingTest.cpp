/*
 * Checks the base class that loads template data for mirrors of carriages, using a small kind of
 * its own whose loads the test finishes by hand. A created mirror carries its model and state; the
 * system marks it as loading, requests the template once per model and, in a later update, hands
 * template and state to the kind's own processing. The rig owns world, database and system, and
 * each call to Frame() is one step on that path.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "home/exploration/CarriageMirrorLoadingSystem.h"
#include "home/records/FactoryState.h"
#include "home/records/WarehouseState.h"
#include "items/ItemsTestSupport.h"
#include "platform/async/CompletionSource.h"
#include "stages/components/IsLoadingFlag.h"
#include "support/LogCapture.h"
#include "world/WorldTestSupport.h"
#include "world/common/oneframe/DestroyEntityCleanupSystem.h"
#include "world/database/MemoryRuntimeDatabase.h"
#include "world/extensions/WorldExtensions.h"

namespace Cobbleton::Testing {
namespace {

using namespace Home;

struct KindTemplate {
    // Set by the test when it finishes a load and copied into KindData, which shows whose result
    // reached a mirror.
    int loadNumber = 0;
};
struct KindData {
    int loadNumber = 0;
    std::string uniqueId;
};

// A mirror kind whose template loads wait for the test and may fail.
class KindLoadingSystem final : public CarriageMirrorLoadingSystem<Stages::FactoryDataModel, KindTemplate, FactoryState> {
public:
    // Counts every call, including those that fail, so a shared template can be told from one
    // loaded twice.
    int loads = 0;
    bool failing = false;
    std::vector<Kestrel::CompletionSource<KindTemplate>> pending;

protected:
    // Either returns a task that has already failed or leaves one open in pending, where the test
    // completes it when it chooses.
    Kestrel::Task<KindTemplate> LoadTemplateAsync(std::shared_ptr<Stages::FactoryDataModel>, Kestrel::Ecs::Entity,
                                                  Kestrel::CancellationToken) override {
        ++loads;
        if (failing) {
            return Kestrel::Task<KindTemplate>::FromException(
                std::make_exception_ptr(Kestrel::InvalidOperationException("no kind data")));
        }
        return pending.emplace_back().Task();
    }
    // Joins the shared part, the template's number, with the mirror's own part, the id from its
    // state. Two mirrors of one model thus differ only in uniqueId.
    void ProcessInternal(Kestrel::Ecs::Entity mirror, const KindTemplate& data,
                         const std::shared_ptr<FactoryState>& state) override {
        World()->GetStash<KindData>().Set(mirror, KindData{data.loadNumber, state->uniqueId});
    }
};

class LoadingRig {
public:
    LoadingRig() {
        model->SetName("CARRIAGE_FACTORY");
        // The system gets its database and token before it is pushed, since it may be used as soon
        // as it belongs to the world.
        system->Construct(database, Kestrel::CancellationToken{});
        // Makes the create frame last a single frame. Otherwise a mirror would look newly created
        // again in the next one.
        Ecs::Extensions::RegisterOneFrameFilter<CarriageMirrorCreateFrame>(*items.world,
                                                                          Ecs::Common::OneFrame::CleanupOrder::Cleanup);
        items.cobble->PushSystems(GroupBuilder(Ecs::SystemGroupIds::Stage)
                                      .Update(system)
                                      .Cleanup(std::make_shared<Ecs::Common::OneFrame::DestroyEntityCleanupSystem>())
                                      .Build());
    }
    ~LoadingRig() { items.cobble->PopSystems(); }

    // Takes the state by its base type, so a test can hand in a state of another kind together
    // with the factory model.
    Entity Mirror(std::shared_ptr<CarriageState> state) {
        const Entity entity = items.world->CreateEntity();
        items.world->GetStash<CarriageMirror>().Set(entity, {});
        items.world->GetStash<CarriageMirrorCreateFrame>().Set(entity, CarriageMirrorCreateFrame{model, std::move(state)});
        items.world->Commit();
        return entity;
    }
    void Frame() { RunFrame(*items.world, 0.1f); }
    bool Loading(Entity entity) { return items.world->GetStash<Stages::IsLoadingFlag>().Has(entity); }
    // Returns null while no data has been applied, so tests can tell loading from loaded.
    const KindData* Data(Entity entity) { return items.world->GetStash<KindData>().TryGet(entity); }

    ItemWorld items;
    std::shared_ptr<Stages::FactoryDataModel> model = std::make_shared<Stages::FactoryDataModel>();
    std::shared_ptr<Ecs::Database::MemoryRuntimeDatabase> database = std::make_shared<Ecs::Database::MemoryRuntimeDatabase>();
    std::shared_ptr<KindLoadingSystem> system = std::make_shared<KindLoadingSystem>();
};

// The first frame starts one load for two mirrors, and both are marked as loading. Completing it
// by hand changes nothing until the next frame, which serves both from the one result.
TEST(CarriageMirrorLoadingTest, TwoMirrorsOfOneModelLoadOneTemplateAndOtherKindsAreIgnored) {
    LoadingRig rig;
    const Entity first = rig.Mirror(std::make_shared<FactoryState>("CARRIAGE_FACTORY", "F1"));
    const Entity second = rig.Mirror(std::make_shared<FactoryState>("CARRIAGE_FACTORY", "F2"));
    const Entity other = rig.Mirror(std::make_shared<WarehouseState>("CARRIAGE_WAREHOUSE", "W1"));
    rig.Frame();
    EXPECT_EQ(rig.system->loads, 1) << "the second waits for the first";
    EXPECT_TRUE(rig.Loading(first));
    EXPECT_TRUE(rig.Loading(second));
    EXPECT_FALSE(rig.Loading(other)) << "a state of another kind is not this loader's";
    // Fatal, because the next line takes the first open load by index.
    ASSERT_EQ(rig.system->pending.size(), 1u);
    rig.system->pending[0].TrySetResult(KindTemplate{7});
    EXPECT_EQ(rig.Data(first), nullptr) << "applied in the system's next update, not in the continuation";
    rig.Frame();
    ASSERT_NE(rig.Data(first), nullptr);
    ASSERT_NE(rig.Data(second), nullptr);
    EXPECT_EQ(rig.Data(first)->uniqueId, "F1");
    // The second mirror made no load of its own, so the 7 can only have come from the first one's.
    EXPECT_EQ(rig.Data(second)->loadNumber, 7);
    EXPECT_FALSE(rig.Loading(first));
    EXPECT_FALSE(rig.Loading(second));
}

// A failure must also end the loading state, as a mirror that kept its flag would hold up whatever
// waits for it.
TEST(CarriageMirrorLoadingTest, AFailedKindLoadIsLoggedAndTheMirrorStopsLoadingWithoutData) {
    // Declared before the rig, so it still captures while the rig is being torn down.
    Kestrel::Testing::LogCapture log;
    LoadingRig rig;
    rig.system->failing = true;
    const Entity mirror = rig.Mirror(std::make_shared<FactoryState>("CARRIAGE_FACTORY", "F1"));
    // Two frames, as in the successful case: one starts the load, the next handles its outcome.
    rig.Frame();
    rig.Frame();
    EXPECT_FALSE(rig.Loading(mirror)) << "the mirror world still loads";
    EXPECT_EQ(rig.Data(mirror), nullptr);
    // The message contains the mirror's unique id, which tells which carriage was left without
    // data.
    EXPECT_TRUE(log.Contains(Kestrel::Engine::LogType::Error, "F1"));
}

}  // namespace
}  // namespace Cobbleton::Testing
