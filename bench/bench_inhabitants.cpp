// links: cobbleton_units_inhabitants cobbleton_combat
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "combat/components/CombatComponents.h"
#include "combat/components/DamageComponents.h"
#include "combat/health/HealthComponent.h"
#include "platform/ecs/World.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/ui/Graphic.h"
#include "quests/hints/IPopupMessage.h"
#include "units/canvas/HealthBar.h"
#include "units/canvas/UnitCanvasSystems.h"
#include "units/canvas/UnitCanvasView.h"
#include "units/components/InhabitantComponents.h"
#include "units/inhabitants/InhabitantCanvas.h"
#include "units/inhabitants/InhabitantComponents.h"
#include "units/inhabitants/InhabitantMessageSystems.h"
#include "world/CobbleWorld.h"
#include "world/ControlledByPlayer.h"
#include "world/SystemGroupIds.h"
#include "world/common/activation/ActivationTags.h"
#include "world/common/oneframe/DestroyEntityCleanupSystem.h"
#include "world/common/oneframe/OneFramePlugin.h"
#include "world/conditions/ConditionComponents.h"
#include "world/conditions/HintData.h"
#include "world/conditions/ICondition.h"
#include "world/systems/WorldSystemGroup.h"

#include "AllocationCounter.h"
#include "EngineRig.h"
#include "FrameTiming.h"

namespace {

namespace Engine = Kestrel::Engine;
using namespace Cobbleton;
using Kestrel::Ecs::Entity;
using Kestrel::Ecs::World;

using BenchSupport::EngineRig;
using BenchSupport::FrameTime;
// Measures the systems behind inhabitants' speech bubbles and units' health bars with large
// crowds. MakeWorld creates a world with the given update and late systems, and each stage fills
// it, commits and runs one frame before timing starts. The inhabitant stage works in the update
// phase and needs nothing but the world's phases per frame. The battle stage works in the late
// phase, feeds in damage entities beforehand, disposes of them afterwards and then runs an engine
// frame so that the bars' tweens move on. Both stages pop their systems before disposing of the
// world.
constexpr int Inhabitants = 200;
// Shares its name with the namespace Units. Before a :: the language skips variables in the
// lookup, so Units:: still finds the namespace while plain Units means this number.
constexpr int Units = 500;
constexpr int DamagesPerFrame = 50;

// Makes a reference to an entry of the Inhabitants table by its key; the argument is the key, not
// the words to show.
Engine::LocalizedString Text(const std::string& entry) {
    return {Engine::TableReference("Inhabitants"), entry};
}

// A condition with a fixed answer and a hint of its own.
class FixedCondition final : public Ecs::Conditions::ICondition {
public:
    // The hint is built once here, so asking for it later allocates nothing.
    FixedCondition(bool met, const std::string& hint)
        : met_(met), hint_(std::make_shared<const Ecs::Conditions::HintData>(Text(hint), false, nullptr)) {}
    bool IsMet() const override { return met_; }
    // Returns a reference to the member, valid as long as the condition itself lives.
    const std::shared_ptr<const Ecs::Conditions::HintData>& HintData() const override { return hint_; }
    void OnAdd(Kestrel::Ecs::World&, Entity) override {}
    void OnUpdate(Kestrel::Ecs::World&, Entity) override {}
    void OnRemove(Kestrel::Ecs::World&, Entity) override {}
    // The copy shares the hint object with its source, which is fine because the hint is const.
    std::shared_ptr<ICondition> Clone() const override { return std::make_shared<FixedCondition>(*this); }

private:
    bool met_;
    std::shared_ptr<const Ecs::Conditions::HintData> hint_;
};

// Returns the world and hands back its CobbleWorld through the reference parameter. The caller
// keeps both, because its destructor needs the CobbleWorld to pop the systems pushed here.
std::shared_ptr<World> MakeWorld(const char* name, std::shared_ptr<Ecs::CobbleWorld>& cobble,
                                 std::vector<std::shared_ptr<Kestrel::Ecs::ISystem>> update,
                                 std::vector<std::shared_ptr<Kestrel::Ecs::ILateSystem>> late) {
    Ecs::Common::OneFrame::OneFramePlugin::InitAfter();
    auto world = std::make_shared<World>(name);
    cobble = std::make_shared<Ecs::CobbleWorld>(world);
    cobble->PushSystems(std::make_shared<Ecs::Systems::WorldSystemGroup>(
        std::vector<std::shared_ptr<Kestrel::Ecs::IInitializer>>{}, std::move(update),
        std::vector<std::shared_ptr<Kestrel::Ecs::IFixedSystem>>{}, std::move(late),
        std::vector<std::shared_ptr<Kestrel::Ecs::ICleanupSystem>>{
                std::make_shared<Ecs::Common::OneFrame::DestroyEntityCleanupSystem>()},
            Ecs::SystemGroupIds::Stage));
    return world;
}

// 200 waiting inhabitants, each with a canvas and a tap hint over two conditions (the first unmet),
// their bubbles cycling 3 s shown and 2 s hidden, spread over the cycle so that some toggle in
// most frames.
struct InhabitantStage {
    InhabitantStage() {
        world = MakeWorld("Inhabitants", cobble,
                          {std::make_shared<Units::InhabitantMessageSystem>(),
                           std::make_shared<Units::InhabitantHintUpdateSystem>()},
                          {});
        const Units::InhabitantMessageData help{Text("help"), 3, 2};
        for (int i = 0; i < Inhabitants; ++i) {
            Engine::GameObject& canvasObject = Engine::GameObject::Create("InhabitantCanvas");
            auto& canvas = canvasObject.AddComponent<Units::InhabitantCanvas>();
            Engine::GameObject& popupObject = Engine::GameObject::Create("Popup");
            popupObject.GetTransform().SetParent(&canvasObject.GetTransform());
            canvas.messagePopup = popupObject.AddComponent<Units::InhabitantMessagePopup>();
            // The bubble starts hidden with its text already in place.
            canvas.HideMessagePopup();
            canvas.SetMessage(help.text);
            Engine::GameObject& figure = Engine::GameObject::Create("Inhabitant");
            auto& hint = figure.AddComponent<Units::InhabitantHint>();
            // All hints report to the one popup sink owned by the stage.
            hint.Construct(popup);

            const Entity entity = world->CreateEntity();
            Units::InhabitantComponent inhabitant;
            inhabitant.id = "INH_" + std::to_string(i);
            inhabitant.conditionNotCompleteMessage = help;
            inhabitant.conditionCompleteMessage = {Text("thanks"), 2, 0};
            inhabitant.completeMessageDelay = 1;
            inhabitant.performDuration = 2;
            inhabitant.gameObject = figure;
            world->GetStash<Units::InhabitantComponent>().Set(entity, std::move(inhabitant));
            Units::InhabitantView view;
            view.hint = hint;
            world->GetStash<Units::InhabitantView>().Set(entity, std::move(view));
            world->GetStash<Units::InhabitantCanvasComponent>().Set(entity, {canvas});
            world->GetStash<Units::InhabitantMessage>().Set(
                entity, {help.duration, help.cooldown, static_cast<float>(i % 50) * 0.06f, 0});
            world->GetStash<Ecs::Common::Activation::IsActive>().Set(entity, {});
            // Both conditions answer false for the whole run, so no inhabitant moves on to its
            // completion message and the load stays the same.
            world->GetStash<Ecs::Conditions::ConditionComponent>().Set(
                entity, Ecs::Conditions::ConditionComponent{{std::make_shared<FixedCondition>(false, "kill"),
                                                             std::make_shared<FixedCondition>(false, "stand")}});
        }
        world->Commit();
        Frame();
    }
    ~InhabitantStage() {
        cobble->PopSystems();
        world->Dispose();
    }
    void Frame() {
        world->Update(FrameTime);
        world->LateUpdate(FrameTime);
        world->CleanupUpdate(FrameTime);
    }

    // Declared first, so the engine exists before the constructor body creates the first object
    // and outlives the other members.
    EngineRig engine;
    std::shared_ptr<Quest::KeptPopupMessages> popup = std::make_shared<Quest::KeptPopupMessages>();
    std::shared_ptr<World> world;
    std::shared_ptr<Ecs::CobbleWorld> cobble;
};

// The message cycle and the tap hints of 200 inhabitants (the target: under 20 us a frame).
void BM_TwoHundredInhabitantsCyclingMessages(benchmark::State& state) {
    InhabitantStage stage;
    // Warm-up: ten seconds: every bubble has shown and hidden twice.
    BenchSupport::TimeFrames(state, 600, [&] { stage.Frame(); });
}

// 500 enemies with health bars (trailing fills), the player's unit beside them; in a damage frame
// 50 of them are hit once each (a different 50 every frame), and the bars' tweens advance.
struct BattleStage {
    // The update list is empty: both systems of this stage belong to the late phase.
    BattleStage() {
        world = MakeWorld("Canvases", cobble, {},
                          {std::make_shared<Units::UnitCanvasSystem>(),
                           std::make_shared<Units::UnitLevelStateSystem>(nullptr)});
        for (int i = 0; i < Units; ++i) {
            Engine::GameObject& root = Engine::GameObject::Create("UnitCanvas");
            auto& view = root.AddComponent<Units::UnitCanvasView>();
            Engine::GameObject& barObject = Engine::GameObject::Create("HealthBar");
            barObject.GetTransform().SetParent(&root.GetTransform());
            auto& bar = barObject.AddComponent<Units::HealthBar>();
            bar.fill = Engine::GameObject::Create("Fill").AddComponent<Engine::Image>();
            bar.fillDelayed = Engine::GameObject::Create("FillDelayed").AddComponent<Engine::Image>();
            // 0.4 s is 24 frames at 60 frames a second, while under steady damage a unit is hit
            // again after 10 frames, so the next hit comes before the delay has run out.
            bar.delayDuration = 0.4f;
            view.healthBar = bar;
            view.lethalLevelDiffIcon = Engine::GameObject::Create("Lethal");
            // The bar starts with the same values as the health component below. The amount is
            // large so that nobody dies during a run: at 3 per hit it lasts for more than 333,000
            // hits, or over three million damage frames.
            view.SetHealthValues(1000000, 1000000);

            const Entity unit = world->CreateEntity();
            world->GetStash<Units::UnitCanvasComponent>().Set(unit, Units::UnitCanvasComponent{view, {}});
            world->GetStash<Combat::HealthComponent>().Set(unit, Combat::HealthComponent{1000000, 1000000});
            // The second value runs through 0 to 5, so the level marks meet a mix of enemies.
            world->GetStash<Combat::EnemyUnitComponent>().Set(unit, Combat::EnemyUnitComponent{{}, i % 6});
            units.push_back(unit);
        }
        const Entity player = world->CreateEntity();
        world->GetStash<Units::ControlledByPlayer>().Set(player, {});
        world->Commit();
        Frame(false);
    }
    ~BattleStage() {
        cobble->PopSystems();
        world->Dispose();
    }
    // With damage set, creates the hits and commits them, then runs the three phases, disposes of
    // the hits and finally advances the engine. Creating and disposing of the hits is part of the
    // measured time.
    void Frame(bool damage) {
        if (damage) {
            for (int i = 0; i < DamagesPerFrame; ++i) {
                const Entity unit = units[static_cast<std::size_t>(next)];
                // Walks through the units as a ring: the first damage frame hits units 0 to 49,
                // the tenth 450 to 499, and the eleventh starts again at 0. No unit is hit twice
                // in a frame as long as DamagesPerFrame doesn't exceed Units.
                next = (next + 1) % Units;
                Combat::HealthComponent& health = world->GetStash<Combat::HealthComponent>().Get(unit);
                const Entity hit = world->CreateEntity();
                world->GetStash<Combat::Damage>().Set(hit, Combat::Damage{unit, 3});
                // Records the health from before the hit, so it must come ahead of the
                // subtraction: a unit's first hit stores 1000000 and leaves 999997, and its second
                // stores 999997.
                world->GetStash<Combat::InflictedDamage>().Set(hit, Combat::InflictedDamage{3, health.currentHealth});
                health.currentHealth -= 3;
                hits.push_back(hit);
            }
            world->Commit();
        }
        world->Update(FrameTime);
        world->LateUpdate(FrameTime);
        world->CleanupUpdate(FrameTime);
        // Hits live for one frame. Left in place, they would be there again in the next frame and
        // pile up by 50 each time.
        for (const Entity hit : hits) {
            world->DisposeEntity(hit);
        }
        // Clearing keeps the vector's capacity, so later frames refill it without allocating.
        hits.clear();
        world->Commit();
        // Runs after the world's phases, so tweens started by this frame's hits are already there
        // when the engine advances.
        engine.driver.RunFrame();
    }

    EngineRig engine;
    std::shared_ptr<World> world;
    std::shared_ptr<Ecs::CobbleWorld> cobble;
    std::vector<Entity> units;
    std::vector<Entity> hits;
    int next = 0;
};

// The canvas and level-mark systems with 50 damage entities a frame, the trailing tweens included
// (the target: under 100 us).
void BM_FiveHundredUnitsFiftyDamagesAFrame(benchmark::State& state) {
    BattleStage stage;
    BenchSupport::TimeFrames(state, 120, [&] { stage.Frame(true); });
}

// The same 500 units in a frame without damage, regeneration or equipment change (no allocation).
void BM_FiveHundredUnitsNoDamage(benchmark::State& state) {
    BattleStage stage;
    // 120 damage frames with 50 hits each give every unit 12 hits, so the quiet frames are
    // measured on bars that have been in use, not on untouched ones.
    for (int i = 0; i < 120; ++i) {
        stage.Frame(true);
    }
    // Warm-up: the last slides end.
    BenchSupport::TimeFrames(state, 60, [&] { stage.Frame(false); });
}

BENCHMARK(BM_TwoHundredInhabitantsCyclingMessages)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FiveHundredUnitsFiftyDamagesAFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FiveHundredUnitsNoDamage)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
