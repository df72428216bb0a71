// links: cobbleton_quests_hints_service cobbleton_quests_systems cobbleton_quests_data cobbleton_core
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/di/Container.h"
#include "platform/ecs/World.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/app/Runtime.h"
#include "platform/engine/objects/EngineObjectModel.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "platform/tween/TweenManager.h"
#include "quests/InertQuests.h"
#include "quests/hints/HintSettings.h"
#include "quests/hints/HintTargetComponent.h"
#include "quests/hints/PermanentHintComponent.h"
#include "quests/hints/service/HintInstaller.h"
#include "quests/hints/service/HintSystem.h"
#include "quests/systems/QuestCompleteCondition.h"
#include "units/movement/MovementComponents.h"
#include "world/ControlledByPlayer.h"
#include "world/common/TransformComponent.h"
#include "world/common/activation/ActivationTags.h"

#include "AllocationCounter.h"

namespace {

using namespace Cobbleton;
using Kestrel::Ecs::Entity;
using Kestrel::Engine::GameObject;
using Kestrel::Engine::Vector3;

// The permanent arrow's system over 500 tagged targets on a 25 × 20 grid while the player walks
// back and forth near one of them: every frame re-aims (the player moves), the choice stays.
void BM_HintSystemFiveHundredTargetsWhileMoving(benchmark::State& state) {
    // Each of the next objects is built on the one before it, and as locals they are destroyed in
    // reverse order.
    auto clock = std::make_shared<Kestrel::Engine::ManualClock>();
    Kestrel::Engine::FrameLoop loop{clock};
    Kestrel::Engine::Runtime runtime{loop};
    Kestrel::Tween::TweenManager tweens{loop};
    // Done before any hint component is used.
    Quest::RegisterHintComponents();
    auto container = Kestrel::Di::Container::Create();
    // The pool bound below creates its arrows from a prefab, for which the container needs the
    // runtime's object model.
    container->SetObjectModel(runtime.GetObjectModel());
    container->BindInstance(std::make_shared<Quest::HintSettings>());
    GameObject& prototype = GameObject::Create("HintArrow");
    // The visual is a child of the prototype, so it belongs to the prefab handed to the pool. It
    // is assigned before the binding for the same reason.
    prototype.AddComponent<Quest::HintArrow>().arrowVisual = &GameObject::Create("Visual", &prototype.GetTransform()).GetTransform();
    // The prototype is only a template and should not take part as an arrow itself.
    prototype.SetActive(false);
    container->BindMemoryPool<Quest::HintArrow::Pool>()
        .WithInitialSize(Quest::HintArrow::Pool::initCount)
        .FromComponentInNewPrefab(Kestrel::Engine::EngineObjectModel::ObjectPtrOf(prototype))
        .UnderTransformGroup("Pools/HintArrowPool");

    Kestrel::Ecs::World world("Bench");
    // Gives each target and the player an object and an entity whose transform component points to
    // it. Whatever sets a target apart from the player is added by the caller.
    auto place = [&](const std::string& name, Vector3 at) {
        GameObject& object = GameObject::Create(name);
        object.GetTransform().SetPosition(at);
        const Entity entity = world.CreateEntity();
        world.GetStash<Ecs::Common::TransformComponent>().Set(entity, {&object.GetTransform()});
        return entity;
    };
    for (int i = 0; i < 500; ++i) {
        // Targets stand 4 apart, 25 to a row: number 30 is at x = 20, z = 4, and the last one,
        // 499, at x = 96, z = 76.
        const Entity target = place("Target_" + std::to_string(i), {float(i % 25) * 4, 0, float(i / 25) * 4});
        world.GetStash<Ecs::Common::Activation::IsActive>().Set(target, {});
        // True for every seventh target, 72 of the 500, so the system meets both values of the
        // flag.
        world.GetStash<Quest::HintTargetComponent>().Set(target, {i % 7 == 0});
    }
    // Nearest to Target_0 at the origin, and it stays so for the whole walk: even at x = 1.45 the
    // next target is at x = 4.
    const Entity player = place("Player", {1, 0, 1});
    world.GetStash<Units::ControlledByPlayer>().Set(player, {});
    world.GetStash<Units::MovementComponent>().Set(player, {{}, 3, true});
    world.GetStash<Quest::PermanentHintComponent>().Set(world.CreateEntity(), {});
    auto system = std::make_shared<Quest::HintSystem>(container->Resolve<Quest::HintArrow::Pool>());
    auto group = world.CreateSystemsGroup();
    group->AddSystem(system);
    world.AddSystemsGroup(0, group);
    // One round outside the measurement lets the group join the world and the system make its
    // first choice, so the loop sees only the steady state.
    world.Update(0);
    world.LateUpdate(0);
    world.Commit();
    // Fetched once, so the loop moves the player without a stash lookup of its own.
    Kestrel::Engine::Transform& walker = *world.GetStash<Ecs::Common::TransformComponent>().Get(player).Transform();
    int frame = 0;
    const std::size_t before = BenchSupport::Allocations();
    for (auto _ : state) {
        // x climbs from 1.00 to 1.45 in steps of 0.05 and then jumps back to 1.00. No two frames
        // in a row have the same position, so the system cannot treat the player as standing
        // still.
        walker.SetPosition({1 + float(frame++ % 10) * 0.05f, 0, 1});
        world.LateUpdate(1.0f / 60);
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(BenchSupport::Allocations() - before) / static_cast<double>(state.iterations());
    // The world goes first, because its system still works with arrows from the container's pool.
    world.Dispose();
    container->Teardown();
}
BENCHMARK(BM_HintSystemFiveHundredTargetsWhileMoving);

// A 20-quest chain none of whose quests is done, looked up as the quest service does: the current
// quest, then the remaining ones in order.
class Chain final : public Quest::InertQuestService {
public:
    bool IsInitialized() const override { return true; }
    // A quest counts as completed when it is no longer in the list, so an id that was never in the
    // chain is reported as completed too. The answer for a remaining quest costs one comparison
    // for each quest up to it.
    bool IsQuestCompleted(const std::string& questId) const override {
        for (const std::string& id : remaining) {
            if (id == questId) {
                return false;
            }
        }
        return true;
    }
    // The order matters for the cost: the later an id stands, the longer its search.
    std::vector<std::string> remaining;
};

void BM_TwoHundredQuestCompleteTrackersAgainstAChain(benchmark::State& state) {
    auto chain = std::make_shared<Chain>();
    // Ids 10 to 18 are as long as the one looked for and differ from it only in the last
    // character, which makes the comparisons about as slow as such ids allow.
    for (int i = 0; i < 20; ++i) {
        chain->remaining.push_back("Q_CHAIN_" + std::to_string(i));
    }
    Kestrel::Ecs::World world("Bench");
    for (int i = 0; i < 200; ++i) {
        Quest::QuestCompleteTracker tracker;
        // The last quest of the chain, so each lookup walks all 20 entries: 200 trackers asking
        // once make 4,000 comparisons.
        tracker.questId = "Q_CHAIN_19";
        tracker.SetShouldTrack(true);
        world.GetStash<Quest::QuestCompleteTracker>().Set(world.CreateEntity(), std::move(tracker));
    }
    auto system = std::make_shared<Quest::QuestCompleteConditionTrackSystem>(
        chain, nullptr);
    auto group = world.CreateSystemsGroup();
    group->AddSystem(system);
    world.AddSystemsGroup(0, group);
    // Lets the group join the world before allocations are counted.
    world.Update(0);
    world.Commit();
    const std::size_t before = BenchSupport::Allocations();
    for (auto _ : state) {
        // No quest is ever removed from the chain, so no tracker completes and every iteration
        // repeats the same work.
        world.Update(1.0f / 60);
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(BenchSupport::Allocations() - before) / static_cast<double>(state.iterations());
    world.Dispose();
}
BENCHMARK(BM_TwoHundredQuestCompleteTrackersAgainstAChain);

}  // namespace

BENCHMARK_MAIN();
