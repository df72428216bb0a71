/*
 * Tests the components and small systems that units and world objects share: effects, collider
 * measures, process times, clip timings, loading and activation flags, and the navigation agent.
 * Plain records are built and queried directly, systems run as one stage group in a world, and
 * providers and authored records are loaded from template text to check the path from file to
 * component. Several records follow the same pattern, in which overrides are laid over base values
 * and later removed by key or id.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "WorldTestSupport.h"
#include "platform/base/Exceptions.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/scenes/ComponentRegistry.h"
#include "platform/engine/scenes/Fields.h"
#include "platform/engine/scenes/Template.h"
#include "platform/engine/scenes/TemplateLibrary.h"
#include "platform/nav/engine/PathFinderComponent.h"
#include "stages/components/IsLoadingFlag.h"
#include "stages/components/WorldObjectComponent.h"
#include "support/EngineHarness.h"
#include "world/CobbleWorld.h"
#include "world/Registration.h"
#include "world/common/CommonTags.h"
#include "world/common/EffectsComponent.h"
#include "world/common/LoadingCompleteTrackSystem.h"
#include "world/common/PhysicsComponent.h"
#include "world/common/ProcessorComponent.h"
#include "world/common/RemoveOverrideEffectSystem.h"
#include "world/common/UnitAgent.h"
#include "world/common/activation/WorldObjectActivateSystem.h"
#include "world/common/animations/AnimatorClipTimings.h"
#include "world/uniqueid/UniqueIdComponent.h"
#include "world/uniqueid/UniqueIdProvider.h"

namespace Cobbleton::Testing {
namespace {

using namespace Ecs::Common;
using Kestrel::Engine::GameObject;
using Kestrel::Engine::Vector3;

// Leaves the vfx reference unset. The tests below give entries of one id different points, so the
// returned point tells which entry was found.
Fx::PointedVFX Effect(std::string id, Fx::PointType point) {
    Fx::PointedVFX effect;
    effect.id = std::move(id);
    effect.point = point;
    return effect;
}

TEST(EffectsComponentTest, OverridesWinUntilRemoved) {
    EffectsComponent effects;
    // Settings are changed through Edit() and read through the arrow or star operator, which
    // matters once copies share them.
    effects.settings.Edit().effects = {Effect("muzzle", Fx::PointType::Weapon),
                                       Effect("hit", Fx::PointType::BodyCenter),
                                       Effect("hit", Fx::PointType::Head)};
    bool exists = false;
    EXPECT_EQ(effects.GetHitEffect(exists).point, Fx::PointType::BodyCenter);  // the first entry
    // The override has the same id as two base entries and hides both while it is present.
    effects.AddOverrideEffects({Effect("hit", Fx::PointType::Root)});
    EXPECT_EQ(effects.GetHitEffect(exists).point, Fx::PointType::Root);
    EXPECT_TRUE(exists);
    // The point given here, Point1, matches no stored entry; the override still goes, and the base
    // entry that was hidden shows again.
    effects.RemoveOverrideEffects({Effect("hit", Fx::PointType::Point1)});  // by id
    EXPECT_EQ(effects.GetHitEffect(exists).point, Fx::PointType::BodyCenter);
    EXPECT_TRUE(effects.GetMuzzleEffect(exists).id == "muzzle" && exists);
    // The flag was true after the line above, so this also shows that a failed lookup sets it to
    // false instead of leaving it alone.
    effects.GetLuckyHitEffect(exists);
    EXPECT_FALSE(exists);
}

// A gun takes its unit's effects as a copy of the component: the copy shares the settings, and
// editing either side leaves the other as it was.
TEST(EffectsComponentTest, CopiesShareTheSettingsUntilOneIsEdited) {
    EffectsComponent unit;
    unit.settings.Edit().effects = {Effect("muzzle", Fx::PointType::Weapon)};
    EffectsComponent gun = unit;
    // Compares the addresses of the settings objects, not their contents: copying the component
    // did not copy the settings.
    EXPECT_EQ(&*gun.settings, &*unit.settings);

    // Edit() gives the gun settings of its own before the new entry is added, so the unit does not
    // see it.
    gun.settings.Edit().effects.push_back(Effect("hit", Fx::PointType::Head));
    bool exists = false;
    unit.GetHitEffect(exists);
    EXPECT_FALSE(exists);
    EXPECT_EQ(gun.GetHitEffect(exists).point, Fx::PointType::Head);
    EXPECT_TRUE(exists);

    // Now the other side is edited. The gun keeps "muzzle", and a component made from nothing has
    // empty settings that can still be dereferenced.
    unit.settings.Edit().effects.clear();
    EXPECT_TRUE(gun.GetMuzzleEffect(exists).id == "muzzle" && exists);
    EXPECT_TRUE(EffectsComponent{}.settings->effects.empty());
}

// Height is the top of the collider above the object's origin: 0.5 + 3/2 = 2 for the box, 1 + 2/2
// = 2 for the capsule. The sphere adds half its radius, 1 + 2/2 = 2. A given radius of 0 means it
// is taken from the collider, which for the box is half its vertical size, 3/2 = 1.5.
TEST(PhysicsComponentTest, HeightAndRadiusByColliderKind) {
    Kestrel::Testing::EngineHarness harness;
    GameObject& object = GameObject::Create("Unit");
    auto& box = object.AddComponent<Kestrel::Engine::BoxCollider>();
    box.SetSize({1, 3, 1});
    box.SetCenter({0, 0.5f, 0});
    auto& capsule = object.AddComponent<Kestrel::Engine::CapsuleCollider>();
    capsule.SetHeight(2);
    capsule.SetRadius(0.5f);
    capsule.SetCenter({0, 1, 0});
    auto& sphere = object.AddComponent<Kestrel::Engine::SphereCollider>();
    sphere.SetRadius(2);
    sphere.SetCenter({0, 1, 0});
    struct Case {
        const char* name;
        Kestrel::Engine::Collider* collider;
        // Replaces the collider's own radius when it is not 0. Without a collider it is used as it
        // stands, and the height is 0.
        float given;
        float height;
        float radius;
    };
    const Case cases[] = {
        {"box", &box, 0, 2, 1.5f},
        {"capsule", &capsule, 0, 2, 0.5f},
        {"capsule, radius given", &capsule, 0.3f, 2, 0.3f},
        {"sphere: half the radius", &sphere, 0, 2, 2},
        {"none", nullptr, 0.7f, 0, 0.7f},
    };
    for (const Case& c : cases) {
        const PhysicsComponent physics = PhysicsComponent::Create(c.collider, c.given);
        EXPECT_FLOAT_EQ(physics.height, c.height) << c.name;
        EXPECT_FLOAT_EQ(physics.radius, c.radius) << c.name;
    }
    // The component is a temporary that is gone after this statement; the change stays because it
    // was made on the box itself.
    PhysicsComponent::Create(&box, 0).DisableCollider();
    EXPECT_FALSE(box.Enabled());
}

TEST(ProcessorComponentTest, TimeFromTheCurveUnlessSet) {
    ProcessorComponent processor;
    processor.timeData.modifier = 10;
    processor.timeData.ticks = 4;
    processor.tick = 2;
    // The curve is read at tick / ticks = 2/4 = 0.5 and scaled by the modifier of 10. The result
    // of 5 means that the default curve gives 0.5 there.
    EXPECT_FLOAT_EQ(processor.MaxTime(), 5);
    // 6 of 5 would be 1.2, so the share is capped at 1.
    processor.currentTime = 6;
    EXPECT_FLOAT_EQ(processor.Percent(), 1);
    EXPECT_TRUE(processor.IsComplete());
    // An explicit maximum takes the place of the curve: 6/12 = 0.5, and the process that was
    // complete is not any more.
    processor.maxTime = 12;
    EXPECT_FLOAT_EQ(processor.Percent(), 0.5f);
    EXPECT_FALSE(processor.IsComplete());
    // Setting it back to 0 returns to the curve. With ticks at 0 the division is avoided and the
    // curve is read at 0, which gives a maximum of 0, and a process of no length counts as
    // finished.
    processor.maxTime = 0;
    processor.timeData.ticks = 0;  // no steps: read at 0, a process of no time
    EXPECT_FLOAT_EQ(processor.Percent(), 1);
}

TEST(AnimatorClipTimingsTest, OverridesThenBaseThenAFailureNamingTheKey) {
    Animations::AnimatorClipTimings timings;
    timings.baseTimings["attack"] = {"attack", 1.0f, 0.5f};
    // "shoot" exists just as an override, while "attack" covers a base entry, so the two lookups
    // below take both ways into the overrides.
    timings.AddOverrides({{"shoot", 0.4f, 0.2f}, {"attack", 0.8f, 0.3f}});
    EXPECT_FLOAT_EQ(timings.GetTiming("shoot").duration, 0.4f);
    EXPECT_FLOAT_EQ(timings.GetTiming("attack").pointer, 0.3f);
    // Removal goes by key, so the zero duration and pointer do not matter. The base pointer of 0.5
    // is found again.
    timings.RemoveOverrides({{"attack", 0, 0}});
    EXPECT_FLOAT_EQ(timings.GetTiming("attack").pointer, 0.5f);
    bool exists = true;
    // The form with the flag reports a missing key by a null pointer and false; the form without
    // it throws, as the next block checks.
    EXPECT_EQ(timings.GetTiming("dig", exists), nullptr);
    EXPECT_FALSE(exists);
    try {
        (void)timings.GetTiming("dig");
        // Reached when GetTiming returns instead of throwing. Without it the test would pass
        // silently in that case.
        ADD_FAILURE() << "no failure";
    } catch (const Kestrel::NotImplementedException& failure) {
        EXPECT_STREQ(failure.what(), "Нет тайминга с ключом dig");
    }
}

// Builds the group but does not push it, so that a test can prepare entities before the systems
// first run.
class CommonSystemsTest : public ::testing::Test {
protected:
    void SetUp() override {
        world = MakeWorld();
        cobble = std::make_unique<Ecs::CobbleWorld>(world);
        group = GroupBuilder(Ecs::SystemGroupIds::Stage)
                    .Late(std::make_shared<Ecs::Initialization::LoadingCompleteTrackSystem>())
                    .Late(std::make_shared<Activation::WorldObjectActivateSystem>())
                    .Late(std::make_shared<RemoveOverrideEffectSystem>())
                    .Build();
    }
    void TearDown() override { world->Dispose(); }
    // Counts the flags across the world, which lets a test see both a missing flag and a second
    // one.
    std::size_t Completed() { return world->GetStash<Ecs::Initialization::LoadingCompleteFlag>().Count(); }

    std::shared_ptr<World> world;
    std::unique_ptr<Ecs::CobbleWorld> cobble;
    std::shared_ptr<Ecs::Systems::WorldSystemGroup> group;
};

TEST_F(CommonSystemsTest, LoadingCompleteIsSetOnceNoEntityLoads) {
    const Entity loading = world->CreateEntity();
    // Set before the group is pushed. If the systems ran with no entity loading, the first frame
    // would already mark loading as complete.
    world->GetStash<Stages::IsLoadingFlag>().Add(loading);
    cobble->PushSystems(group);
    RunFrame(*world);
    EXPECT_EQ(Completed(), 0u);
    world->GetStash<Stages::IsLoadingFlag>().Remove(loading);
    RunFrame(*world);
    EXPECT_EQ(Completed(), 1u);
    // A later round of loading does not start the tracking again: the count stays at 1 when it
    // begins and after it ends.
    world->GetStash<Stages::IsLoadingFlag>().Add(world->CreateEntity());
    RunFrame(*world);
    world->GetStash<Stages::IsLoadingFlag>().RemoveAll();
    RunFrame(*world);
    EXPECT_EQ(Completed(), 1u);
    cobble->RemoveSystems(group);
    EXPECT_EQ(Completed(), 0u);  // its entity went with the group
}

TEST_F(CommonSystemsTest, PlacedObjectsActivateAndOverridesGoOnRequest) {
    cobble->PushSystems(group);
    RunFrame(*world);
    const Entity placed = world->CreateEntity();
    // The component that marks a placed object. The loose entity below makes the same activation
    // request without it and stays inactive.
    world->GetStash<Stages::WorldObjectComponent>().Add(placed, {"Chest", "chest-1"});
    world->GetStash<Activation::ActivateEntityFlag>().Add(placed);
    const Entity loose = world->CreateEntity();  // not a placed object: left alone
    world->GetStash<Activation::ActivateEntityFlag>().Add(loose);
    EffectsComponent& effects = world->GetStash<EffectsComponent>().Add(placed);
    effects.AddOverrideEffects({Effect("hit", Fx::PointType::Head), Effect("muzzle", Fx::PointType::Weapon)});
    // Asks for "hit" with the point Root although the override has Head; the id alone decides
    // which override goes, and "muzzle" stays.
    world->GetStash<RemoveOverrideEffectFrame>().Add(placed, {{Effect("hit", Fx::PointType::Root)}});
    RunFrame(*world);
    EXPECT_TRUE(world->GetStash<Activation::IsActive>().Has(placed));
    // The request flag is used up by the activation, so it does not repeat in the next frame.
    EXPECT_FALSE(world->GetStash<Activation::ActivateEntityFlag>().Has(placed));
    EXPECT_FALSE(world->GetStash<Activation::IsActive>().Has(loose));
    EXPECT_EQ(effects.FindOverride("hit"), nullptr);
    EXPECT_NE(effects.FindOverride("muzzle"), nullptr);
    EXPECT_FALSE(world->GetStash<RemoveOverrideEffectFrame>().Has(placed));  // one frame
}

TEST_F(CommonSystemsTest, ProvidersPutTheirComponentsOnTheObjectsEntity) {
    Kestrel::Testing::EngineHarness harness;
    // The provider types have to be registered before the text below is parsed, since it names
    // them.
    Ecs::RegisterComponents();
    auto& prototype = harness.runtime.GetTemplates()
                          .LoadFromText("Objects/Gate", R"({"root": {"name": "Gate", "components": [
        {"type": "UniqueIdProvider", "fields": {"id": "gate-1"}}, {"type": "IsActiveProvider"},
        {"type": "ShouldUpdateFlagProvider"}]}})",
                                        "templates/Objects/Gate.json")
                          .Root();
    GameObject& gate = Kestrel::Engine::Instantiate(prototype);
    auto* provider = gate.GetComponent<Ecs::UniqueId::UniqueIdProvider>();
    ASSERT_NE(provider, nullptr);
    // The checks below find the components of all three providers on this one entity, so providers
    // of the same object share it.
    const Entity entity = provider->GetEntity();
    EXPECT_EQ(world->GetStash<Ecs::UniqueId::UniqueIdComponent>().Get(entity).id, "gate-1");
    EXPECT_TRUE(world->GetStash<Activation::IsActive>().Has(entity));
    EXPECT_TRUE(world->GetStash<ShouldUpdateFlag>().Has(entity));
    // Changes the component and not the provider. Id() then gives the new value, so the provider
    // reads the entity's component and not the id it was authored with.
    world->GetStash<Ecs::UniqueId::UniqueIdComponent>().Get(entity).id = "gate-2";
    const App::IObjectIdProvider& ids = *provider;
    EXPECT_EQ(ids.Id(), "gate-2");
}

// Carries the records a unit's scene authors, as the unit views of later subsystems will.
class UnitRecords final : public Kestrel::Engine::Component {
public:
    EffectsComponent::Settings effects;
    Animations::AnimatorClipTimings timings;
    ProcessorComponent::TimeData timeData;
    // The strings are the field names used in template text; renaming one means changing the files
    // that author it.
    static void DeclareFields(Kestrel::Engine::FieldList<UnitRecords>& fields) {
        fields.Add("effects", &UnitRecords::effects)
            .Add("timings", &UnitRecords::timings)
            .Add("timeData", &UnitRecords::timeData);
    }
};

TEST(CommonRecordsTest, FilesAuthorEffectsTimingsAndTimeData) {
    Kestrel::Testing::EngineHarness harness;
    Kestrel::Engine::ComponentRegistry::Global().Register<UnitRecords>("UnitRecords");
    // Loaded first, because the unit's effect refers to this template by its key.
    harness.runtime.GetTemplates().LoadFromText("Fx/Hit", R"({"root": {"name": "Hit"}})",
                                                "templates/Fx/Hit.json");
    // The point "head" refers to the object with id 2, which is the child named Head, so a
    // reference in the text becomes a pointer to that child's transform.
    const auto& unit = *harness.runtime.GetTemplates()
                            .LoadFromText("Units/Miner", R"({"root": {"name": "Miner", "components": [
        {"type": "UnitRecords", "fields": {
            "effects": {"points": {"head": {"ref": 2}},
                        "effects": [{"id": "hit", "point": "Head", "vfx": {"template": "Fx/Hit"}}]},
            "timings": {"baseTimings": [{"key": "dig", "duration": 1.2, "pointer": 0.4},
                                        {"key": "dig", "duration": 0.9, "pointer": 0.5}]},
            "timeData": {"modifier": 3, "ticks": 2, "curve": [[0, 1], [1, 2]]}}}],
        "children": [{"id": 2, "name": "Head"}]}})",
                                          "templates/Units/Miner.json")
                            .Root()
                            .GetComponent<UnitRecords>();
    // The authored record goes into a component of its own, the way a unit would take it over, and
    // is queried there.
    EffectsComponent effects;
    effects.settings = unit.effects;
    bool exists = false;
    const Fx::PointedVFX& hit = effects.GetHitEffect(exists);
    ASSERT_TRUE(exists);
    EXPECT_EQ(hit.point, Fx::PointType::Head);
    ASSERT_NE(hit.vfx.Get(), nullptr);
    EXPECT_EQ(hit.vfx->Name(), "Hit");
    ASSERT_NE(effects.GetPoint(Fx::PointType::Head), nullptr);
    EXPECT_EQ(effects.GetPoint(Fx::PointType::Head)->GetGameObject().Name(), "Head");
    // A point that the file does not author gives null, so callers have to check before using it.
    EXPECT_EQ(effects.GetPoint(Fx::PointType::Root), nullptr);
    EXPECT_FLOAT_EQ(unit.timings.GetTiming("dig").duration, 0.9f);  // the later entry of a key
    ProcessorComponent processor;
    processor.timeData = unit.timeData;
    // The curve runs from 1 to 2, so at 1/2 it gives 1.5, and the modifier makes that 3 * 1.5 =
    // 4.5.
    processor.tick = 1;
    EXPECT_FLOAT_EQ(processor.MaxTime(), 4.5f);
}

TEST(UnitAgentTest, DrivesTheNavigationParts) {
    Kestrel::Testing::EngineHarness harness;
    GameObject::Create("Stage").AddComponent<Kestrel::Nav::PathFinderComponent>();
    GameObject& unit = GameObject::Create("Unit");
    // The agent holds plain pointers to components that the game object owns, so it must not be
    // used after the object is gone.
    UnitAgent agent;
    agent.settings.aiPath = &unit.AddComponent<Kestrel::Nav::PathFollowerComponent>();
    agent.settings.rvo = &unit.AddComponent<Kestrel::Nav::AvoidanceControllerComponent>();
    auto& collider = unit.AddComponent<Kestrel::Engine::CapsuleCollider>();
    agent.settings.colliders = {&collider};
    // The requested 0.05 is raised to 0.1.
    agent.SetEndReachDistance(0.05f);
    EXPECT_FLOAT_EQ(agent.GetEndReachDistance(), 0.1f);
    // One call reaches both navigation parts: the path follower stops and the avoidance controller
    // is locked.
    agent.SetCanMove(false);
    EXPECT_FALSE(agent.Path()->CanMove());
    EXPECT_TRUE(agent.Path()->IsStopped());
    EXPECT_TRUE(agent.RVO()->Locked());
    EXPECT_FALSE(agent.IsMoving());
    // Releases the unit from the navigation graph, sets its gravity to zero and turns its
    // colliders off.
    agent.Disable();
    EXPECT_FALSE(agent.Path()->ConstrainInsideGraph());
    EXPECT_EQ(agent.Path()->Gravity(), Vector3::Zero());
    EXPECT_FALSE(collider.Enabled());
    // Undoes all three. The gravity is taken from the physics settings, not from a value kept by
    // Disable.
    agent.Enable();
    EXPECT_TRUE(agent.Path()->ConstrainInsideGraph());
    EXPECT_EQ(agent.Path()->Gravity(), Kestrel::Engine::Physics::Gravity());
    EXPECT_TRUE(collider.Enabled());
    // Switches the follower, the avoidance controller and the colliders off but does not delete
    // them, which is why the pointers can still be read below.
    agent.Destroy();
    EXPECT_FALSE(agent.Path()->Enabled());
    EXPECT_FALSE(agent.RVO()->Enabled());
    EXPECT_FALSE(collider.Enabled());
}

}  // namespace
}  // namespace Cobbleton::Testing
