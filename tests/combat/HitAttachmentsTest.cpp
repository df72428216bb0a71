/*
 * Takes hit and telegraph attachments from JSON text through loading to their effect on world
 * entities. The text is deserialized into attachment data, LoadAsync turns the data into an
 * attachment, and Attach writes components that the tests read back from the world's stashes. Load
 * serves attachments that need no assets and hands over the finished object, while LoadWith
 * supplies DrawerAssets and hands over the task, so that a failure can be examined too. The tests
 * that use LoadWith set up an EngineHarness first, as their templates are game objects.
 */
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <typeinfo>
#include <string>
#include <vector>

#include "combat/Registration.h"
#include "combat/attachments/HitAttachments.h"
#include "combat/battle/HitComponents.h"
#include "combat/effects/HitEffectMarkers.h"
#include "combat/attack/AttackComponent.h"
#include "combat/telegraphs/AttackFillDrawers.h"
#include "combat/telegraphs/TelegraphComponents.h"
#include "combat/weapons/GunComponents.h"
#include "combat/weapons/MeleeWeaponModification.h"
#include "core/assets/IAssetLoader.h"
#include "platform/base/Exceptions.h"
#include "platform/engine/objects/GameObject.h"
#include "support/EngineHarness.h"
#include "platform/json/Json.h"
#include "platform/json/Reader.h"
#include "world/WorldTestSupport.h"

namespace Cobbleton::Combat {
namespace {

using Kestrel::Ecs::Entity;

// The type field in the text selects the concrete data class behind the interface pointer. No
// asset loader is passed, so this suits data that refers to no asset. The task has to be complete
// on return, because Result is read straight away without running a frame.
std::shared_ptr<IAttachment> Load(const std::string& text) {
    RegisterComponents();
    auto data = Kestrel::Json::Deserialize<std::shared_ptr<IAttachmentData>>(text);
    auto loading = data->LoadAsync(nullptr, {});
    EXPECT_TRUE(loading.IsCompletedSuccessfully());
    return loading.Result();
}

TEST(HitAttachmentsTest, MarkingAttachmentsActOnlyOnHitRequestsAndGunsTheOthersOnAnything) {
    struct Case {
        const char* data;
        // True when an entity with neither a CreateHitRequest nor a Gun gets marked as well.
        bool onAnything;
    };
    const Case cases[] = {
        {R"({"type": "InjuryHitAttachmentData"})", false},
        {R"({"type": "ExplosiveDeathHitAttachmentData"})", false},
        {R"({"type": "AreaHitAttachmentData", "radius": 2, "showHitVfxClosestOnly": true})", false},
        {R"({"type": "UniqueModificationAttachmentData", "sourceId": "bat", "sourceType": 1})", false},
        {R"({"type": "ActionSlowAttachmentData", "duration": 2, "slowPercentage": 20, "isStackable": true, "maxStacks": 3})", true},
        {R"({"type": "SplashHitAttachmentData", "showHitVfxClosestOnly": true})", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        auto world = Cobbleton::Testing::MakeWorld();
        const auto attachment = Load(c.data);
        const Entity other = world->CreateEntity();
        const Entity hit = world->CreateEntity();
        world->GetStash<CreateHitRequest>().Set(hit, {});
        const Entity gun = world->CreateEntity();
        world->GetStash<Gun>().Set(gun, {});
        for (const Entity entity : {other, hit, gun}) {
            attachment->Attach(*world, entity);
        }
        // One of the six markers is enough, so this tells whether Attach acted, not which
        // component it wrote.
        const auto marked = [&](Entity entity) {
            return world->GetStash<InjuryHit>().Has(entity) || world->GetStash<ExplosiveDeathHit>().Has(entity) ||
                   world->GetStash<AreaHit>().Has(entity) || world->GetStash<HitSource>().Has(entity) ||
                   world->GetStash<ActionSlowHit>().Has(entity) || world->GetStash<SplashHit>().Has(entity);
        };
        EXPECT_EQ(marked(other), c.onAnything);
        EXPECT_TRUE(marked(hit));
        EXPECT_TRUE(marked(gun));
        const auto copy = attachment->Copy();
        EXPECT_NE(copy, attachment);
        // Dereferencing makes typeid report the dynamic class, so a copy of another class would be
        // caught even though both pointers have the interface type.
        EXPECT_EQ(typeid(*copy), typeid(*attachment));
        world->Dispose();
    }
}

// Both attachments go onto one hit request, which shows that neither displaces the other. The slow
// percentage is scaled on the way: 25 in the data becomes 25 / 100 = 0.25 on the strike, while the
// duration and the stack limit arrive unchanged.
TEST(HitAttachmentsTest, TheirValuesReachTheStrike) {
    auto world = Cobbleton::Testing::MakeWorld();
    const Entity hit = world->CreateEntity();
    world->GetStash<CreateHitRequest>().Set(hit, {});
    Load(R"({"type": "ActionSlowAttachmentData", "duration": 2, "slowPercentage": 25, "isStackable": true, "maxStacks": 3})")
        ->Attach(*world, hit);
    Load(R"({"type": "UniqueModificationAttachmentData", "sourceId": "turret", "sourceType": 3})")->Attach(*world, hit);
    const ActionSlowHit& slow = world->GetStash<ActionSlowHit>().Get(hit);
    EXPECT_FLOAT_EQ(slow.slowPercentage, 0.25f) << "a percent in the data, a fraction on the strike";
    EXPECT_FLOAT_EQ(slow.duration, 2);
    EXPECT_TRUE(slow.isStackable);
    EXPECT_EQ(slow.maxStacks, 3);
    EXPECT_EQ(world->GetStash<HitSource>().Get(hit).sourceId, "turret");
    // The data gives the source type as a number, so 3 has to keep meaning Turret for such data to
    // name the right source.
    EXPECT_EQ(world->GetStash<HitSource>().Get(hit).sourceType, HitSourceType::Turret);
    world->Dispose();
}

// Area and splash both affect SingleTargetHit and HitVisuals, so the one attached last decides.
// Area then splash ends without the single-target flag and with splash's false for the visuals;
// splash then area ends with the flag and with area's true.
TEST(HitAttachmentsTest, TheListOrderDecidesBetweenSplashAndAreaAndTheLastVisualsWin) {
    const std::string area = R"({"type": "AreaHitAttachmentData", "radius": 2, "showHitVfxClosestOnly": true})";
    const std::string splash = R"({"type": "SplashHitAttachmentData", "showHitVfxClosestOnly": false})";
    struct Case {
        const char* what;
        std::vector<std::string> list;
        bool singleTarget;
        bool closestOnly;
    };
    const Case cases[] = {
        {"splash after area", {area, splash}, false, false},
        {"area after splash", {splash, area}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto world = Cobbleton::Testing::MakeWorld();
        const Entity hit = world->CreateEntity();
        world->GetStash<CreateHitRequest>().Set(hit, {});
        // The flag is present before the first Attach, so its absence after area and splash means
        // that an attachment took it off.
        world->GetStash<SingleTargetHit>().Set(hit, {});  // as the melee weapon leaves it
        for (const std::string& data : c.list) {
            Load(data)->Attach(*world, hit);
        }
        EXPECT_EQ(world->GetStash<SingleTargetHit>().Has(hit), c.singleTarget);
        EXPECT_EQ(world->GetStash<HitVisuals>().Get(hit).shouldDisableRepeatedHitVfx, c.closestOnly);
        // The AreaHit and SplashHit marks themselves stay in either order, so they can't tell
        // which attachment came last.
        EXPECT_TRUE(world->GetStash<AreaHit>().Has(hit));
        EXPECT_TRUE(world->GetStash<SplashHit>().Has(hit));
        world->Dispose();
    }
}

// "Fx/Reach" carries a reach-circle drawer, "Fx/Fill" a fill drawer, "Fx/Plain" neither; any other
// key fails to load.
class DrawerAssets final : public Kestrel::IAssetLoader {
protected:
    // An unknown key gives a faulted task instead of throwing here, so the error reaches the
    // attachment data the way a failed load would, through the task.
    Kestrel::Task<std::any> LoadContentAsync(std::string guid, Kestrel::AssetType, Kestrel::CancellationToken) override {
        if (guid != "Fx/Reach" && guid != "Fx/Fill" && guid != "Fx/Plain") {
            return Kestrel::Task<std::any>::FromException(
                std::make_exception_ptr(Kestrel::InvalidOperationException("no content " + guid)));
        }
        auto& root = Kestrel::Engine::GameObject::Create(guid);
        if (guid == "Fx/Reach") {
            root.AddComponent<AttackAreaDrawer>();
        } else if (guid == "Fx/Fill") {
            root.AddComponent<SpriteAttackFillDrawer>();
        }
        // shared_from_this yields a pointer to a base type, hence the cast. std::any hands its
        // value back only for the exact stored type, so it has to hold a shared_ptr to GameObject
        // itself.
        return Kestrel::Task<std::any>::FromResult(
            std::any(std::dynamic_pointer_cast<Kestrel::Engine::GameObject>(root.shared_from_this())));
    }
};

// Returns the task and not its result, so a caller can check IsFaulted before Result rethrows the
// error. DrawerAssets answers with tasks that are already finished, which lets the tests look at
// the outcome without running frames.
Kestrel::Task<std::shared_ptr<IAttachment>> LoadWith(const std::string& text) {
    RegisterComponents();
    auto data = Kestrel::Json::Deserialize<std::shared_ptr<IAttachmentData>>(text);
    return data->LoadAsync(std::make_shared<DrawerAssets>(), {});
}

// The reach circle takes the range the weapon wrote just before; the fill drawer comes and goes
// with the weapon; neither marks strikes.
TEST(HitAttachmentsTest, TelegraphAttachmentsFollowTheirWeaponOnTheUnit) {
    // Declared before the world and the loaded templates, so it is destroyed after them.
    Kestrel::Testing::EngineHarness engine;
    auto world = Cobbleton::Testing::MakeWorld();
    auto radius = LoadWith(R"({"type": "ShowAttackRadiusAttachmentData", "attackArea": "Fx/Reach"})");
    auto fill = LoadWith(R"({"type": "ShowDamageAreaAttachmentData", "attackFillDrawer": "Fx/Fill"})");
    ASSERT_TRUE(radius.IsCompletedSuccessfully());
    ASSERT_TRUE(fill.IsCompletedSuccessfully());
    MeleeWeaponModification weapon(10, 1, 2.5f, 90, {radius.Result(), fill.Result()});
    const Entity unit = world->CreateEntity();
    // The unit starts with range 9 and the weapon brings 2.5, so a request radius of 2.5 shows
    // that the weapon's range was written before its attachments ran.
    world->GetStash<AttackComponent>().Set(unit, AttackComponent{.range = 9});
    weapon.OnAdd(*world, unit);
    const AddAttackAreaRequest& request = world->GetStash<AddAttackAreaRequest>().Get(unit);
    EXPECT_FLOAT_EQ(request.radius, 2.5f);
    EXPECT_NE(request.attackAreaDrawer, nullptr);
    EXPECT_NE(world->GetStash<ShowAttackFillDrawer>().Get(unit).attackFillDrawer, nullptr);
    const Entity hit = world->CreateEntity();
    world->GetStash<CreateHitRequest>().Set(hit, {});
    radius.Result()->Attach(*world, hit);
    fill.Result()->Attach(*world, hit);
    EXPECT_FALSE(world->GetStash<AddAttackAreaRequest>().Has(hit));
    EXPECT_FALSE(world->GetStash<ShowAttackFillDrawer>().Has(hit));
    // The copy is compared before OnRemove, while the request that the reference points to is
    // still on the unit.
    auto copy = std::dynamic_pointer_cast<ShowAttackRadiusAttachment>(radius.Result()->Copy());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->attackAreaDrawer, request.attackAreaDrawer) << "copies share the template";

    // The two leave differently: the circle is taken down through a RemoveAttackAreaRequest, while
    // the fill drawer's component is gone as soon as OnRemove returns.
    weapon.OnRemove(*world, unit);
    EXPECT_TRUE(world->GetStash<RemoveAttackAreaRequest>().Has(unit));
    EXPECT_FALSE(world->GetStash<ShowAttackFillDrawer>().Has(unit));
    world->Dispose();
}

TEST(HitAttachmentsTest, ATelegraphTemplateThatDoesNotLoadFailsNamingItsKey) {
    Kestrel::Testing::EngineHarness engine;
    // Three ways to fail: the key has no content, the content has no drawer, and the content has a
    // drawer of the other kind.
    const char* cases[] = {
        R"({"type": "ShowAttackRadiusAttachmentData", "attackArea": "Fx/Missing"})",
        R"({"type": "ShowAttackRadiusAttachmentData", "attackArea": "Fx/Plain"})",
        R"({"type": "ShowDamageAreaAttachmentData", "attackFillDrawer": "Fx/Reach"})",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        auto loading = LoadWith(text);
        ASSERT_TRUE(loading.IsFaulted());
        try {
            (void)loading.Result();
            ADD_FAILURE() << "loaded";
        } catch (const std::exception& error) {
            const std::string message = error.what();
            // The opening quote matters. The loader's own message, such as no content Fx/Missing,
            // has the key without quotes, so this passes only if the attachment's loading reports
            // the key itself.
            EXPECT_NE(message.find("\"Fx/"), std::string::npos) << message;
        }
    }
    // With no key there is nothing to name, so just the fault is checked, not the message.
    auto unset = LoadWith(R"({"type": "ShowDamageAreaAttachmentData"})");
    EXPECT_TRUE(unset.IsFaulted());
}

}  // namespace
}  // namespace Cobbleton::Combat
