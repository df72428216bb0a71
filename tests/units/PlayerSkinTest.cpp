/*
 * Checks how a player model wears the parts of another skin over its own, changes to a second skin
 * and goes back to its own look, and how one action does this for several wearers in a world. The
 * fixture loads a model and two skins from JSON text and makes two instances of the model. Putting
 * on a skin hides the model's own part and adds a copy beside it, so the tests look at three
 * things: whether the own part is active, which mesh the copy has, and which auxiliary parts hang
 * on the model.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/rendering/Renderer.h"
#include "platform/engine/scenes/Template.h"
#include "platform/engine/scenes/TemplateLibrary.h"
#include "support/EngineHarness.h"
#include "units/Registration.h"
#include "units/player/OverrideSkinAction.h"
#include "units/player/PlayerSkin.h"
#include "world/WorldTestSupport.h"
#include "world/database/IsDirtyFlag.h"

namespace Cobbleton::Units {
namespace {

using Kestrel::Engine::GameObject;
using Kestrel::Engine::SkinnedMeshRenderer;

// Each "ref" points to an "id" in the same text: the Hair entry refers to 14, the object named
// Hair under Body. All six renderers use the one bone Spine, so a copy bound to the model can be
// checked against a single transform.
constexpr const char* ModelTemplate = R"({"root": {"id": 1, "name": "Player", "components": [
    {"type": "PlayerSkin", "fields": {"renderers": [
        {"type": "Main", "renderer": {"ref": 10}}, {"type": "Brows", "renderer": {"ref": 11}},
        {"type": "Cloth", "renderer": {"ref": 12}}, {"type": "Glass", "renderer": {"ref": 13}},
        {"type": "Hair", "renderer": {"ref": 14}}, {"type": "Head", "renderer": {"ref": 15}}]}}],
    "children": [
        {"id": 2, "name": "Armature", "children": [{"id": 3, "name": "Spine"}]},
        {"id": 4, "name": "Body", "children": [
            {"id": 10, "name": "Main", "components": [{"type": "SkinnedMeshRenderer", "fields": {"rootBone": {"ref": 3}, "bones": [{"ref": 3}], "mesh": "main"}}]},
            {"id": 11, "name": "Brows", "components": [{"type": "SkinnedMeshRenderer", "fields": {"rootBone": {"ref": 3}, "bones": [{"ref": 3}], "mesh": "brows"}}]},
            {"id": 12, "name": "Cloth", "components": [{"type": "SkinnedMeshRenderer", "fields": {"rootBone": {"ref": 3}, "bones": [{"ref": 3}], "mesh": "cloth"}}]},
            {"id": 13, "name": "Glass", "components": [{"type": "SkinnedMeshRenderer", "fields": {"rootBone": {"ref": 3}, "bones": [{"ref": 3}], "mesh": "glass"}}]},
            {"id": 14, "name": "Hair", "components": [{"type": "SkinnedMeshRenderer", "fields": {"rootBone": {"ref": 3}, "bones": [{"ref": 3}], "mesh": "hair"}}]},
            {"id": 15, "name": "Head", "components": [{"type": "SkinnedMeshRenderer", "fields": {"rootBone": {"ref": 3}, "bones": [{"ref": 3}], "mesh": "head"}}]}]}]}})";

// Covers Hair and Cloth only, and its renderers name no bones, so any bone found on a worn copy
// must come from the model. The Lamp is an auxiliary part without a renderer.
constexpr const char* MinerSkin = R"({"root": {"id": 1, "name": "Miner", "components": [
    {"type": "PlayerSkin", "fields": {"renderers": [{"type": "Hair", "renderer": {"ref": 2}}, {"type": "Cloth", "renderer": {"ref": 3}}],
        "auxiliaryParts": [{"ref": 4}]}}],
    "children": [
        {"id": 2, "name": "MinerHair", "components": [{"type": "SkinnedMeshRenderer", "fields": {"mesh": "miner_hair"}}]},
        {"id": 3, "name": "MinerCloth", "components": [{"type": "SkinnedMeshRenderer", "fields": {"mesh": "miner_cloth"}}]},
        {"id": 4, "name": "Lamp"}]}})";

// Shares Hair with the miner skin but has no Cloth, so changing from one to the other must both
// replace a part and give one back.
constexpr const char* ChiefSkin = R"({"root": {"id": 1, "name": "Chief", "components": [
    {"type": "PlayerSkin", "fields": {"renderers": [{"type": "Hair", "renderer": {"ref": 2}}], "auxiliaryParts": [{"ref": 3}]}}],
    "children": [
        {"id": 2, "name": "ChiefHair", "components": [{"type": "SkinnedMeshRenderer", "fields": {"mesh": "chief_hair"}}]},
        {"id": 3, "name": "Hat"}]}})";

class PlayerSkinTest : public ::testing::Test {
protected:
    PlayerSkinTest() {
        // Has to come before the templates are loaded, because their text names component types
        // such as PlayerSkin.
        RegisterComponents();
        auto& templates = harness.runtime.GetTemplates();
        const GameObject& model = templates.LoadFromText("Models/Player", ModelTemplate, "templates/Models/Player.json").Root();
        miner = Skin(templates.LoadFromText("Skins/Miner", MinerSkin, "templates/Skins/Miner.json").Root());
        chief = Skin(templates.LoadFromText("Skins/Chief", ChiefSkin, "templates/Skins/Chief.json").Root());
        // Two instances of one template, so a test can dress the first and see that the second
        // stays as it was.
        player = Make(model);
        preview = Make(model);
    }

    // Joins the ownership the component already has. A new shared_ptr made from the raw pointer
    // would count separately and delete the component a second time. The root must carry a
    // PlayerSkin, as the result is not tested for null.
    static std::shared_ptr<PlayerSkin> Skin(const GameObject& root) {
        return std::static_pointer_cast<PlayerSkin>(root.GetComponent<PlayerSkin>()->shared_from_this());
    }
    static PlayerSkin* Make(const GameObject& model) {
        return Kestrel::Engine::Instantiate(model).GetComponent<PlayerSkin>();
    }
    // Looks at the model's own part, not at the copy worn over it, so false means that the part is
    // hidden by an override.
    static bool Shown(const PlayerSkin& skin, PlayerSkinType type) {
        return skin.Renderer(type)->GetGameObject().ActiveSelf();
    }
    // Gives an empty name when no copy is worn, so a failed comparison prints both names instead
    // of reading through a null pointer.
    static std::string OverrideMesh(const PlayerSkin& skin, PlayerSkinType type) {
        const SkinnedMeshRenderer* copy = skin.OverrideRenderer(type);
        return copy != nullptr ? copy->MeshName() : "";
    }

    // Declared first and so destroyed last: the skins are released while the engine is still
    // there.
    Kestrel::Testing::EngineHarness harness;
    std::shared_ptr<PlayerSkin> miner;
    std::shared_ptr<PlayerSkin> chief;
    PlayerSkin* player = nullptr;
    PlayerSkin* preview = nullptr;
};

TEST_F(PlayerSkinTest, AnOverrideReplacesOnlyThePartsItHasAndBindsThemToTheModel) {
    player->SetOverrideSkin("Skins/Miner", miner);

    EXPECT_EQ(player->CurrentSkinGuid(), "Skins/Miner");
    // These are the four types the miner skin has no renderer for.
    for (PlayerSkinType kept : {PlayerSkinType::Main, PlayerSkinType::Brows, PlayerSkinType::Glass, PlayerSkinType::Head}) {
        EXPECT_TRUE(Shown(*player, kept)) << static_cast<int>(kept);
        EXPECT_EQ(player->OverrideRenderer(kept), nullptr);
    }
    EXPECT_FALSE(Shown(*player, PlayerSkinType::Hair));
    EXPECT_FALSE(Shown(*player, PlayerSkinType::Cloth));
    const SkinnedMeshRenderer* hair = player->OverrideRenderer(PlayerSkinType::Hair);
    ASSERT_NE(hair, nullptr);
    EXPECT_EQ(hair->MeshName(), "miner_hair");
    EXPECT_EQ(hair->GetGameObject().Name(), "Hair") << "named as the own part";
    // The copy is a sibling of the part it hides, under Body, and not a child of it, where the
    // inactive parent would hide it too.
    EXPECT_EQ(hair->GetTransform().Parent(), player->Renderer(PlayerSkinType::Hair)->GetTransform().Parent());
    const Kestrel::Engine::Transform* spine = player->GetTransform().Find("Armature/Spine");
    // The spine is looked up in this instance, so a bone left pointing into the template would
    // fail here.
    EXPECT_EQ(hair->RootBone(), spine);
    ASSERT_EQ(hair->Bones().size(), 1u);
    EXPECT_EQ(hair->Bones()[0].Get(), spine);
    EXPECT_EQ(player->GetTransform().Find("Body/Hair")->GetGameObject().GetComponent<SkinnedMeshRenderer>()->MeshName(),
              "hair") << "the own part comes first by name; the copy stands beside it";
    ASSERT_EQ(player->AuxiliaryParts().size(), 1u);
    EXPECT_EQ(player->AuxiliaryParts()[0]->GetTransform().Parent(), &player->GetTransform());
    EXPECT_EQ(preview->OverrideRenderer(PlayerSkinType::Hair), nullptr) << "another model is not touched";
}

TEST_F(PlayerSkinTest, ASecondOverrideReplacesTheFirstAndNoneUndresses) {
    player->SetOverrideSkin("Skins/Miner", miner);
    // Both pointers are taken before the second override, because afterwards the model no longer
    // lists these objects.
    GameObject* lamp = player->AuxiliaryParts()[0].Get();
    SkinnedMeshRenderer* minerCloth = player->OverrideRenderer(PlayerSkinType::Cloth);
    player->SetOverrideSkin("Skins/Chief", chief);

    EXPECT_EQ(player->CurrentSkinGuid(), "Skins/Chief");
    EXPECT_EQ(OverrideMesh(*player, PlayerSkinType::Hair), "chief_hair");
    EXPECT_EQ(player->OverrideRenderer(PlayerSkinType::Cloth), nullptr);
    EXPECT_TRUE(Shown(*player, PlayerSkinType::Cloth)) << "the part B leaves alone shows again";
    EXPECT_FALSE(Shown(*player, PlayerSkinType::Hair));
    ASSERT_EQ(player->AuxiliaryParts().size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this accepts "Hat" with
    // or without a suffix added to the instance's name.
    EXPECT_EQ(player->AuxiliaryParts()[0]->Name().rfind("Hat", 0), 0u);
    // Destruction may be put off to a later point of the frame, so a pending object counts as
    // removed too.
    EXPECT_TRUE(lamp->IsDestroyPending() || lamp->IsDestroyed());
    EXPECT_TRUE(minerCloth->GetGameObject().IsDestroyPending() || minerCloth->GetGameObject().IsDestroyed());

    // The null skin is what undresses the model; the id passed along with it is not kept.
    player->SetOverrideSkin("Skins/Chief", nullptr);
    EXPECT_EQ(player->CurrentSkinGuid(), "");
    EXPECT_TRUE(Shown(*player, PlayerSkinType::Hair));
    EXPECT_EQ(player->OverrideRenderer(PlayerSkinType::Hair), nullptr);
    EXPECT_TRUE(player->AuxiliaryParts().empty());
}

TEST_F(PlayerSkinTest, TheActionDressesEveryWearerAndMarksItDirty) {
    auto world = Testing::MakeWorld();
    const Kestrel::Ecs::Entity unit = world->CreateEntity();
    const Kestrel::Ecs::Entity mirror = world->CreateEntity();
    world->GetStash<SkinWearerComponent>().Set(unit, {player});
    world->GetStash<SkinWearerComponent>().Set(mirror, {preview});
    OverrideSkinAction action("Skins/Miner", miner);
    // The target entity is left empty, so the action has to find its wearers through the world.
    action.DoAction(*world, Kestrel::Ecs::Entity{});

    for (const auto& [entity, skin] : {std::pair{unit, player}, std::pair{mirror, preview}}) {
        EXPECT_EQ(skin->CurrentSkinGuid(), "Skins/Miner");
        EXPECT_EQ(OverrideMesh(*skin, PlayerSkinType::Cloth), "miner_cloth");
        EXPECT_TRUE(world->GetStash<Ecs::Database::IsDirtyFlag>().Has(entity));
    }
    // The checks above are all EXPECTs, which do not leave the test, so a failed one still lets
    // the world be disposed.
    world->Dispose();
}

}  // namespace
}  // namespace Cobbleton::Units
