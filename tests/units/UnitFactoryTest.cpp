/*
 * Checks that the factory turns a template entity into a complete unit, with its entity, scene
 * object and health canvas, and that a failed creation leaves none of these behind. Templates are
 * loaded from JSON text, stored as variants on an entity together with a start state, and passed
 * to the factory inside the creation data. A separate test drives the health bar system with bare
 * entities in a world of its own, without the factory.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "combat/attack/AttackComponent.h"
#include "combat/battle/BattleState.h"
#include "combat/health/HealthComponent.h"
#include "combat/modifications/ModificationStorage.h"
#include "combat/targeting/TargetingComponents.h"
#include "core/LinqExtensions.h"
#include "platform/base/Exceptions.h"
#include "platform/di/Container.h"
#include "platform/di/Instantiator.h"
#include "platform/engine/objects/EngineObjectModel.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/scenes/SceneManager.h"
#include "platform/engine/scenes/Template.h"
#include "platform/engine/scenes/TemplateLibrary.h"
#include "support/EngineHarness.h"
#include "ui/canvas/PinCanvasRequest.h"
#include "units/Registration.h"
#include "units/Unit.h"
#include "units/UnitAspect.h"
#include "units/UnitFactory.h"
#include "units/canvas/UnitCanvasView.h"
#include "units/canvas/UnitHealthBarStateSystem.h"
#include "units/fsm/FiniteStateMachine.h"
#include "units/fsm/UnitFsmState.h"
#include "world/ControlledByPlayer.h"
#include "world/WorldTestSupport.h"
#include "world/common/PhysicsComponent.h"

namespace Cobbleton::Units {
namespace {

using Kestrel::Ecs::Entity;
using Kestrel::Engine::EngineObjectModel;
using Kestrel::Engine::GameObject;

// Both arguments are pasted into the JSON unescaped, so the name must not contain quotes and the
// timings must be a whole JSON array. The refs point to the ids in the same text: 1 is the root
// and 2 the child, which is referred to before it appears.
std::string UnitTemplateText(const std::string& name, const std::string& timings) {
    return R"({"root": {"id": 1, "name": ")" + name + R"(", "components": [
        {"type": "CapsuleCollider", "fields": {"radius": 0.4, "height": 2}},
        {"type": "UnitProvider", "fields": {"unitTransform": {"ref": 1},
            "unitAgent": {"capsuleCollider": {"ref": 1}}, "unitClipTimings": )" +
           timings + R"(, "canvasPoint": {"ref": 2}}}],
        "children": [{"id": 2, "name": "CanvasPoint"}]}})";
}

class UnitFactoryTest : public ::testing::Test {
protected:
    UnitFactoryTest() {
        RegisterComponents();
        world = Testing::MakeWorld();
        container->SetObjectModel(harness.runtime.GetObjectModel());
        auto& canvasRoot =
            harness.runtime.GetTemplates()
                .LoadFromText("Ui/UnitCanvas", R"({"root": {"name": "UnitCanvas", "components": [
            {"type": "RectTransform"}, {"type": "UnitCanvasView"}]}})",
                              "templates/Ui/UnitCanvas.json")
                .Root();
        // The setting shares ownership of the view component on the template's root, not of a copy
        // made for a unit.
        settings->unitCanvasTemplate = std::dynamic_pointer_cast<UnitCanvasView>(
            canvasRoot.GetComponent<UnitCanvasView>()->shared_from_this());
        // The factory shares this settings object, so a canvas template changed later by a test
        // takes effect on the next Create.
        factory = std::make_shared<UnitFactory>(container->Resolve<Kestrel::Di::Instantiator>(), settings);
        state->SetName("STATE_IDLE");
        team = world->CreateEntity();
    }
    // The world is disposed of before the container is torn down, and the harness, declared first,
    // is destroyed after both.
    ~UnitFactoryTest() override {
        world->Dispose();
        container->Teardown();
    }

    // Returns the provider on the template's root. The default "[]" gives a variant without clip
    // timings.
    std::shared_ptr<UnitProvider> LoadVariant(const std::string& name, const std::string& timings = "[]") {
        auto& root = harness.runtime.GetTemplates()
                         .LoadFromText("Units/" + name, UnitTemplateText(name, timings),
                                       "templates/Units/" + name + ".json")
                         .Root();
        return std::dynamic_pointer_cast<UnitProvider>(root.GetComponent<UnitProvider>()->shared_from_this());
    }
    // The one state object goes into each template entity, and a created unit points to that same
    // object instead of a copy.
    Entity TemplateEntity(std::vector<std::shared_ptr<UnitProvider>> variants) {
        Entity entity = world->CreateEntity();
        world->GetStash<UnitTemplate>().Set(entity, {std::move(variants), state});
        return entity;
    }
    // The four stats have different values, so a value that lands in the wrong field shows up in
    // the checks.
    UnitCreationData Data(Entity templateEntity) {
        UnitCreationData data(templateEntity);
        data.id = "unit-1";
        data.stats.health = 40;
        data.stats.attack = 7;
        data.stats.movementSpeed = 3;
        data.stats.rotationSpeed = 180;
        return data;
    }
    // Counts root objects only. A unit with its CanvasPoint child adds 1, and its canvas, a root
    // of its own, adds another.
    std::size_t SceneObjects() { return harness.runtime.GetSceneManager().GetActiveScene().RootCount(); }

    Kestrel::Testing::EngineHarness harness;
    std::shared_ptr<Kestrel::Ecs::World> world;
    std::shared_ptr<Kestrel::Di::Container> container = Kestrel::Di::Container::Create();
    std::shared_ptr<UnitSettings> settings = std::make_shared<UnitSettings>();
    std::shared_ptr<UnitFactory> factory;
    std::shared_ptr<UnitFsmState> state = std::make_shared<UnitFsmState>();
    Entity team;
};

// The fixture adds no systems, so what is checked before the disposal was set up by Create itself.
TEST_F(UnitFactoryTest, AFreshUnitStartsWholeAndItsCanvasShowsItsHealth) {
    Entity templateEntity =
        TemplateEntity({LoadVariant("Miner", R"([{"key": "attack", "duration": 1, "pointer": 0.5}])")});
    Entity unit = factory->Create(*world, Data(templateEntity), {1, 0, 2},
                                  Kestrel::Engine::Quaternion::Identity(), team);

    ASSERT_TRUE(world->IsAlive(unit));
    // Committed before the filter is read, so that the new unit is counted.
    world->Commit();
    auto aspect = world->GetAspectFactory<UnitAspect>().Get(unit);
    // A match shows that the unit carries all the components the aspect asks for; one left out by
    // the factory would give a count of 0.
    auto& unitFilter = world->Filter().Extend<UnitAspect>().Build();
    ASSERT_EQ(unitFilter.Count(), 1u);
    EXPECT_EQ(*unitFilter.begin(), unit);

    EXPECT_EQ(aspect.Health().currentHealth, 40);
    EXPECT_EQ(aspect.Health().maxHealth, 40);
    // With no modifiers yet, the base, current and modified stats must all be equal.
    EXPECT_EQ(aspect.Stats().baseStats, aspect.Stats().stats);
    EXPECT_EQ(aspect.Stats().stats, aspect.Stats().modifiedStats);
    EXPECT_EQ(aspect.Stats().modifiedStats.attack, 7);
    EXPECT_TRUE(world->GetStash<StatModifierStorage>().Get(unit).statModifiers.empty());
    EXPECT_TRUE(aspect.Modifications().modifications.empty());
    // Zero although the attack stat is 7: the factory does not carry the stat over into the attack
    // component.
    EXPECT_EQ(aspect.Attack().range, 0);
    EXPECT_EQ(aspect.Attack().speed, 0);
    EXPECT_EQ(aspect.Attack().spread, 0);
    EXPECT_EQ(aspect.Attack().damage, 0);
    EXPECT_EQ(aspect.Team().team, team);
    EXPECT_FALSE(world->GetStash<MovementComponent>().Get(unit).isMoving);
    EXPECT_FLOAT_EQ(world->GetStash<MovementComponent>().Get(unit).speed, 3);
    EXPECT_FLOAT_EQ(world->GetStash<RotationComponent>().Get(unit).speed, 180);
    EXPECT_TRUE(world->GetStash<CurrentTileComponent>().Get(unit).IsEmpty());
    EXPECT_EQ(aspect.Target().current, Entity{});
    EXPECT_TRUE(aspect.Target().chasers.empty());
    EXPECT_EQ(world->GetStash<FiniteStateMachine>().Get(unit).state, state);
    EXPECT_TRUE(world->GetStash<ShouldInitializeFsmFlag>().Has(unit));
    EXPECT_TRUE(world->GetStash<UnitComponent>().Has(unit));
    EXPECT_FALSE(world->GetStash<UnitLifecycleTokens>().Get(unit).destroyToken.IsCancellationRequested());
    // The radius is taken from the capsule collider in the template text, where it is 0.4.
    EXPECT_FLOAT_EQ(world->GetStash<Ecs::Common::PhysicsComponent>().Get(unit).radius, 0.4f);
    EXPECT_FLOAT_EQ(aspect.Timings().GetTiming("attack").pointer, 0.5f);
    GameObject& unitObject = aspect.Transform().Transform()->GetGameObject();
    EXPECT_EQ(unitObject.GetTransform().Position(), Kestrel::Engine::Vector3(1, 0, 2));

    UnitCanvasView* view = aspect.Canvas().view.Get();
    ASSERT_NE(view, nullptr);
    // The canvas already shows 40 of 40 here, without a frame having run.
    EXPECT_EQ(view->CurrentHealth(), 40);
    EXPECT_EQ(view->MaxHealth(), 40);
    EXPECT_EQ(aspect.Canvas().canvasPoint->GetGameObject().Name(), "CanvasPoint");
    // The checks inside the callback would pass unnoticed if no request came, so the calls are
    // counted and compared with 1 afterwards.
    int pins = 0;
    world->GetRequest<UI::PinCanvasRequest>().Consume([&](UI::PinCanvasRequest& pin) {
        ++pins;
        EXPECT_EQ(pin.owner, unit.Id());
        EXPECT_EQ(pin.anchor.Get(), aspect.Canvas().canvasPoint.Get());
        EXPECT_EQ(pin.canvas.Get(), view->Rectangle());
        EXPECT_EQ(pin.zoomOutOffset, 0);
    });
    EXPECT_EQ(pins, 1);

    // Taken while the unit exists, so the count has to fall by 2 after the disposal.
    const std::size_t objects = SceneObjects();
    UnitDisposer().Dispose(*world, unit);
    EXPECT_FALSE(world->IsAlive(unit));
    // The entity is gone at once, but the scene objects are counted only after a frame has carried
    // out their destruction.
    harness.RunFrame();
    EXPECT_EQ(SceneObjects(), objects - 2);  // the unit's object and its canvas
}

TEST_F(UnitFactoryTest, UnitsOfOneTemplateDrawTheirVariant) {
    Entity templateEntity = TemplateEntity({LoadVariant("MinerA"), LoadVariant("MinerB")});
    // Resets the shared random source, so that draws made by earlier tests do not affect this one.
    Kestrel::LinqExtensions::ResetRandom();
    std::set<std::string> seen;
    // With two equally likely variants, 16 draws miss one of them with a chance of 2 in 65536, or
    // 1 in 32768.
    for (int i = 0; i < 16; ++i) {
        Entity unit =
            factory->Create(*world, Data(templateEntity), {}, Kestrel::Engine::Quaternion::Identity(), team);
        seen.insert(
            world->GetStash<Ecs::Common::TransformComponent>().Get(unit).Transform()->GetGameObject().Name());
    }
    EXPECT_EQ(seen.size(), 2u);
}

// Each row breaks one thing that Create needs and expects the same exception type, with the counts
// of entities, scene objects and pin requests unchanged.
TEST_F(UnitFactoryTest, AFailedCreationLeavesNothingBehind) {
    struct Case {
        const char* name;
        bool withTemplate;
        bool duplicateTiming;
        bool withCanvas;
    };
    const Case cases[] = {
        {"no UnitTemplate", false, false, true},
        {"no variant", true, false, true},
        {"a clip timing given twice", true, true, true},
        {"no canvas template", true, false, false},
    };
    // Both variants are loaded ahead of the loop, so loading cannot shift the object counts. The
    // doubled "hit" key loads without complaint and is refused only in Create.
    auto plain = LoadVariant("Plain");
    auto twice = LoadVariant("Twice", R"([{"key": "hit", "duration": 1}, {"key": "hit", "duration": 2}])");
    // Keeps the template alive and at hand, since the last row sets the setting to null.
    const auto canvasTemplate = settings->unitCanvasTemplate;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings->unitCanvasTemplate = c.withCanvas ? canvasTemplate : nullptr;
        Entity templateEntity = world->CreateEntity();
        if (c.withTemplate) {
            std::vector<std::shared_ptr<UnitProvider>> variants;
            // This row is recognised by its label. If the label in the table changed alone, the
            // row would get the plain variant and Create would no longer throw.
            if (std::string(c.name) != "no variant") {
                variants.push_back(c.duplicateTiming ? twice : plain);
            }
            world->GetStash<UnitTemplate>().Set(templateEntity, {variants, state});
        }
        // Counted after the template entity is made, since that entity belongs to the test and
        // stays.
        const std::size_t entities = world->EntityCount();
        const std::size_t objects = SceneObjects();
        EXPECT_THROW(
            factory->Create(*world, Data(templateEntity), {}, Kestrel::Engine::Quaternion::Identity(), team),
            Kestrel::InvalidOperationException);
        // No frame runs between the throw and these checks, so a half-made unit must be removed
        // before Create lets the exception out.
        EXPECT_EQ(world->EntityCount(), entities);
        EXPECT_EQ(SceneObjects(), objects);
        EXPECT_EQ(world->GetRequest<UI::PinCanvasRequest>().Count(), 0u);
    }
}

// The bar system runs on plain entities: which frames a unit gets from its battle and health state.
TEST(UnitHealthBarStateSystemTest, ShowsInBattleAndHidesOnlyAFullPlayerOutOfBattle) {
    struct Case {
        const char* name;
        bool player, enter, exit, regenerated, inBattle;
        int current;
        // Both false means that the bar is left as it is, which is not the same as hiding it.
        bool shown, hidden;
    };
    // Full means equal to the maximum: a player who regenerates to 99 of 100 keeps the bar, and
    // 100 of 100 hides it unless the battle goes on.
    const Case cases[] = {
        {"player enters battle", true, true, false, false, true, 100, true, false},
        {"enemy enters battle", false, true, false, false, true, 100, true, false},
        {"player leaves battle full", true, false, true, false, false, 100, false, true},
        {"player leaves battle hurt", true, false, true, false, false, 60, false, false},
        {"enemy leaves battle full", false, false, true, false, false, 100, false, false},
        {"regeneration fills the player", true, false, false, true, false, 100, false, true},
        {"regeneration short of full", true, false, false, true, false, 99, false, false},
        {"regeneration full in battle", true, false, false, true, true, 100, false, false},
        {"regeneration fills an enemy", false, false, false, true, false, 100, false, false},
    };
    auto world = Testing::MakeWorld();
    auto group = world->CreateSystemsGroup();
    group->AddSystem(std::make_shared<UnitHealthBarStateSystem>());
    world->AddSystemsGroup(0, group);
    world->Update(0.02f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Entity unit = world->CreateEntity();
        // The canvas component is left empty, so the marks are decided without a view.
        world->GetStash<UnitCanvasComponent>().Set(unit, {});
        // The maximum comes first, then the current health.
        world->GetStash<Combat::HealthComponent>().Set(unit, {100, c.current});
        if (c.player)
            world->GetStash<ControlledByPlayer>().Set(unit, {});
        if (c.enter)
            world->GetStash<Combat::EnterBattleStateFrame>().Set(unit, {});
        if (c.exit)
            world->GetStash<Combat::ExitBattleStateFrame>().Set(unit, {});
        if (c.regenerated)
            world->GetStash<Combat::HealthRegeneratedFrame>().Set(unit, {});
        if (c.inBattle)
            world->GetStash<Combat::InBattleStateFlag>().Set(unit, {});
        // Only the late phase runs between setting up the row and checking it, so the marks have
        // to be raised there.
        world->LateUpdate(0.02f);
        EXPECT_EQ(world->GetStash<ShowHealthBarFrame>().Has(unit), c.shown);
        EXPECT_EQ(world->GetStash<HideHealthBarFrame>().Has(unit), c.hidden);
        // Each row gets its own entity, and disposing of it takes along its marks, so nothing
        // carries over to the next row.
        world->DisposeEntity(unit);
        world->CleanupUpdate(0.02f);
    }
    world->Dispose();
}

}  // namespace
}  // namespace Cobbleton::Units
