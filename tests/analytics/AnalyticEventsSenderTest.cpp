/*
 * Checks which analytics events and log lines AnalyticEventsSender produces, in what order and
 * with what exact JSON. SenderFixture binds recording doubles into a container and resolves the
 * sender from it; a test sets fields on the doubles, calls the sender and compares what the
 * doubles recorded. Most tests first call Initialize, which also empties the record, so that event
 * indices start at 0. The JSON is compared as text, so the order of its fields counts too.
 * Separate tests cover a failed initialization, teardown without an ownership cycle, and the
 * closing of windows on quit.
 */
#include <cstddef>
#include <functional>
#include <map>
#include <stdexcept>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "analytics/api/AnalyticsEvent.h"
#include "analytics/api/IAnalyticsService.h"
#include "analytics/records/Config.h"
#include "analytics/sender/AnalyticEventsSender.h"
#include "quests/data/QuestModel.h"
#include "analytics/sender/AnalyticsServiceInstaller.h"
#include "analytics/sender/WindowManagerAnalytics.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/async/CompletionSource.h"
#include "platform/di/Container.h"
#include "items/components/ItemTemplate.h"
#include "platform/ecs/World.h"
#include "platform/engine/app/Application.h"
#include "stages/records/ExplorationStageState.h"
#include "platform/json/Json.h"
#include "support/EngineHarness.h"
#include "support/RecordingServices.h"

namespace Cobbleton::Analytics {
namespace {

// A price as the items make it: item entities carrying their template, with counts.
std::vector<Items::CountedEntityItem> Price(std::initializer_list<std::pair<const char*, int>> items) {
    // The world is static because the returned price holds bare entities whose templates live in
    // its stash; it has to exist for as long as a test uses a price.
    static const auto world = std::make_shared<Kestrel::Ecs::World>("price items");
    std::vector<Items::CountedEntityItem> price;
    for (const auto& [id, count] : items) {
        const Kestrel::Ecs::Entity entity = world->CreateEntity();
        world->GetStash<Items::ItemTemplate>().Add(entity, Items::ItemTemplate{id});
        price.push_back({entity, count});
    }
    return price;
}

using Kestrel::Engine::Vector3;

// Keeps two records: `calls` has one line for each recorded call of the service, in order, while
// `events` holds just the objects passed to Send. Tests of order read the first, tests of content
// the second.
struct FakeAnalyticsService final : Kestrel::Analytics::IAnalyticsService {
    Kestrel::Task<> Initialize(std::string userId, bool isNew) override {
        calls.push_back("Initialize " + userId + (isNew ? " new" : " known"));
        // Without a gate, initialization is complete at once and tests need no waiting. With one,
        // the task stays pending until the test settles the gate, which the test owns and must
        // keep alive meanwhile.
        return initializeGate ? initializeGate->Task() : Kestrel::Task<>::CompletedTask();
    }
    Kestrel::Task<> SendPermanentProfile(std::string versionName, std::string versionCode) override {
        calls.push_back("SendPermanentProfile " + versionName + " " + versionCode);
        return Kestrel::Task<>::CompletedTask();
    }
    void SendProfileUpdate(std::string versionName, std::string versionCode) override {
        calls.push_back("SendProfileUpdate " + versionName + " " + versionCode);
    }
    void AllowSendPerformanceInfo(bool isActive) override {
        calls.push_back(std::string("AllowSendPerformanceInfo ") + (isActive ? "on" : "off"));
    }
    void Send(std::shared_ptr<Kestrel::Analytics::AnalyticsEvent> eventData) override {
        // The name has to be read before the next line moves the pointer away.
        calls.push_back(std::string(eventData->Name()));
        events.push_back(std::move(eventData));
    }
    void OnStateCommit() override {}

    // at() throws on an index that was not recorded, so a missing event fails the test instead of
    // reading past the end.
    std::string Json(std::size_t index) const { return Kestrel::Json::Serialize(*events.at(index)); }

    Kestrel::CompletionSource<>* initializeGate = nullptr;
    std::vector<std::string> calls;
    std::vector<std::shared_ptr<Kestrel::Analytics::AnalyticsEvent>> events;
};

// One object plays both loggers, so battle and comics lines land in a single list and their
// relative order can be checked. Methods with empty bodies leave no trace in `lines`.
struct FakeLoggers final : App::IBattleLogger, App::IComicsLogger {
    void OnEnemyAggression(std::string_view, std::string_view) override {}
    void OnEnemyAttack(std::string_view, std::string_view, int) override {}
    void OnEnemyChase(std::string_view, std::string_view) override {}
    void OnEnemyLostTarget(std::string_view, std::string_view) override {}
    void OnEnemyDeath(std::string_view id, std::string_view tileId, int lethal, int hpLost) override {
        lines.push_back("enemy death " + std::string(id) + " " + std::string(tileId) + " " +
                        std::to_string(lethal) + " " + std::to_string(hpLost));
    }
    void OnPlayerRegenStart(int) override {}
    void OnPlayerRegenFinish(int) override {}
    void OnPlayerDeath(std::string_view enemyId, App::EnemyLogType type, int lethal, int hpLost) override {
        // The enemy type is written as its number: Melee shows as 0 in "player death wolf 0 12
        // 30", where 12 and 30 are the lethal damage and the lost health.
        lines.push_back("player death " + std::string(enemyId) + " " + std::to_string(int(type)) + " " +
                        std::to_string(lethal) + " " + std::to_string(hpLost));
    }
    void OnPlayerEnterBattle() override { lines.push_back("enter battle"); }
    void OnPlayerEndBattle() override { lines.push_back("end battle"); }
    void OnPlayerAttack(const Combat::EnemyUnitTemplate&, int) override {}
    void LogStartComics(std::string_view id) override { lines.push_back("start comics " + std::string(id)); }
    void LogFinishComics(std::string_view id, bool skipped) override {
        lines.push_back("finish comics " + std::string(id) + (skipped ? " skipped" : ""));
    }
    void LogStepCompleteComics(std::string_view id, int step) override {
        lines.push_back("step comics " + std::string(id) + " " + std::to_string(step));
    }
    std::vector<std::string> lines;
};

// Answers the sender's questions about the game world from plain fields. The fixed answers differ
// on purpose of comparison: the player stands on Tile_3 and enemies on Tile_9, so an expected text
// shows which of the two was asked for. An empty optional means that no position or damage was
// found.
struct FakeWorld final : IAnalyticsWorldQueries {
    std::string PlayerTileId() const override { return playerTile; }
    int PlayerHealth() const override { return health; }
    int PlayerMaxHealth() const override { return maxHealth; }
    std::optional<Vector3> PlayerPosition() const override { return position; }
    // The 12 pieces of wood turn up as "balance":12 in the slider event.
    int PlayerItemCount(const std::string& itemId) const override { return itemId == "wood" ? 12 : 0; }
    // The entity's index becomes part of the id, so entity 4 reads "eq4" and a mix-up between
    // slots would be visible.
    std::string EquipmentTemplateId(Kestrel::Ecs::Entity e) const override { return "eq" + std::to_string(e.index); }
    std::string EnemyTemplateId(Kestrel::Ecs::Entity) const override { return "wolf"; }
    std::string EnemyTileId(Kestrel::Ecs::Entity) const override { return "Tile_9"; }
    std::optional<LethalDamage> DamageToPlayer() const override { return playerDamage; }
    std::optional<LethalDamage> DamageTo(Kestrel::Ecs::Entity) const override { return enemyDamage; }
    std::vector<std::string> OpenWindowNames(const Kestrel::Ui::WindowManager& manager) const override {
        // The manager's address serves as the key and the object itself is not read. A manager
        // without an entry has no open windows.
        const auto found = openWindows.find(&manager);
        return found == openWindows.end() ? std::vector<std::string>{} : found->second;
    }

    std::string playerTile = "Tile_3";
    int health = 40;
    int maxHealth = 100;
    std::optional<Vector3> position;
    std::optional<LethalDamage> playerDamage;
    std::optional<LethalDamage> enemyDamage;
    std::map<const Kestrel::Ui::WindowManager*, std::vector<std::string>> openWindows;
};

// Exposes both events as fields, so a test raises a focus change directly. Regaining focus carries
// a float, losing it carries nothing.
struct FakeFocus final : Kestrel::IFocusService {
    Kestrel::Event<float>& OnFocusRegained() override { return regained; }
    Kestrel::Event<>& OnFocusLost() override { return lost; }
    void AllowApplicationReload() override {}
    Kestrel::Event<float> regained;
    Kestrel::Event<> lost;
};

// Serves three interfaces with fixed answers that alternate between true and false. The game
// settings event must therefore read scale On, sound On, music Off, vibration On and graphics Off,
// and two swapped neighbours such as music and vibration would show.
struct FakeSettings final : App::ISettingsService, Camera::IGameCameraController, Helpers::IVersionCodeProvider {
    bool IsSoundActive() const override { return true; }
    bool IsMusicActive() const override { return false; }
    bool IsVibrationActive() const override { return true; }
    bool IsHighGraphicsFidelity() const override { return false; }
    void SetIsSoundActive(bool) override {}
    void SetIsMusicActive(bool) override {}
    void SetIsVibrationActive(bool) override {}
    void SetIsHighGraphicsFidelity(bool) override {}
    bool ShouldShowExchangeConfirmation() const override { return true; }
    Kestrel::Task<> Initialize(Kestrel::CancellationToken) override { co_return; }
    void DontShowExchangeConfirmation() override {}
    bool IsZoomOut() const override { return true; }
    void ToggleTrack(bool) override {}
    void SetView(Camera::GameCameraView&) override {}
    float ZoomOutPercent() const override { return 1; }
    void ToggleZoom() override {}
    void SetTarget(Kestrel::Engine::Transform&) override {}
    Kestrel::Task<bool> MoveTracker(Kestrel::Engine::Ref<Kestrel::Engine::Transform>, Quest::AnimationParams,
                                    Kestrel::CancellationToken) override {
        co_return false;
    }
    const std::string& VersionCode() const override { return versionCode; }
    std::string versionCode = "42";
};

// Supplies the user id and tells whether this is the user's first session. `initial` decides both
// the "new" or "known" flag of the service call and which profile call follows.
struct FakeSession final : Kestrel::Backend::IUserIdProvider, Kestrel::Backend::ISessionAnalytics {
    const std::optional<std::string>& UserId() const override { return id; }
    void SetUserId(std::string value) override { id = std::move(value); }
    Kestrel::Event<>& OnUserIdUpdated() override { return updated; }
    bool IsInitialSession() const override { return initial; }
    std::optional<std::string> id = "user-1";
    bool initial = true;
    Kestrel::Event<> updated;
};

struct FakeQuests final : Testing::QuietQuestService {
    std::shared_ptr<Quest::QuestModel> CurrentQuest() const override { return current; }

    std::shared_ptr<Quest::QuestModel> current;
    // This strong pointer is one half of a possible ownership cycle; the teardown test sets it to
    // check that the sender does not supply the other half.
    std::shared_ptr<IAnalyticEventsSender> sender;  // the real service sends quest events through it
};

// Serves both repositories. The two numbers that matter are stageGameTime, the running stage's
// time, and playtime, the time already stored with a stage.
struct FakeRepositories final : Units::IPlayerStateRepository, Stages::IStageStateRepository {
    float GetCurrentStageGameTimeDuration() override { return stageGameTime; }
    std::shared_ptr<Units::PlayerUnitState> GetPlayerUnitState() override { return nullptr; }
    std::shared_ptr<Stages::StageEntry> GetCurrentStageEntry() override { return nullptr; }
    std::shared_ptr<Stages::StageEntry> GetPreviousStageEntry() override { return nullptr; }
    void SetCurrentStageEntry(std::shared_ptr<Stages::StageEntry>) override {}
    void Save() override {}

    bool HasStageState(const std::string&) override { return true; }
    std::shared_ptr<Stages::ExplorationStageState> GetExplorationStageState(const std::string&) override {
        return nullptr;
    }
    std::shared_ptr<Stages::HomeStageState> FetchHomeState(bool& isNew) override {
        isNew = false;
        return nullptr;
    }
    std::shared_ptr<Stages::HomeStageState> FetchHomeState() override { return nullptr; }
    void SetStageState(std::shared_ptr<Stages::StageState>) override {}
    bool TryGetObjectState(const std::string&, const std::string&, const std::string&,
                           std::shared_ptr<World::WorldObjectState>&) override {
        return false;
    }
    bool HasObjectState(const std::string&, const std::string&, const std::string&) override { return false; }
    void AddObjectState(const std::string&, std::shared_ptr<World::WorldObjectState>) override {}
    void Save(const std::string&) override {}
    std::shared_ptr<Stages::StageState> GetStageState(const std::string& stageId) override {
        // The asked ids are kept so that a test can check which stage was looked up. A new state
        // is built for each call, so changes made to a returned one are not seen by the next
        // caller.
        requested.push_back(stageId);
        auto state = std::make_shared<Stages::ExplorationStageState>(stageId);
        state->playtime = playtime;
        return state;
    }
    float stageGameTime = 0;
    float playtime = 0;
    std::vector<std::string> requested;
};

// The sender as the container builds it, over doubles of everything it reads.
struct SenderFixture {
    // The doubles are bound before the sender is resolved, since resolving builds it from them.
    // Where one double serves two interfaces, both bindings share the same instance, so a field
    // set by a test is seen through either. The stage is set to LOC_1, the location found in the
    // expected JSON.
    SenderFixture() {
        container->Bind<Kestrel::Analytics::IAnalyticsService>().FromInstance(service).AsSingle();
        container->Bind<App::IBattleLogger>().FromInstance(loggers).AsSingle();
        container->Bind<App::IComicsLogger>().FromInstance(loggers).AsSingle();
        container->Bind<Kestrel::IFocusService>().FromInstance(focus).AsSingle();
        container->Bind<Quest::IQuestService>().FromInstance(quests).AsSingle();
        container->Bind<Helpers::IVersionCodeProvider>().FromInstance(settings).AsSingle();
        container->Bind<IAnalyticsWorldQueries>().FromInstance(world).AsSingle();
        container->Bind<App::ISettingsService>().FromInstance(settings).AsSingle();
        container->Bind<Camera::IGameCameraController>().FromInstance(settings).AsSingle();
        container->Bind<Kestrel::Backend::IUserIdProvider>().FromInstance(session).AsSingle();
        container->Bind<Kestrel::Backend::ISessionAnalytics>().FromInstance(session).AsSingle();
        container->Bind<Units::IPlayerStateRepository>().FromInstance(repositories).AsSingle();
        container->Bind<Stages::IStageStateRepository>().FromInstance(repositories).AsSingle();
        container->Bind<Stages::CurrentStageProvider>().FromInstance(stage).AsSingle();
        container->Install<AnalyticsServiceInstaller>();
        stage->SetStage("LOC_1");
        sender = container->Resolve<AnalyticEventsSender>();
    }

    void Initialize(bool sendPerformance = false) {
        AnalyticsConfig config;
        config.sendPerformance = sendPerformance;
        auto task = sender->InitializeAsync(config);
        // ASSERT_EQ leaves just this helper on failure, not the calling test; the test then goes
        // on with its records uncleared.
        ASSERT_EQ(task.Status(), Kestrel::TaskStatus::Succeeded);
        // Initialization itself sends a profile call and "Game Open". Dropping them lets a test
        // count its own events from 0.
        service->calls.clear();
        service->events.clear();
    }

    // Declared first, so the harness is built before the other members and destroyed after them:
    // the doubles and the sender never outlive the engine they run on.
    Kestrel::Testing::EngineHarness harness;
    std::shared_ptr<Kestrel::Di::Container> container = Kestrel::Di::Container::Create();
    std::shared_ptr<FakeAnalyticsService> service = std::make_shared<FakeAnalyticsService>();
    std::shared_ptr<FakeLoggers> loggers = std::make_shared<FakeLoggers>();
    std::shared_ptr<FakeFocus> focus = std::make_shared<FakeFocus>();
    std::shared_ptr<FakeQuests> quests = std::make_shared<FakeQuests>();
    std::shared_ptr<FakeSettings> settings = std::make_shared<FakeSettings>();
    std::shared_ptr<FakeWorld> world = std::make_shared<FakeWorld>();
    std::shared_ptr<FakeSession> session = std::make_shared<FakeSession>();
    std::shared_ptr<FakeRepositories> repositories = std::make_shared<FakeRepositories>();
    std::shared_ptr<Stages::CurrentStageProvider> stage = std::make_shared<Stages::CurrentStageProvider>();
    std::shared_ptr<AnalyticEventsSender> sender;
};

// The fixture is a base class, so its members are used by name in a test, while a test that needs
// several or a shorter-lived one can build a SenderFixture itself.
struct SenderTest : ::testing::Test, SenderFixture {};

TEST_F(SenderTest, InitializationSendsTheProfileThenGameOpenAndFollowsTheFocus) {
    struct Case {
        bool initial;
        std::string profileCall;
    };
    for (const Case& c : {Case{true, "SendPermanentProfile"}, Case{false, "SendProfileUpdate"}}) {
        SCOPED_TRACE(c.profileCall);
        // Each case gets a fixture of its own, because a sender that is already initialized and
        // disposed cannot show the first sequence again.
        SenderFixture fixture;
        fixture.session->initial = c.initial;
        EXPECT_FALSE(fixture.sender->IsInitialized());
        AnalyticsConfig config;
        config.sendPerformance = true;
        auto task = fixture.sender->InitializeAsync(config);
        ASSERT_EQ(task.Status(), Kestrel::TaskStatus::Succeeded);
        EXPECT_TRUE(fixture.sender->IsInitialized());
        const auto& version = Kestrel::Engine::Application::Version();
        // The whole list is compared, which fixes the order: the service is initialized, then the
        // performance switch is set, then the profile goes out and the open event comes last. The
        // 42 is the version code given by FakeSettings.
        EXPECT_EQ(fixture.service->calls,
                  (std::vector<std::string>{std::string("Initialize user-1 ") + (c.initial ? "new" : "known"),
                                            "AllowSendPerformanceInfo on", c.profileCall + " " + version + " 42",
                                            std::string("Game Open")}));
        // Losing focus and regaining it must add a close and then an open event, so the last two
        // calls are compared from the end backwards.
        fixture.focus->lost.Raise();
        fixture.focus->regained.Raise(3.0f);
        EXPECT_EQ(fixture.service->calls.back(), "Game Open");
        EXPECT_EQ(fixture.service->calls.at(fixture.service->calls.size() - 2), "Game Close");
        // Disposed: focus changes send nothing more.
        fixture.sender->Dispose();
        const auto count = fixture.service->calls.size();
        fixture.focus->lost.Raise();
        EXPECT_EQ(fixture.service->calls.size(), count);
    }
}

TEST_F(SenderTest, AFailedServiceInitializationLeavesTheSenderUninitializedAndDeaf) {
    // The gate holds the initialization open until the test makes it fail. The status is checked
    // right after the exception is set, so the failure has to reach the sender's task without a
    // frame being run.
    Kestrel::CompletionSource<> gate;
    service->initializeGate = &gate;
    AnalyticsConfig config;
    auto task = sender->InitializeAsync(config);
    gate.TrySetException(std::make_exception_ptr(std::runtime_error("down")));
    EXPECT_EQ(task.Status(), Kestrel::TaskStatus::Faulted);
    EXPECT_FALSE(sender->IsInitialized());
    // A sender that subscribed to focus changes before the service was ready would send a close
    // event here. The single recorded call also shows that neither the performance switch nor a
    // profile followed the failure.
    focus->lost.Raise();
    EXPECT_EQ(service->calls, std::vector<std::string>{"Initialize user-1 new"});
}

TEST_F(SenderTest, GameCloseMeasuresRealTimeSinceTheLastOpen) {
    // A slowed game does not shorten the session.
    harness.frames.Time().SetTimeScale(0.5f);
    Initialize();
    // The expected 1500 ms for 90 frames means 60 frames a second. At time scale 0.5 scaled time
    // would advance by 750 ms, so the value tells the two clocks apart.
    harness.RunFrames(90);
    focus->lost.Raise();
    ASSERT_EQ(service->events.size(), 1u);
    EXPECT_EQ(service->Json(0), R"({"duration":1500,"game_time":0})");
}

// Covers both enums that have a Command value, the source of a gain and the reason for a spending.
// Amounts and names are ordinary, so the Command value is what has to stop the events.
TEST_F(SenderTest, CommandSourcesAreNotReported) {
    Initialize();
    sender->SendResourcesAdd("wood", 3, Items::ItemSourceType::Command, "cheat", 5);
    sender->SendEquipmentAdd("sword", Items::ItemSourceType::Command, "cheat");
    sender->SendToolAdd("axe", Items::ItemSourceType::Command, "cheat");
    sender->SendResourcesRemove("wood", 3, Items::SpendResourceType::Command, "p", 5);
    EXPECT_TRUE(service->events.empty());
}

// Runs a table of sender calls, each paired with the event name and the full JSON it must give.
// Optional values follow two rules: a missing origin is written as null, while a missing product
// is left out, as the two "Resources Remove" cases show.
TEST_F(SenderTest, RecordsCarryTheirWireNamesAndNullRules) {
    Initialize();
    struct Case {
        std::function<void(AnalyticEventsSender&)> send;
        std::string name;
        std::string json;
    };
    // Coordinates are x and z in thousandths, cut towards zero: 0.5 and -0.2509 give "500:-250",
    // where rounding would give -251, and the height 7 does not appear. Respawn reads "0:0"
    // because FakeWorld has no position, and "quest" is null because no quest is current.
    const std::vector<Case> cases{
        {[](auto& s) { s.SendResourcesAdd("wood", 3, Items::ItemSourceType::Chest, std::nullopt, 7); },
         "Resources Add",
         R"({"type":"Chest","origin":null,"resource":"wood","amount":3,"location":"LOC_1","balance":7,"tile":"Tile_3","game_time":0})"},
        {[](auto& s) { s.SendResourcesRemove("wood", 2, Items::SpendResourceType::Build, std::nullopt, 1); },
         "Resources Remove",
         R"({"type":"Build","resource":"wood","amount":2,"location":"LOC_1","balance":1,"tile":"Tile_3","game_time":0})"},
        {[](auto& s) { s.SendResourcesRemove("wood", 2, Items::SpendResourceType::Craft, "plank", 1); },
         "Resources Remove",
         R"({"product":"plank","type":"Craft","resource":"wood","amount":2,"location":"LOC_1","balance":1,"tile":"Tile_3","game_time":0})"},
        {[](auto& s) { s.SendChestOpen("chest_1", Vector3{0.5f, 7.0f, -0.2509f}); },
         "Chest Open",
         R"({"location":"LOC_1","tile":"Tile_3","chest":"chest_1","coordinates":"500:-250","game_time":0})"},
        {[](auto& s) {
             // The helmet is passed first but the weapon is expected first: the record does not
             // follow the order written in the call.
             s.SendEquipmentSetup({{Units::WearableSlot::Helmet, Kestrel::Ecs::Entity{4, 1, 1}},
                                   {Units::WearableSlot::Weapon, Kestrel::Ecs::Entity{2, 1, 1}}},
                                  Units::RequestType::Auto);
         },
         "Equipment Setup",
         R"({"location":"LOC_1","equipments":{"Weapon":"eq2","Helmet":"eq4"},"reason":"auto","game_time":0})"},
        {[](auto& s) { s.SendCarriageUpgradeStart("car_1", 2, Price({{"wood", 5}, {"stone", 1}})); },
         "Shelter Upgrade Start",
         R"({"shelter_id":"car_1","level":2,"price":{"wood":5,"stone":1},"game_time":0})"},
        {[](auto& s) { s.SendInitialGameSettings(); },
         "Game Settings",
         R"({"scale":"On","sound":"On","music":"Off","vibration":"On","graphics":"Off","game_time":0})"},
        {[](auto& s) { s.SendPlayerDeath("wolf", App::EnemyLogType::Boss, 2, Vector3{1, 0, 2}); },
         "Game Over",
         R"({"location":"LOC_1","quest":null,"enemy_id":"wolf","active_enemy":2,"tile":"Tile_3","coordinates":"1000:2000","game_time":0})"},
        {[](auto& s) { s.SendTileBuildingZoneShow("Tile_2", false, {{"isLocked", true}, {"zones", std::string("Out of zones!")}}); },
         "Tile Building Zone Show",
         R"({"location":"LOC_1","tile":"Tile_2","show":false,"variables":{"isLocked":true,"zones":"Out of zones!"},"game_time":0})"},
        {[](auto& s) { s.SendMenuSliderUse("InventoryWindow", "wood", 4); },
         "Menu Slider Use",
         R"({"location":"LOC_1","window_id":"InventoryWindow","id":"wood","status":4,"balance":12,"game_time":0})"},
        {[](auto& s) { s.SendWindowOpen("MapWindow", Kestrel::Ui::WindowTrigger::OpenButton); },
         "UI Window Open",
         R"({"location":"LOC_1","id":"MapWindow","open_trigger":"OpenButton","game_time":0})"},
        {[](auto& s) { s.SendFinishComicsEvent("CO_1", true); },
         "Comics Finish",
         R"({"comicsId":"CO_1","is_skipped":true,"game_time":0})"},
        {[](auto& s) { s.SendRespawn(); },
         "Respawn",
         R"({"location":"LOC_1","tile":"Tile_3","coordinates":"0:0","game_time":0})"},
        {[](auto& s) { s.SendPrivacyClose(); }, "Start Privacy Close", R"({"game_time":0})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing makes the event of this case number 0 and keeps the count check independent of
        // earlier cases.
        service->events.clear();
        c.send(*sender);
        // An assertion rather than an expectation, because the next line indexes the vector
        // without a bounds check.
        ASSERT_EQ(service->events.size(), 1u);
        EXPECT_EQ(service->events[0]->Name(), c.name);
        EXPECT_EQ(service->Json(0), c.json);
    }
}

TEST_F(SenderTest, PerformanceAndGameTimeFollowTheRecordFields) {
    // The record is filled by hand, without the sender, to check its serialization alone.
    // "performance" comes after "game_time" when set; the close event of the real-time test, where
    // it is not set, has no such field. The integer stays 60 while the float is written as 80.0.
    Kestrel::Analytics::GameCloseEvent event;
    event.duration = 5;
    event.PlayerTime = 1234;
    event.Performance = Kestrel::Analytics::AnalyticsMap{{"fps", std::int32_t{60}}, {"battery", 80.0f}};
    EXPECT_EQ(Kestrel::Json::Serialize(event), R"({"duration":5,"game_time":1234,"performance":{"fps":60,"battery":80.0}})");
}

TEST_F(SenderTest, DurationsRoundHalvesToEven) {
    Initialize();
    // The two halves are needed together: rounding halves up would turn 2.5 into 3, and cutting
    // off would turn 3.5 into 3. The other values check plain rounding in both directions, 0.4 to
    // 0 and 7.6 to 8.
    for (const auto& [seconds, expected] : std::vector<std::pair<float, int>>{{2.5f, 2}, {3.5f, 4}, {0.4f, 0}, {7.6f, 8}}) {
        service->events.clear();
        sender->SendTurretEnd("turret", seconds);
        EXPECT_EQ(service->Json(0), R"({"location":"LOC_1","turret":"turret","duration":)" + std::to_string(expected) +
                                        R"(,"game_time":0})")
            << seconds;
    }
}

TEST_F(SenderTest, LocationCloseAddsStoredPlaytimeAndRoundsUp) {
    Initialize();
    // The sum 10.2 + 5.1 = 15.3 goes up to 16. Rounding to the nearest would give 15, and rounding
    // each part up first would give 11 + 6 = 17, so the expected value singles out one order of
    // steps.
    repositories->stageGameTime = 10.2f;
    repositories->playtime = 5.1f;
    sender->SendLocationClose();
    EXPECT_EQ(repositories->requested, std::vector<std::string>{"LOC_1"});
    EXPECT_EQ(service->Json(0), R"({"location":"LOC_1","duration_gametime":16,"game_time":0})");
}

// Builds its fixture in an inner block and watches the sender and the quest service through weak
// pointers. If reporting a death made the sender hold the quest service strongly, the two would
// keep each other alive after the block.
TEST(SenderTeardownTest, ADeathReportDoesNotTieTheSenderAndTheQuestServiceTogether) {
    std::weak_ptr<AnalyticEventsSender> sender;
    std::weak_ptr<FakeQuests> quests;
    {
        SenderFixture fixture;
        fixture.container->Start();
        // The double now holds the sender, as the real quest service does. This reference also
        // keeps the sender alive for the late report below, after the fixture's own pointer has
        // been reset.
        fixture.quests->sender = fixture.sender;
        fixture.sender->SendPlayerDeath("wolf", App::EnemyLogType::Melee, 1, Vector3{});
        sender = fixture.sender;
        quests = fixture.quests;
        fixture.sender.reset();
        fixture.container->Teardown();
        EXPECT_NO_THROW(sender.lock()->SendPlayerDeath("wolf", App::EnemyLogType::Melee, 1, Vector3{}))
            << "a late report after the teardown names no quest";
    }
    // Both pointers must have expired once the fixture is gone. With a cycle, neither count would
    // reach zero.
    EXPECT_TRUE(sender.expired());
    EXPECT_TRUE(quests.expired());
}

TEST_F(SenderTest, DeathsReportTheCurrentQuestAndMirrorTheLethalDamage) {
    Initialize();
    auto chop = std::make_shared<Quest::QuestData>();
    chop->SetName("Q_Chop");
    // The name in the quest data is what the report needs, so the model's other parts are left
    // null or empty.
    quests->current = std::make_shared<Quest::QuestModel>(chop, nullptr, nullptr, nullptr, nullptr,
                                                          std::vector<Items::CountedEntityItem>{},
                                                          std::vector<Items::CountedEntityItem>{}, false);
    // The damage is set for the player but not for the enemy, so the player's line ends in "12 30"
    // and the enemy's in "0 0".
    world->playerDamage = LethalDamage{12, 30};
    sender->SendPlayerDeath("wolf", App::EnemyLogType::Melee, 1, Vector3{});
    EXPECT_NE(service->Json(0).find(R"("quest":"Q_Chop")"), std::string::npos);
    sender->SendEnemyDeath(Kestrel::Ecs::Entity{1, 1, 1}, Vector3{}, "axe");
    EXPECT_EQ(service->Json(1),
              R"({"location":"LOC_1","enemy_id":"wolf","tile":"Tile_3","coordinates":"0:0","weapon":"axe","game_time":0})");
    sender->SendEnterBattle();
    sender->SendEndBattle({{"wolf", 2}});
    // The index is 3 because the two deaths took 0 and 1 and entering the battle took 2. The
    // health values 40 and 100 come from FakeWorld.
    EXPECT_EQ(service->Json(3),
              R"({"location":"LOC_1","tile":"Tile_3","hp":40,"total_hp":100,"enemies":{"wolf":2},"game_time":0})");
    sender->SendStartComicsEvent("CO_1");
    // The event's tile is the player's, the log line's the enemy's; no damage found gives 0 and 0.
    EXPECT_EQ(loggers->lines, (std::vector<std::string>{"player death wolf 0 12 30", "enemy death wolf Tile_9 0 0",
                                                        "enter battle", "end battle", "start comics CO_1"}));
}

TEST_F(SenderTest, TheWindowSweepJoinsOpenWindowsOnceInOrder) {
    Initialize();
    // Stand-ins: the sender only keeps the managers and hands them to the world lookup.
    alignas(std::max_align_t) static unsigned char storage[2][16];
    auto& first = *reinterpret_cast<Kestrel::Ui::WindowManager*>(storage[0]);
    auto& second = *reinterpret_cast<Kestrel::Ui::WindowManager*>(storage[1]);
    // With no manager registered there is no window to name, and the sweep must send nothing
    // rather than an event with an empty id.
    sender->SendAllWindowClose(Kestrel::Ui::WindowTrigger::PlayerDeath);
    EXPECT_TRUE(service->events.empty());

    sender->Register(first);
    sender->Register(second);
    // InventoryWindow is open in both managers but is expected once, at its first place: the names
    // follow the order of registration and then the order within a manager.
    world->openWindows[&first] = {"InventoryWindow", "InventoryConfirmationView"};
    world->openWindows[&second] = {"MapWindow", "InventoryWindow"};
    sender->SendAllWindowClose(Kestrel::Ui::WindowTrigger::ApplicationQuit);
    ASSERT_EQ(service->events.size(), 1u);
    EXPECT_EQ(service->Json(0),
              R"({"location":"LOC_1","id":"InventoryWindow, InventoryConfirmationView, MapWindow","close_trigger":"ApplicationQuit","game_time":0})");

    // The lookup table still lists open windows for both managers, so the unchanged event count
    // shows that unregistering is what silences them.
    sender->Unregister(first);
    sender->Unregister(second);
    sender->SendAllWindowClose(Kestrel::Ui::WindowTrigger::ApplicationQuit);
    EXPECT_EQ(service->events.size(), 1u);
}

TEST_F(SenderTest, QuittingReportsOpenWindowsOnlyOnceAnalyticsRuns) {
    alignas(std::max_align_t) static unsigned char storage[16];
    auto& manager = *reinterpret_cast<Kestrel::Ui::WindowManager*>(storage);
    sender->Register(manager);
    world->openWindows[&manager] = {"MapWindow"};
    auto& component = Kestrel::Engine::GameObject::Create("Windows").AddComponent<WindowManagerAnalytics>();
    // The component gets its sender by hand here instead of from the container.
    component.Construct(sender);
    // Not initialized yet: the service would refuse the event.
    component.OnApplicationQuit();
    EXPECT_TRUE(service->events.empty());
    // Initialize must come before the second quit and clears its own events, so the one event
    // counted below belongs to quitting.
    Initialize();
    // This time the quit goes through the application, not through a direct call of the component.
    // Asking to quit and then announcing it must give one event in all, not two.
    Kestrel::Engine::Application::Quit();
    harness.runtime.GetApplication().NotifyQuitting();
    ASSERT_EQ(service->events.size(), 1u);
    EXPECT_EQ(service->Json(0),
              R"({"location":"LOC_1","id":"MapWindow","close_trigger":"ApplicationQuit","game_time":0})");
}

}  // namespace
}  // namespace Cobbleton::Analytics
