/*
 * Runs the equipment, wearable, stats and modification systems together in one world and checks
 * what a unit wears, shows and gains in attack after whole frames. A test puts a request component
 * on the unit, runs a frame and reads the unit's components back, while recorders keep the
 * analytics calls and log lines. Wearing and showing are separate states: an item can give its
 * bonus unseen, and a tool can be shown without being worn. The order of systems in the fixture
 * matters, because the pickup system runs after those that handle equip requests, so a picked-up
 * item is worn one frame later.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "combat/attack/AttackProcess.h"
#include "combat/health/HealthComponent.h"
#include "combat/health/IsDeadFlag.h"
#include "combat/modifications/ModificationStorage.h"
#include "combat/modifications/ModificationSystem.h"
#include "items/components/EquipmentComponents.h"
#include "items/components/WearableComponent.h"
#include "items/components/WearableConfig.h"
#include "items/Registration.h"
#include "items/equipment/EquipmentComponent.h"
#include "items/pickups/PickupComponents.h"
#include "platform/engine/objects/GameObject.h"
#include "quests/events/QuestEventHandler.h"
#include "support/EngineHarness.h"
#include "support/LogCapture.h"
#include "support/QuietAnalyticEventsSender.h"
#include "support/QuietGameLogger.h"
#include "units/equipment/UnitEquipmentComponent.h"
#include "units/equipment/UnitEquipmentSystems.h"
#include "units/interaction/PerformComponent.h"
#include "units/movement/MovementComponents.h"
#include "units/stats/StatsComponents.h"
#include "units/stats/UnitStatsSystem.h"
#include "units/wearables/UnitWearableComponent.h"
#include "units/wearables/UnitWearableSystem.h"
#include "units/wearables/UpdateWearableRequest.h"
#include "units/wearables/WearableRequests.h"
#include "world/WorldTestSupport.h"
#include "world/common/TransformComponent.h"
#include "world/common/animations/AnimatorClipTimings.h"
#include "world/common/oneframe/DestroyEntityCleanupSystem.h"
#include "world/extensions/WorldExtensions.h"

namespace Cobbleton::Units {
namespace {

using Kestrel::Ecs::Entity;
using Kestrel::Engine::GameObject;
using Ecs::Common::Animations::AnimatorClipTimings;

// Turns a lambda into a system, so that a test can look at the world at a chosen place in the
// update order.
class Step final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    explicit Step(std::function<void(Kestrel::Ecs::World&)> action) : action_(std::move(action)) {}
    void OnAwake() override {}
    void OnUpdate(float) override { action_(*World()); }

private:
    std::function<void(Kestrel::Ecs::World&)> action_;
};

class RecordingAnalytics final : public Testing::QuietAnalyticEventsSender {
public:
    // Drops the source type and the origin, so tests can check which ids were reported and how
    // often, but not where they came from.
    void SendEquipmentAdd(std::string id, Items::ItemSourceType, std::optional<std::string>) override {
        added.push_back(id);
    }
    // The worn map is copied into the entry, so setups[0] still tells what was worn at that call
    // after later changes.
    void SendEquipmentSetup(const std::map<WearableSlot, Entity>& worn, RequestType type) override {
        setups.push_back({worn, type});
    }
    std::vector<std::string> added;
    std::vector<std::pair<std::map<WearableSlot, Entity>, RequestType>> setups;
};

// The three kinds of call share one list and differ by prefix, so comparing the list also checks
// the order between kinds, as in "on BAT" followed by "off HELMET".
class RecordingLogger final : public Testing::QuietGameLogger {
public:
    void LogAutoEquip(std::string_view id) override { lines.push_back("auto " + std::string(id)); }
    void LogEquip(std::string_view id) override { lines.push_back("on " + std::string(id)); }
    void LogUnequip(std::string_view id) override { lines.push_back("off " + std::string(id)); }
    std::vector<std::string> lines;
};

// Frames seen on the unit in the update phase, before the cleanup takes them.
struct Seen {
    // Both fields count frames on which the mark was present, not items, and they add up until a
    // test assigns seen = {}.
    int equipped = 0;
    int removed = 0;
};

class UnitEquipmentTest : public ::testing::Test {
protected:
    // Builds the systems first and the unit last. Everything the systems look for on a unit is set
    // here with default or simple values, so a test only adds items and requests.
    void SetUp() override {
        Items::RegisterComponents();
        world = Testing::MakeWorld();
        auto group = world->CreateSystemsGroup();
        group->AddSystem(std::make_shared<UnitEquipmentWearableSystem>());
        group->AddSystem(std::make_shared<PlayerEquipmentChangeSystem>());
        group->AddSystem(std::make_shared<UnitEquipmentSystem>());
        group->AddSystem(std::make_shared<UnitWearableSystem>());
        group->AddSystem(std::make_shared<UnitStatsSystem>());
        group->AddSystem(std::make_shared<Combat::ModificationSystem>());
        // Comes after the equipment systems, so an EquipRequest it raises stays on the unit until
        // the next update. Moving it ahead of them would change how many frames the pickup tests
        // need.
        group->AddSystem(std::make_shared<UnitEquipmentPickupSystem>(quests, nullptr, analytics, logger));
        // Captures this rather than the entity, because the unit is created further down; the
        // member is read anew on each call.
        group->AddSystem(std::make_shared<Step>([this](Kestrel::Ecs::World& w) {
            seen.equipped += w.GetStash<EquipIsOnFrame>().Has(unit) ? 1 : 0;
            seen.removed += w.GetStash<EquipRemovedFrame>().Has(unit) ? 1 : 0;
        }));
        group->AddSystem(std::make_shared<PlayerEquipmentAnalyticsSystem>(analytics, logger));
        group->AddSystem(std::make_shared<Ecs::Common::OneFrame::DestroyEntityCleanupSystem>());
        world->AddSystemsGroup(0, group);
        // Runs while the unit is still a null entity, so both counters are zero when a test
        // begins. The restored-wear test counts on that, as it checks seen.equipped without a
        // reset.
        Testing::RunFrame(*world);

        unit = world->CreateEntity();
        GameObject& body = GameObject::Create("Unit");
        hand = &GameObject::Create("Hand", &body.GetTransform()).GetTransform();
        world->GetStash<Ecs::Common::TransformComponent>().Set(unit, {&body.GetTransform()});
        world->GetStash<UnitEquipmentComponent>().Set(unit, {});
        UnitWearableComponent wearables;
        // The only holder on the unit. Items that ask for "head" find no match, which does not
        // stop them from being worn or shown.
        wearables.points.points.push_back({"weapon", hand});
        world->GetStash<UnitWearableComponent>().Set(unit, std::move(wearables));
        world->GetStash<UnitStatsComponent>().Set(unit, {});
        world->GetStash<StatModifierStorage>().Set(unit, {});
        world->GetStash<Combat::HealthComponent>().Set(unit, {100, 100});
        world->GetStash<MovementComponent>().Set(unit, {});
        world->GetStash<RotationComponent>().Set(unit, {});
        world->GetStash<Combat::ModificationStorage>().Set(unit, {});
        world->GetStash<AnimatorClipTimings>().Set(unit, {});
    }
    void TearDown() override { world->Dispose(); }

    // Gives the skin one clip timing under the passed key. HasTiming can then tell which skin's
    // overrides are in force on the unit.
    std::shared_ptr<Items::WearableConfig> Skin(const std::string& name, const std::string& timing) {
        auto& skin = GameObject::Create(name).AddComponent<Items::WearableConfig>();
        skin.timings.push_back({timing, 1, 0.5f});
        return std::static_pointer_cast<Items::WearableConfig>(skin.shared_from_this());
    }
    // An equipment item of its own kind.
    Entity Item(const std::string& id, WearableSlot slot, int attack, bool autoEquip = false,
                std::string holder = "weapon") {
        // Each call makes a new kind entity, so the bats of the pickup test share the id "BAT" but
        // not the template. Whether an item was picked up before is therefore decided by id text,
        // not by entity.
        const Entity kind = world->CreateEntity();
        Items::EquipmentTemplate equipmentTemplate;
        equipmentTemplate.id = id;
        equipmentTemplate.shouldAutoEquip = autoEquip;
        world->GetStash<Items::EquipmentTemplate>().Set(kind, std::move(equipmentTemplate));
        const Entity item = world->CreateEntity();
        Stats bonus;
        bonus.attack = attack;
        world->GetStash<Items::EquipmentComponent>().Set(item, {slot, bonus, {}});
        world->GetStash<Items::EquipmentStateComponent>().Set(item, {id, 0, kind});
        // The slot goes into both the equipment and the wearable part, so the two agree. The item
        // id doubles as the timing key: wearing "AXE" visibly means that HasTiming("AXE") holds.
        world->GetStash<Items::WearableComponent>().Set(item, {slot, std::move(holder), Skin(id + "_skin", id), nullptr});
        return item;
    }
    void Frame() { Testing::RunFrame(*world); }
    UnitEquipmentComponent& Equipment() { return world->GetStash<UnitEquipmentComponent>().Get(unit); }
    UnitWearableComponent& Wearables() { return world->GetStash<UnitWearableComponent>().Get(unit); }
    // The unit starts with zero stats, so this equals the sum of the attack bonuses of what it
    // wears, and 0 when it wears nothing.
    int Attack() { return world->GetStash<UnitStatsComponent>().Get(unit).stats.attack; }
    bool HasTiming(const std::string& key) {
        return world->GetStash<AnimatorClipTimings>().Get(unit).overrideTimings.contains(key);
    }
    template <class T>
    void Request(T request) {
        world->GetStash<T>().Set(unit, std::move(request));
    }
    Entity Shown(WearableSlot slot = WearableSlot::Weapon) { return Wearables().GetShownWearable(slot).wearable; }
    // Imitates a pickup with a one-frame entity that holds both the general store record and the
    // equipment item. The entity paired with the count is new and empty, so the id "BAT" that gets
    // reported must come from the item itself.
    void Store(Entity item, int count) {
        const Entity store = Ecs::Extensions::CreateOneFrameEntity(*world);
        world->GetStash<Items::StoreItem>().Set(store, {{world->CreateEntity(), count}, unit, Items::ItemSourceType::Command, "origin"});
        world->GetStash<Items::StoreEquipmentItem>().Set(store, {item});
    }

    // Declared first and so destroyed last, after the world and the recorders.
    Kestrel::Testing::EngineHarness engine;
    std::shared_ptr<Kestrel::Ecs::World> world;
    std::shared_ptr<Quest::QuestEventHandler> quests = std::make_shared<Quest::QuestEventHandler>();
    std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
    std::shared_ptr<RecordingLogger> logger = std::make_shared<RecordingLogger>();
    Kestrel::Engine::Transform* hand = nullptr;
    Entity unit;
    Seen seen;
};

// Both helmets use the same slot, so the second request has to take the first one off within the
// same frame.
TEST_F(UnitEquipmentTest, AHelmetOverAHelmetSwapsInOneFrameWithOneFrameEvent) {
    const Entity first = Item("HELMET_A", WearableSlot::Helmet, 3, false, "head");
    const Entity second = Item("HELMET_B", WearableSlot::Helmet, 5, false, "head");
    Request(EquipRequest{first, RequestType::Manual, false});
    Frame();
    ASSERT_EQ(Attack(), 3);
    // The first wear has already counted 1; without this reset the check on seen.equipped below
    // would meet 2.
    seen = {};

    Request(EquipRequest{second, RequestType::Manual, false});
    Frame();
    EXPECT_EQ(Attack(), 5) << "the first helmet's bonus went, the second's came";
    EXPECT_EQ(Equipment().GetEquipInSlot(WearableSlot::Helmet), second);
    EXPECT_EQ(seen.equipped, 1);
    EXPECT_EQ(seen.removed, 0) << "the replaced helmet comes off without an event";
    // Modifications are keyed by the item entity. Had the first helmet's entry stayed, the attack
    // would be 3 + 5 = 8 instead of 5.
    const auto& stored = world->GetStash<Combat::ModificationStorage>().Get(unit).modifications;
    EXPECT_FALSE(stored.contains(first));
    EXPECT_TRUE(stored.contains(second));
    EXPECT_EQ(Shown(WearableSlot::Helmet), second);
}

// The update phase is run on its own here, because the request has to be read after the pickup
// raised it and before an equipment system takes it on the next update.
TEST_F(UnitEquipmentTest, PickupsWearTheFirstAutoItemAndStoreEveryUnit) {
    struct Case {
        const char* what;
        bool autoEquip;
        // Whether the id is already in the unit's set of earlier pickups when the item arrives;
        // this alone separates the first two rows.
        bool knownBefore;
        int count;
        bool requested;
        bool known;
    };
    const Case cases[] = {
        {"a first auto pickup is worn", true, false, 1, true, true},
        {"a second auto pickup is not", true, true, 1, false, true},
        {"a non-auto item stays out of the set", false, false, 1, false, false},
        {"a store of 2 is stored twice", false, false, 2, false, false},
    };
    // All rows use the same unit, so what it wears, the known ids and the reported ids are emptied
    // each time. The logger is left alone on purpose of the check after the loop.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Equipment().ClearEquipment();
        Equipment().previouslyAddedEquipmentIds.clear();
        analytics->added.clear();
        // The quest buffer is not emptied between rows, so the check works with the difference.
        const std::size_t questsBefore = quests->BufferedCount();
        const Entity bat = Item("BAT", WearableSlot::Weapon, 2, c.autoEquip);
        if (c.knownBefore) {
            Equipment().previouslyAddedEquipmentIds.insert("BAT");
        }
        Store(bat, c.count);
        bool requested = false;
        // A request still on the unit would be handled by the equipment systems in the coming
        // update, or be mistaken for one raised by this pickup.
        world->GetStash<EquipRequest>().Remove(unit);
        // The pickup runs after the equipment systems, so its request waits on the unit.
        world->Update(0.02f);
        if (const EquipRequest* request = world->GetStash<EquipRequest>().TryGet(unit)) {
            // A request with the wrong item, type or restored mark counts as no request, so the
            // first row fails on any of the three.
            requested = request->equipment == bat && request->type == RequestType::Auto && !request->isRestored;
        }
        world->LateUpdate(0.02f);
        world->CleanupUpdate(0.02f);
        world->GetStash<EquipRequest>().Remove(unit);
        EXPECT_EQ(requested, c.requested);
        EXPECT_EQ(Equipment().previouslyAddedEquipmentIds.contains("BAT"), c.known);
        // The storage holds one entry per unit, not an entry with a count: a store of 2 puts the
        // same entity in twice, and sends two quest events and two analytics calls.
        EXPECT_EQ(std::count(Equipment().equipmentStorage.begin(), Equipment().equipmentStorage.end(), bat), c.count);
        EXPECT_EQ(quests->BufferedCount() - questsBefore, static_cast<std::size_t>(c.count));
        EXPECT_EQ(analytics->added, std::vector<std::string>(static_cast<std::size_t>(c.count), "BAT"));
    }
    // Covers all four rows at once: only the first raised a request, so there is a single line.
    EXPECT_EQ(logger->lines, std::vector<std::string>{"auto BAT"});
}

// A closed slot holds back the visual only. The item counts as worn at once, and opening the slot
// later shows it without a new equip request.
TEST_F(UnitEquipmentTest, AClosedSlotTakesTheBonusNowAndShowsTheItemWhenItOpens) {
    const Entity bat = Item("BAT", WearableSlot::Weapon, 2);
    Wearables().CloseSlot(WearableSlot::Weapon);
    Request(EquipRequest{bat, RequestType::Manual, false});
    Frame();
    EXPECT_EQ(Attack(), 2);
    EXPECT_TRUE(Shown().IsNull());

    Request(OpenWearableSlotRequest{WearableSlot::Weapon});
    Frame();
    EXPECT_EQ(Shown(), bat);
    EXPECT_FALSE(Wearables().IsClosed(WearableSlot::Weapon));
    // The skin shown is a copy that hangs under the holder whose name the item gave, here
    // "weapon".
    EXPECT_EQ(Wearables().GetShownWearable(WearableSlot::Weapon).skin->GetGameObject().GetTransform().Parent(), hand);
}

// The sword belongs to the same slot as the worn bat, so a take-off that went by slot instead of
// by item would wrongly remove the bat.
TEST_F(UnitEquipmentTest, TakingOffAnItemThatIsNotWornChangesNothingAndWarns) {
    const Entity worn = Item("BAT", WearableSlot::Weapon, 2);
    const Entity other = Item("SWORD", WearableSlot::Weapon, 7);
    Request(EquipRequest{worn, RequestType::Manual, false});
    Frame();
    seen = {};
    // Created after the first frame, so the messages searched below come from the refused
    // take-off.
    Kestrel::Testing::LogCapture log;
    Request(RemoveEquipRequest{other, RequestType::Manual});
    Frame();
    EXPECT_EQ(Equipment().GetEquipInSlot(WearableSlot::Weapon), worn);
    EXPECT_EQ(Attack(), 2);
    EXPECT_EQ(Shown(), worn);
    EXPECT_EQ(seen.removed, 0);
    // A refused request is still used up; left on the unit, it would be tried again on the next
    // frame.
    EXPECT_FALSE(world->GetStash<RemoveEquipRequest>().Has(unit));
    bool warned = false;
    for (const auto& entry : log.Entries()) {
        // Looks only for the item id, so the wording of the message can change freely.
        warned = warned || entry.message.find("SWORD") != std::string::npos;
    }
    EXPECT_TRUE(warned);

    // The same request with the worn item does go through. The final count of 1 belongs to this
    // one, as the refused request added nothing.
    Request(RemoveEquipRequest{worn, RequestType::Manual});
    Frame();
    EXPECT_EQ(Attack(), 0);
    EXPECT_TRUE(Shown().IsNull());
    EXPECT_EQ(seen.removed, 1);
}

// Nothing is equipped here: show requests act on the visual and the clip timings alone.
TEST_F(UnitEquipmentTest, ShowingSwapsTheSlotsVisualAndItsOverrides) {
    const Entity axe = Item("AXE", WearableSlot::Weapon, 0);
    const Entity bat = Item("BAT", WearableSlot::Weapon, 2);

    // Closed in the same frame: the show still lands (the show itself ignores the closed set).
    Request(CloseWearableSlotRequest{WearableSlot::Weapon});
    Request(ShowWearableRequest{axe});
    Frame();
    EXPECT_EQ(Shown(), axe);
    EXPECT_TRUE(Wearables().IsClosed(WearableSlot::Weapon));
    // Keeps hold of the axe's copy, because the slot will point to the bat's copy after the next
    // show.
    Items::WearableConfig* axeCopy = Wearables().GetShownWearable(WearableSlot::Weapon).skin.Get();
    ASSERT_NE(axeCopy, nullptr);
    EXPECT_TRUE(HasTiming("AXE"));

    Request(ShowWearableRequest{bat});
    Frame();
    EXPECT_EQ(Shown(), bat);
    EXPECT_FALSE(HasTiming("AXE")) << "the axe's overrides went first";
    EXPECT_TRUE(HasTiming("BAT"));
    EXPECT_TRUE(axeCopy == nullptr || axeCopy->GetGameObject().IsDestroyPending() ||
                axeCopy->GetGameObject().IsDestroyed());

    // An update re-creates the copy from the wearable's current skin.
    world->GetStash<Items::WearableComponent>().Get(bat).skin = Skin("BAT_2", "BAT_LEVEL_2");
    // The item in the slot stays the same, so Shown() could not reveal a rebuilt copy. The timing
    // keys can: "BAT" goes and "BAT_LEVEL_2" comes.
    Request(UpdateWearableRequest{bat});
    Frame();
    EXPECT_FALSE(HasTiming("BAT"));
    EXPECT_TRUE(HasTiming("BAT_LEVEL_2"));

    // An update for what is not shown changes nothing.
    Request(UpdateWearableRequest{axe});
    Frame();
    EXPECT_EQ(Shown(), bat);
}

// An unknown holder name is not an error for the show. The copy then has no parent, so its end
// must be tied to the unit's object in some way other than the transform tree.
TEST_F(UnitEquipmentTest, AMissingHolderShowsTheCopyUnparentedAndTheUnitTakesItAlong) {
    const Entity helmet = Item("HELMET", WearableSlot::Helmet, 1, false, "no_such_holder");
    Request(ShowWearableRequest{helmet});
    Frame();
    Items::WearableConfig* copy = Wearables().GetShownWearable(WearableSlot::Helmet).skin.Get();
    ASSERT_NE(copy, nullptr);
    GameObject& visual = copy->GetGameObject();
    EXPECT_EQ(visual.GetTransform().Parent(), nullptr);

    // Destroys the unit's scene object directly and runs no frame before the check, so the copy's
    // removal cannot be the work of a system.
    Kestrel::Engine::Object::DestroyImmediate(&world->GetStash<Ecs::Common::TransformComponent>().Get(unit).Transform()->GetGameObject());
    EXPECT_TRUE(visual.IsDestroyPending() || visual.IsDestroyed());
}

// Wearing is put off while an AttackProcess is on the unit. The request is parked as an
// EquipDelayRequest and carried out once the process is gone.
TEST_F(UnitEquipmentTest, AWeaponPickedUpMidSwingIsWornAfterTheSwing) {
    const Entity bat = Item("BAT", WearableSlot::Weapon, 2, true);
    world->GetStash<Combat::AttackProcess>().Set(unit, {});
    Store(bat, 1);
    // The first frame stores the bat and raises the auto request; the second lets the equipment
    // systems see that request and park it.
    Frame();
    Frame();
    EXPECT_TRUE(Equipment().GetEquipInSlot(WearableSlot::Weapon).IsNull());
    EXPECT_TRUE(world->GetStash<EquipDelayRequest>().Has(unit));
    EXPECT_TRUE(Shown().IsNull());

    world->GetStash<Combat::AttackProcess>().Remove(unit);
    Frame();
    EXPECT_EQ(Equipment().GetEquipInSlot(WearableSlot::Weapon), bat);
    EXPECT_EQ(Attack(), 2);
    EXPECT_EQ(Shown(), bat);
    ASSERT_FALSE(analytics->setups.empty());
    // Parking keeps the type of a wear request, whereas a parked take-off changes to Manual in a
    // later test.
    EXPECT_EQ(analytics->setups.back().second, RequestType::Auto);
}

// Performing differs from attacking: the wear is not parked, so the bonus of 4 arrives in the same
// frame, and only the visual is held back in favour of the tool.
TEST_F(UnitEquipmentTest, AWeaponWornWhileChoppingAppliesAtOnceAndTheToolStaysShown) {
    const Entity axe = Item("AXE", WearableSlot::Weapon, 0);
    const Entity sword = Item("SWORD", WearableSlot::Weapon, 4);
    Request(ShowWearableRequest{axe});
    Frame();
    world->GetStash<IsPerformingFlag>().Set(unit, {});
    Request(EquipRequest{sword, RequestType::Manual, false});
    Frame();
    EXPECT_EQ(Attack(), 4);
    EXPECT_EQ(Shown(), axe);

    world->GetStash<IsPerformingFlag>().Remove(unit);
    // This test never closed the slot, yet an open request still replaces the shown tool with the
    // worn sword.
    Request(OpenWearableSlotRequest{WearableSlot::Weapon});
    Frame();
    EXPECT_EQ(Shown(), sword) << "the sword shows the next time its slot opens";
}

// Follows one take-off through three states: parked by an attack, held by death, then carried out.
TEST_F(UnitEquipmentTest, AParkedTakeOffRunsAsManualAndADeadUnitKeepsItParked) {
    const Entity bat = Item("BAT", WearableSlot::Weapon, 2);
    Request(EquipRequest{bat, RequestType::Auto, false});
    Frame();
    world->GetStash<Combat::AttackProcess>().Set(unit, {});
    Request(RemoveEquipRequest{bat, RequestType::Auto});
    Frame();
    EXPECT_EQ(world->GetStash<EquipDelayRequest>().Get(unit).type, RequestType::Manual);

    // The attack ends in the same step as the death mark is set, so death alone is what holds the
    // request in the next frame.
    world->GetStash<Combat::AttackProcess>().Remove(unit);
    world->GetStash<Combat::IsDeadFlag>().Set(unit, {});
    Frame();
    EXPECT_TRUE(world->GetStash<EquipDelayRequest>().Has(unit)) << "dead: left unhandled";

    world->GetStash<Combat::IsDeadFlag>().Remove(unit);
    // The auto wear at the start was reported too; clearing leaves only the take-off to count.
    analytics->setups.clear();
    Frame();
    EXPECT_TRUE(Equipment().GetEquipInSlot(WearableSlot::Weapon).IsNull());
    ASSERT_EQ(analytics->setups.size(), 1u);
    EXPECT_EQ(analytics->setups[0].second, RequestType::Manual);
    EXPECT_TRUE(analytics->setups[0].first.empty());
}

// The third field of EquipRequest marks a restored wear. It silences the log and analytics for
// that wear, not for later changes to the same item.
TEST_F(UnitEquipmentTest, ARestoredWearIsNeitherLoggedNorReportedButATakeOffIs) {
    const Entity helmet = Item("HELMET", WearableSlot::Helmet, 1, false, "head");
    const Entity bat = Item("BAT", WearableSlot::Weapon, 2);
    Request(EquipRequest{helmet, RequestType::Auto, true});
    Frame();
    // The equip mark is raised for a restored wear as well, so the silence checked next does not
    // come from a missing event.
    EXPECT_EQ(seen.equipped, 1);
    EXPECT_TRUE(logger->lines.empty());
    EXPECT_TRUE(analytics->setups.empty());

    Request(EquipRequest{bat, RequestType::Auto, false});
    Frame();
    ASSERT_EQ(analytics->setups.size(), 1u);
    // A report carries the whole worn set, so the restored helmet turns up in the report that the
    // bat causes.
    EXPECT_EQ(analytics->setups[0].first, (std::map<WearableSlot, Entity>{{WearableSlot::Weapon, bat},
                                                                          {WearableSlot::Helmet, helmet}}));
    Request(RemoveEquipRequest{helmet, RequestType::Manual});
    Frame();
    // An Auto request handled here logs "on"; the "auto" prefix belongs to the pickup that raises
    // such a request.
    EXPECT_EQ(logger->lines, (std::vector<std::string>{"on BAT", "off HELMET"}));
    ASSERT_EQ(analytics->setups.size(), 2u);
    EXPECT_EQ(analytics->setups[1].first, (std::map<WearableSlot, Entity>{{WearableSlot::Weapon, bat}}));
}

}  // namespace
}  // namespace Cobbleton::Units
