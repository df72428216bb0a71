/*
 * Checks the player's preview, a second unit entity whose own copy of the model hangs under a rig
 * and mirrors the player. The fixture builds a player as it stands in its creation frame, and
 * Create() runs that frame; afterwards the preview is found through the player's reference or the
 * rig. The tests then change one side and look at the other. A full frame covers the world and
 * then the engine harness, because destroyed game objects go in the harness's frame.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "audio/feedback/UnitFeedback.h"
#include "combat/attack/AttackComponent.h"
#include "combat/attack/AttackProcess.h"
#include "combat/health/HealthComponent.h"
#include "combat/health/IsDeadFlag.h"
#include "combat/modifications/AddModifications.h"
#include "items/equipment/EquipmentComponent.h"
#include "items/pickups/PickupComponents.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/scenes/Template.h"
#include "platform/engine/scenes/TemplateLibrary.h"
#include "support/EngineHarness.h"
#include "units/Registration.h"
#include "units/Unit.h"
#include "units/animation/UnitAnimator.h"
#include "units/components/PlayerComponents.h"
#include "units/equipment/UnitEquipmentComponent.h"
#include "units/leveling/PlayerLeveling.h"
#include "units/movement/MovementComponents.h"
#include "units/player/PlayerComponents.h"
#include "units/player/PlayerPreview.h"
#include "units/player/PlayerRegistration.h"
#include "units/player/PlayerSkin.h"
#include "units/stats/StatsComponents.h"
#include "units/wearables/UnitWearableComponent.h"
#include "world/ControlledByPlayer.h"
#include "world/WorldTestSupport.h"
#include "world/common/EffectsComponent.h"

namespace Cobbleton::Units {
namespace {

using Kestrel::Ecs::Entity;
using Kestrel::Engine::GameObject;
using Kestrel::Engine::Transform;

// References go by id: 3 is Spine, which also serves as a holder point inside the model, and 10 is
// Hair. Hand is inactive so that the layer change can be checked on hidden parts.
constexpr const char* ModelTemplate = R"({"root": {"id": 1, "name": "Player", "components": [
    {"type": "PlayerSkin", "fields": {"renderers": [{"type": "Hair", "renderer": {"ref": 10}}]}}],
    "children": [
        {"id": 2, "name": "Armature", "children": [{"id": 3, "name": "Spine"}, {"id": 5, "name": "Hand", "active": false}]},
        {"id": 10, "name": "Hair", "components": [{"type": "SkinnedMeshRenderer", "fields": {"rootBone": {"ref": 3}, "bones": [{"ref": 3}], "mesh": "hair"}}]}]}})";

// Differs from 0, the layer of the player's own model, so a copy that was moved to it can be told
// from its source.
constexpr int PreviewLayer = 17;

// The hooks do nothing; what the tests compare is the address. Copy() returns a new object, so
// unequal pointers tell a copy from the original.
class CountingModification final : public Combat::IModification {
public:
    void OnAdd(Kestrel::Ecs::World&, Entity) override {}
    void OnUpdate(Kestrel::Ecs::World&, Entity) override {}
    void OnRemove(Kestrel::Ecs::World&, Entity) override {}
    void Modify(Kestrel::Ecs::World&, Entity) override {}
    std::shared_ptr<IModification> Copy() const override { return std::make_shared<CountingModification>(); }
};

// A player unit as the factory leaves it in its creation frame, the rig in the boot scene and the
// preview systems in their order.
class PlayerPreviewTest : public ::testing::Test {
protected:
    PlayerPreviewTest() {
        // The types are registered before the template is loaded, because its text names
        // PlayerSkin as a component type.
        RegisterComponents();
        RegisterPlayerComponents();
        const GameObject& model =
            harness.runtime.GetTemplates().LoadFromText("Models/Player", ModelTemplate, "templates/Models/Player.json").Root();
        playerModel = &Kestrel::Engine::Instantiate(model);
        GameObject& rigObject = GameObject::Create("Rig");
        // Copies of the model are hung under the anchor, so its child count tells how many there
        // are.
        GameObject& anchor = GameObject::Create("Anchor", &rigObject.GetTransform());
        rigAnimator = &anchor.AddComponent<Kestrel::Engine::Animator>();
        // AddComponent() gives a reference to an object that a shared pointer already owns.
        // shared_from_this() joins that ownership; a new shared pointer made from the address
        // would delete the rig a second time.
        rig = std::static_pointer_cast<PlayerPreviewRig>(rigObject.AddComponent<PlayerPreviewRig>().shared_from_this());
        rig->Set(&anchor.GetTransform(), rigAnimator, Kestrel::Engine::LayerMask::Single(PreviewLayer));

        auto group = world->CreateSystemsGroup();
        // The creation and the destroy system get the same rig, which names the current preview
        // and outlives the world.
        group->AddSystem(std::make_shared<PlayerPreviewCreationSystem>(rig));
        group->AddSystem(std::make_shared<PlayerPreviewChangeLevelSystem>());
        group->AddSystem(std::make_shared<PlayerPreviewEquipmentSystem>());
        group->AddSystem(std::make_shared<PlayerPreviewDestroySystem>(rig));
        group->AddSystem(std::make_shared<PlayerPreviewEquipmentPickupSystem>());
        world->AddSystemsGroup(0, group);

        levels = world->CreateEntity();
        PlayerUnitTemplate levelTable;
        // The player below is on level 1, the one with a modification. Level 0 has none, so a
        // request with one modification shows that the current level was read.
        levelTable.levels.resize(2);
        levelTable.levels[1].modifications = {levelModification};
        world->GetStash<PlayerUnitTemplate>().Set(levels, levelTable);

        player = world->CreateEntity();
        // Starts with the skin to copy and an empty preview, which is filled in during the
        // creation frame.
        world->GetStash<PlayerPreviewReference>().Set(
            player, {Kestrel::Engine::Ref<PlayerSkin>(playerModel->GetComponent<PlayerSkin>()), Entity{}});
        world->GetStash<PlayerUnitStateComponent>().Set(player, {"player", 1, levels});
        world->GetStash<ControlledByPlayer>().Set(player, {});
        UnitStatsComponent stats;
        stats.modifiedStats.health = 140;
        stats.modifiedStats.movementSpeed = 4.5f;
        stats.modifiedStats.rotationSpeed = 720;
        world->GetStash<UnitStatsComponent>().Set(player, stats);
        // Wounded, 20 of 140, so a health that was merely copied would differ from the full one
        // the preview must have.
        world->GetStash<Combat::HealthComponent>().Set(player, {140, 20});
        sword = world->CreateEntity();
        helmet = world->CreateEntity();
        UnitEquipmentComponent equipment;
        equipment.equipmentStorage = {sword, helmet};
        equipment.AddEquipToSlot(helmet, WearableSlot::Helmet);
        world->GetStash<UnitEquipmentComponent>().Set(player, equipment);
        UnitWearableComponent wearable;
        // One point lies inside the model and one on an object of its own: a copy of the model has
        // a counterpart for the first but none for the second.
        wearable.points.points = {{"back", Kestrel::Engine::Ref<Transform>(playerModel->GetTransform().Find("Armature/Spine"))},
                                  {"weapon", Kestrel::Engine::Ref<Transform>(&GameObject::Create("WeaponHolder").GetTransform())}};
        world->GetStash<UnitWearableComponent>().Set(player, wearable);
        world->GetStash<UnitCreatedFrame>().Set(player, {});
    }
    ~PlayerPreviewTest() override {
        // One test disposes of the world itself, and that must not be done twice.
        if (!world->IsDisposed()) {
            world->Dispose();
        }
    }

    Entity Preview() const { return world->GetStash<PlayerPreviewReference>().Get(player).preview; }
    void Frame() {
        world->Update(0.02f);
        world->CleanupUpdate(0.02f);
        harness.RunFrame();  // the destroyed objects go
    }
    // The creation frame (its mark is another system's one-frame component).
    void Create() {
        Frame();
        // Left in place, the mark would make the next frame look like the creation frame again.
        world->GetStash<UnitCreatedFrame>().Remove(player);
    }

    Kestrel::Testing::EngineHarness harness;
    std::shared_ptr<Kestrel::Ecs::World> world = Testing::MakeWorld();
    GameObject* playerModel = nullptr;
    Kestrel::Engine::Animator* rigAnimator = nullptr;
    std::shared_ptr<PlayerPreviewRig> rig;
    std::shared_ptr<Combat::IModification> levelModification = std::make_shared<CountingModification>();
    Entity levels;
    Entity player;
    Entity sword;
    Entity helmet;
};

// The preview shares the player's equipment entities but has its own model, holder points and
// health. It is blocked from attacking and moving, and it lacks ControlledByPlayer and
// PlayerUnitStateComponent, so a filter for the player's unit by either of these does not match
// it.
TEST_F(PlayerPreviewTest, TheCreationFrameCopiesTheModelUnderTheRigAndMirrorsTheUnit) {
    Create();
    const Entity preview = Preview();
    ASSERT_TRUE(preview.IsAlive());
    EXPECT_EQ(rig->Preview(), preview);
    const PlayerPreview& mirror = world->GetStash<PlayerPreview>().Get(preview);
    EXPECT_EQ(mirror.target, player);
    Transform* copy = mirror.skin.Get();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Parent(), rig->Anchor());
    EXPECT_NE(&copy->GetGameObject(), playerModel);
    EXPECT_EQ(copy->GetGameObject().Layer(), PreviewLayer);
    EXPECT_EQ(copy->Find("Armature/Hand")->GetGameObject().Layer(), PreviewLayer) << "inactive parts too";
    EXPECT_EQ(playerModel->Layer(), 0) << "the player's own model keeps its layer";
    EXPECT_EQ(world->GetStash<SkinWearerComponent>().Get(preview).skin.Get(), copy->GetGameObject().GetComponent<PlayerSkin>());
    EXPECT_EQ(world->GetStash<UnitWearableComponent>().Get(preview).points.GetHolder("back"), copy->Find("Armature/Spine"))
        << "the holder points are the copy's own";
    EXPECT_EQ(world->GetStash<UnitWearableComponent>().Get(preview).points.GetHolder("weapon"), copy)
        << "one outside the model holds on the copy itself";

    const auto& health = world->GetStash<Combat::HealthComponent>().Get(preview);
    EXPECT_EQ(health.maxHealth, 140);
    EXPECT_EQ(health.currentHealth, 140) << "full, whatever the player's wounds";
    EXPECT_FLOAT_EQ(world->GetStash<MovementComponent>().Get(preview).speed, 4.5f);
    EXPECT_FLOAT_EQ(world->GetStash<RotationComponent>().Get(preview).speed, 720);
    EXPECT_TRUE(world->GetStash<Combat::AttackBlockFlag>().Has(preview));
    EXPECT_TRUE(world->GetStash<MovementBlockFlag>().Has(preview));
    EXPECT_FALSE(world->GetStash<ControlledByPlayer>().Has(preview));
    EXPECT_FALSE(world->GetStash<PlayerUnitStateComponent>().Has(preview));
    const auto& equipment = world->GetStash<UnitEquipmentComponent>().Get(preview);
    EXPECT_EQ(equipment.equipmentStorage, (std::vector<Entity>{sword, helmet}));
    EXPECT_EQ(equipment.GetEquipInSlot(WearableSlot::Helmet), helmet);
    EXPECT_EQ(world->GetStash<UnitAnimator>().Get(preview).Animator(), rigAnimator);
}

// The update step runs alone, so the request entity is read before any clean-up. The key is the
// preview, which keeps its modifications apart from those that the player's level adds under the
// player's key.
TEST_F(PlayerPreviewTest, ThePreviewGetsCopiesOfTheCurrentLevelsModifications) {
    std::vector<Combat::AddModifications> requests;
    auto& stash = world->GetStash<Combat::AddModifications>();
    world->Update(0.02f);
    for (const Entity entity : world->Filter().With<Combat::AddModifications>().Build()) {
        requests.push_back(stash.Get(entity));
    }
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].target, Preview());
    EXPECT_EQ(requests[0].key, Preview());
    ASSERT_EQ(requests[0].modifications.size(), 1u);
    EXPECT_NE(requests[0].modifications[0], levelModification) << "a copy, not the level's own object";
}

// Whichever side gets the request, both must hold it after one update, with the same equipment.
// The preview also gets the changed mark, the one that refreshes an open player menu.
TEST_F(PlayerPreviewTest, EquipmentRequestsGoBothWays) {
    Create();
    const Entity preview = Preview();
    struct Case {
        const char* name;
        bool onPlayer;
        bool equip;  // else a take-off
    };
    for (const Case& c : {Case{"the player equips", true, true}, Case{"the player takes off", true, false},
                          Case{"the menu equips the preview", false, true}, Case{"the menu takes off", false, false}}) {
        SCOPED_TRACE(c.name);
        const Entity on = c.onPlayer ? player : preview;
        if (c.equip) {
            world->GetStash<EquipRequest>().Set(on, {sword, RequestType::Manual, false});
        } else {
            world->GetStash<RemoveEquipRequest>().Set(on, {helmet, RequestType::Manual});
        }
        // Update and clean-up run apart, because the changed mark lives for one frame and has to
        // be seen between the two.
        world->Update(0.02f);
        for (const Entity unit : {player, preview}) {
            if (c.equip) {
                ASSERT_TRUE(world->GetStash<EquipRequest>().Has(unit));
                EXPECT_EQ(world->GetStash<EquipRequest>().Get(unit).equipment, sword);
            } else {
                ASSERT_TRUE(world->GetStash<RemoveEquipRequest>().Has(unit));
                EXPECT_EQ(world->GetStash<RemoveEquipRequest>().Get(unit).equipment, helmet);
            }
        }
        EXPECT_TRUE(world->GetStash<UnitEquipmentChangedFrame>().Has(preview));
        world->CleanupUpdate(0.02f);
        EXPECT_FALSE(world->GetStash<UnitEquipmentChangedFrame>().Has(preview)) << "one frame";
        // The requests still stand after the update and would be passed on again in the next case.
        // Clearing both kinds on both units covers all four cases.
        world->GetStash<EquipRequest>().Remove(player);
        world->GetStash<EquipRequest>().Remove(preview);
        world->GetStash<RemoveEquipRequest>().Remove(player);
        world->GetStash<RemoveEquipRequest>().Remove(preview);
    }
}

// The level comes from the frame placed on the player and not from the level table. One request
// entity has to remove the old modifications, add the new ones under the preview's key and set the
// base health to 200.
TEST_F(PlayerPreviewTest, ALevelUpIsMirroredWithItsOwnModificationsAndStats) {
    Create();
    const Entity preview = Preview();
    PlayerUnitTemplate::Level level;
    level.stats.health = 200;
    level.modifications = {levelModification};
    level.idleHealthRegen = 9;
    world->GetStash<PlayerLevelUpFrame>().Set(player, {level});
    world->Update(0.02f);
    int mirrored = 0;
    for (const Entity entity : world->Filter().With<ChangeUnitBaseStats>().Build()) {
        ++mirrored;
        EXPECT_EQ(world->GetStash<ChangeUnitBaseStats>().Get(entity).unit, preview);
        EXPECT_EQ(world->GetStash<ChangeUnitBaseStats>().Get(entity).baseStats.health, 200);
        ASSERT_TRUE(world->GetStash<Combat::RemoveModifications>().Has(entity));
        EXPECT_EQ(world->GetStash<Combat::RemoveModifications>().Get(entity).key, preview);
        const auto& add = world->GetStash<Combat::AddModifications>().Get(entity);
        // The arrays are compared by pointer, so the same objects are asked for here, unlike at
        // the creation, where copies are expected.
        EXPECT_EQ(add.modifications, Combat::ModificationArray{levelModification}) << "the level's own objects";
    }
    EXPECT_EQ(mirrored, 1);
}

// The player stores two axes, so the same entity enters the preview's storage twice. The other
// pick-up goes to a different owner; if it counted too, there would be three.
TEST_F(PlayerPreviewTest, PickedUpEquipmentIsOwnedByThePreviewOncePerUnit) {
    Create();
    const Entity axe = world->CreateEntity();
    const Entity store = world->CreateEntity();
    world->GetStash<Items::StoreItem>().Set(store, {Items::CountedEntityItem{axe, 2}, player});
    world->GetStash<Items::StoreEquipmentItem>().Set(store, {axe});
    const Entity other = world->CreateEntity();
    world->GetStash<Items::StoreItem>().Set(other, {Items::CountedEntityItem{axe, 1}, world->CreateEntity()});
    world->GetStash<Items::StoreEquipmentItem>().Set(other, {axe});
    world->Update(0.02f);
    EXPECT_EQ(world->GetStash<UnitEquipmentComponent>().Get(Preview()).equipmentStorage,
              (std::vector<Entity>{sword, helmet, axe, axe}));
}

// The player's death must take the preview, the copied model and both links to it, the one on the
// player and the one in the rig. The second half shows that the rig can be used again.
TEST_F(PlayerPreviewTest, ADeadPlayersPreviewGoesAndTheRigHoldsNone) {
    Create();
    const Entity preview = Preview();
    // Taken by value before the frame, since the component it comes from goes with the preview.
    const Kestrel::Engine::Ref<Transform> copy = world->GetStash<PlayerPreview>().Get(preview).skin;
    world->GetStash<Combat::IsDeadFlag>().Set(player, {});
    Frame();
    EXPECT_FALSE(preview.IsAlive());
    EXPECT_EQ(copy.Get(), nullptr) << "the copied model is destroyed";
    EXPECT_FALSE(world->GetStash<PlayerPreviewReference>().Has(player));
    EXPECT_TRUE(rig->Preview().IsNull());
    EXPECT_EQ(rig->Anchor()->ChildCount(), 0);

    // A new unit brings a new preview.
    const Entity next = world->CreateEntity();
    // This unit has nothing but the reference and the creation mark, so a preview must also come
    // about without stats, health, equipment or a level.
    world->GetStash<PlayerPreviewReference>().Set(
        next, {Kestrel::Engine::Ref<PlayerSkin>(playerModel->GetComponent<PlayerSkin>()), Entity{}});
    world->GetStash<UnitCreatedFrame>().Set(next, {});
    Frame();
    EXPECT_TRUE(world->GetStash<PlayerPreviewReference>().Get(next).preview.IsAlive());
    EXPECT_EQ(rig->Preview(), world->GetStash<PlayerPreviewReference>().Get(next).preview);
}

// The rig stays when the world ends, so it must neither name a dead preview nor keep its model.
// Frame() would update the disposed world, hence the direct call to the harness.
TEST_F(PlayerPreviewTest, TheStagesWorldTakesItsPreviewAlong) {
    Create();
    ASSERT_EQ(rig->Anchor()->ChildCount(), 1);
    world->Dispose();
    harness.RunFrame();
    EXPECT_TRUE(rig->Preview().IsNull());
    EXPECT_EQ(rig->Anchor()->ChildCount(), 0);
}

// The field is a mask, but the copy is put on a single layer, so a mask that names two layers or
// none gives no usable index and the load has to fail.
TEST(PlayerPreviewRigTest, TheRigsLayerMustBeExactlyOne) {
    Kestrel::Testing::EngineHarness harness;
    RegisterPlayerComponents();
    struct Case {
        const char* layer;
        bool accepted;
    };
    // 131072 is layer 17 alone; 6 holds layers 1 and 2.
    for (const Case& c : {Case{"131072", true}, Case{"[]", false}, Case{"6", false}, Case{"0", false}}) {
        SCOPED_TRACE(c.layer);
        // The value goes into the JSON as text, so a case can hold the empty list as well as a
        // number.
        const std::string text = std::string(R"({"root": {"id": 1, "name": "Rig", "components": [{"type": "PlayerPreviewRig", "fields": {"layer": )") +
                                 c.layer + "}}]}}";
        if (c.accepted) {
            const GameObject& root =
                harness.runtime.GetTemplates().LoadFromText("Rig/Good", text, "templates/Rig/Good.json").Root();
            EXPECT_EQ(root.GetComponent<PlayerPreviewRig>()->LayerIndex(), 17);
        } else {
            try {
                harness.runtime.GetTemplates().LoadFromText(std::string("Rig/") + c.layer, text, "templates/Rig/Bad.json");
                // Reached only if the load did not throw, so a bad mask that gets through fails
                // the case.
                ADD_FAILURE() << "accepted";
            } catch (const std::exception& error) {
                // The message has to name the field, so that a broken template can be traced to
                // it.
                EXPECT_NE(std::string(error.what()).find("layer"), std::string::npos) << error.what();
            }
        }
    }
}

}  // namespace
}  // namespace Cobbleton::Units
