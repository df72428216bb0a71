/*
 * Turns what happens in the game into analytics events and hands them to the analytics service. A
 * typical method creates an event, stamps it with the current stage and often the player's tile,
 * and ends in Send, which takes the event over. Some methods also raise a signal before that
 * hand-over, or tell the battle or comics logger after it. Initialize starts the service, sends
 * the profile and ties game open and close to the focus events; Dispose unties them. Between calls
 * the class keeps the time of the last opening and the list of registered window managers.
 */
#include "analytics/sender/AnalyticEventsSender.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "analytics/events/GameAnalyticsEvents.h"
#include "analytics/records/Config.h"
#include "quests/data/QuestModel.h"
#include "core/storage/DataFormatter.h"
#include "stages/records/StageState.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/app/Application.h"

namespace Cobbleton::Analytics {
namespace {

using Kestrel::Analytics::AnalyticsEvent;

// The text goes into the type field of the add events, so changing a string changes the data sent.
// With no default label, a compiler that checks switches can point out an enumerator without a
// case.
const char* NameOf(Items::ItemSourceType type) {
    switch (type) {
        case Items::ItemSourceType::ResourceContainer: return "ResourceContainer";
        case Items::ItemSourceType::Chest: return "Chest";
        case Items::ItemSourceType::EnemyDrop: return "EnemyDrop";
        case Items::ItemSourceType::Treasure: return "Treasure";
        case Items::ItemSourceType::LocationItem: return "LocationItem";
        case Items::ItemSourceType::Craft: return "Craft";
        case Items::ItemSourceType::Exchange: return "Exchange";
        case Items::ItemSourceType::ResourceGetter: return "ResourceGetter";
        case Items::ItemSourceType::QuestReward: return "QuestReward";
        case Items::ItemSourceType::Command: return "Command";
        case Items::ItemSourceType::CarryItem: return "CarryItem";
        case Items::ItemSourceType::CarriageFactory: return "CarriageFactory";
    }
    // Reached by a value outside the enumerators, such as one cast from a number.
    return "";
}

// The spending counterpart, used by SendResourcesRemove. The Command text does not get into an
// event, because that method returns early for it.
const char* NameOf(Items::SpendResourceType type) {
    switch (type) {
        case Items::SpendResourceType::Craft: return "Craft";
        case Items::SpendResourceType::Inventory: return "Inventory";
        case Items::SpendResourceType::Exchange: return "Exchange";
        case Items::SpendResourceType::Build: return "Build";
        case Items::SpendResourceType::ChestPrice: return "ChestPrice";
        case Items::SpendResourceType::Workshop: return "Workshop";
        case Items::SpendResourceType::Upgrade: return "Upgrade";
        case Items::SpendResourceType::PlayerLevelUp: return "PlayerLevelUp";
        case Items::SpendResourceType::Command: return "Command";
        case Items::SpendResourceType::DropCarryItem: return "DropCarryItem";
        case Items::SpendResourceType::BuildCarriage: return "BuildCarriage";
        case Items::SpendResourceType::UpgradeCarriage: return "UpgradeCarriage";
        case Items::SpendResourceType::UpgradeLocomotive: return "UpgradeLocomotive";
        case Items::SpendResourceType::Warehouse: return "Warehouse";
    }
    return "";
}

// One set of names serves both the open and the close trigger of the window events.
const char* NameOf(Kestrel::Ui::WindowTrigger trigger) {
    switch (trigger) {
        case Kestrel::Ui::WindowTrigger::EnterInteractZone: return "EnterInteractZone";
        case Kestrel::Ui::WindowTrigger::OpenButton: return "OpenButton";
        case Kestrel::Ui::WindowTrigger::CloseButton: return "CloseButton";
        case Kestrel::Ui::WindowTrigger::ShowMe: return "ShowMe";
        case Kestrel::Ui::WindowTrigger::ExitInteractZone: return "ExitInteractZone";
        case Kestrel::Ui::WindowTrigger::TapOutOfWindow: return "TapOutOfWindow";
        case Kestrel::Ui::WindowTrigger::PlayerDeath: return "PlayerDeath";
        case Kestrel::Ui::WindowTrigger::Auto: return "Auto";
        case Kestrel::Ui::WindowTrigger::ApplicationQuit: return "ApplicationQuit";
        case Kestrel::Ui::WindowTrigger::BattleStart: return "BattleStart";
    }
    return "";
}

// Gives the key under which SendEquipmentSetup lists the item worn in a slot.
const char* NameOf(Units::WearableSlot slot) {
    switch (slot) {
        case Units::WearableSlot::Weapon: return "Weapon";
        case Units::WearableSlot::Armor: return "Armor";
        case Units::WearableSlot::Helmet: return "Helmet";
    }
    return "";
}

const char* OnOff(bool value) { return value ? "On" : "Off"; }

// Keeps the order of the price and does not merge: two entries of the same id, with counts 5 and
// 3, stay two pairs instead of one with 8. An empty price gives an empty map.
CountMap PriceMap(const std::vector<Items::CountedEntityItem>& price) {
    CountMap map;
    map.reserve(price.size());
    for (const auto& item : price) {
        map.emplace_back(item.Id(), item.count);
    }
    return map;
}

// Cuts the fraction and holds the result within 32 bits: 2.9 becomes 2, and 3000000000 becomes
// 2147483647. Converting a double outside the range of the integer type is undefined behaviour, so
// the limits have to be applied before the cast.
std::int32_t ClampToInt(double value) {
    // NaN needs its own branch, since clamp compares and would let it through to the cast.
    if (std::isnan(value)) {
        return 0;
    }
    value = std::clamp(value, static_cast<double>(std::numeric_limits<std::int32_t>::min()),
                       static_cast<double>(std::numeric_limits<std::int32_t>::max()));
    return static_cast<std::int32_t>(value);
}

// Differences between two readings give elapsed real time; a single reading counts from the
// engine's start, not from a calendar date.
double RealSeconds() { return Kestrel::Engine::FrameLoop::Current().Time().RealtimeSinceStartup(); }

}  // namespace

// Stores the services and does nothing else; no event is sent and no focus handler added until
// Initialize runs. The quest service comes as a Lazy because it holds this sender in turn, so
// neither could be built first if both were needed at construction.
AnalyticEventsSender::AnalyticEventsSender(
    std::shared_ptr<Kestrel::Analytics::IAnalyticsService> analyticsService,
    std::shared_ptr<App::IBattleLogger> battleLogger, std::shared_ptr<App::IComicsLogger> comicsLogger,
    std::shared_ptr<Kestrel::IFocusService> focusService, Kestrel::Di::Lazy<Quest::IQuestService> questService,
    std::shared_ptr<Helpers::IVersionCodeProvider> versionCodeProvider, std::shared_ptr<IAnalyticsWorldQueries> world,
    std::shared_ptr<App::ISettingsService> settingsService,
    std::shared_ptr<Camera::IGameCameraController> cameraController,
    std::shared_ptr<Kestrel::Backend::IUserIdProvider> userIdProvider,
    std::shared_ptr<Kestrel::Backend::ISessionAnalytics> sessionAnalytics,
    std::shared_ptr<Units::IPlayerStateRepository> playerStateRepository,
    std::shared_ptr<Stages::IStageStateRepository> stageStateRepository,
    std::shared_ptr<Stages::CurrentStageProvider> currentStageProvider)
    : analyticsService_(std::move(analyticsService)),
      battleLogger_(std::move(battleLogger)),
      comicsLogger_(std::move(comicsLogger)),
      focusService_(std::move(focusService)),
      questService_(std::move(questService)),
      versionCodeProvider_(std::move(versionCodeProvider)),
      world_(std::move(world)),
      settingsService_(std::move(settingsService)),
      cameraController_(std::move(cameraController)),
      userIdProvider_(std::move(userIdProvider)),
      sessionAnalytics_(std::move(sessionAnalytics)),
      playerStateRepository_(std::move(playerStateRepository)),
      stageStateRepository_(std::move(stageStateRepository)),
      currentStageProvider_(std::move(currentStageProvider)) {}

// The focus handlers capture a plain this pointer, so they have to be gone before the object is.
// Calling Dispose a second time finds the handles empty and removes nothing.
AnalyticEventsSender::~AnalyticEventsSender() { Dispose(); }

// Seconds to a whole number: 2.5 gives 2, 3.5 gives 4 and 2.6 gives 3. NaN ends up as 0 through
// ClampToInt.
int AnalyticEventsSender::RoundDuration(float seconds) {
    // The default rounding mode sends halves to the even neighbour.
    return ClampToInt(std::nearbyint(static_cast<double>(seconds)));
}

// Gives x and z joined by a colon and leaves y out. Both numbers pass through DataFormatter first,
// so they are in its serialized form and not the raw floats of the position.
std::string AnalyticEventsSender::FormatCoordinates(Kestrel::Engine::Vector3 position) {
    const Kestrel::DataFormatter formatter;
    return std::to_string(formatter.Serialize(position.x)) + ":" + std::to_string(formatter.Serialize(position.z));
}

// Takes the flag out before the coroutine starts, so the coroutine works on its own copy and the
// config need not outlive this call.
Kestrel::Task<> AnalyticEventsSender::InitializeAsync(const AnalyticsConfig& config) {
    return Initialize(config.sendPerformance);
}

// Runs the start-up in a fixed order: service, performance switch, profile, first game open, focus
// handlers. An exception from an awaited step ends the task there, leaving the later steps undone
// and isInitialized_ false.
Kestrel::Task<> AnalyticEventsSender::Initialize(bool sendPerformance) {
    const auto& userId = userIdProvider_->UserId();
    // Read once before the first wait, so the service and the choice of profile below go by the
    // same answer.
    const bool isNew = sessionAnalytics_->IsInitialSession();
    // A user without an id is passed as an empty string.
    co_await analyticsService_->Initialize(userId.value_or(std::string()), isNew);
    analyticsService_->AllowSendPerformanceInfo(sendPerformance);
    const std::string versionName = Kestrel::Engine::Application::Version();
    const std::string versionCode = versionCodeProvider_->VersionCode();
    if (isNew) {
        // Awaited for a new user, so the game open event follows the permanent profile; the update
        // for a known user is started without a wait.
        co_await analyticsService_->SendPermanentProfile(versionName, versionCode);
    } else {
        analyticsService_->SendProfileUpdate(versionName, versionCode);
    }
    // Comes before the handlers are added, so gameOpenTime_ is set by the time a loss of focus can
    // ask for a duration.
    SendGameOpen();
    focusLost_ = focusService_->OnFocusLost().Add([this] { SendGameClose(); });
    // The number that comes with the event is not used; regaining focus counts as a fresh opening.
    focusRegained_ = focusService_->OnFocusRegained().Add([this](float) { SendGameOpen(); });
    isInitialized_ = true;
}

// Ends the reactions to focus and lets go of the quest service. Handles are cleared after removal,
// which makes a repeated call harmless. Send itself does not check disposed_, so events can still
// go out afterwards.
void AnalyticEventsSender::Dispose() {
    if (focusLost_) {
        focusService_->OnFocusLost().Remove(focusLost_);
        focusLost_ = {};
    }
    if (focusRegained_) {
        focusService_->OnFocusRegained().Remove(focusRegained_);
        focusRegained_ = {};
    }
    // The quest service holds this sender: its cached instance would keep both alive for good.
    questService_ = {};
    // SendPlayerDeath looks at this flag before it uses the emptied Lazy.
    disposed_ = true;
}

// The common exit for events. Callers move their pointer in, so whatever they still need from the
// event has to be read or copied before the call.
void AnalyticEventsSender::Send(std::shared_ptr<AnalyticsEvent> event) {
    analyticsService_->Send(std::move(event));
}

// Returns a reference to the provider's id, or to a static empty string when no stage is current.
// The static is what keeps the reference valid in the second case; a local string would be gone on
// return.
const std::string& AnalyticEventsSender::Location() const {
    static const std::string none;
    const auto& id = currentStageProvider_->Id();
    return id ? *id : none;
}

// Restarts the clock that SendGameClose measures from, so time spent out of focus is not part of
// the next duration.
void AnalyticEventsSender::SendGameOpen() {
    gameOpenTime_ = RealSeconds();
    Send(std::make_shared<Kestrel::Analytics::GameOpenEvent>());
}

// Reports the milliseconds since the last SendGameOpen: opened at 10.5 and closed at 12.75 gives
// 2250. The clamp caps the value at 2147483647, a little under 25 days.
void AnalyticEventsSender::SendGameClose() {
    auto event = std::make_shared<Kestrel::Analytics::GameCloseEvent>();
    // Real time: a pause or a slowed game does not shorten the session.
    event->duration = ClampToInt((RealSeconds() - gameOpenTime_) * 1000.0);
    Send(std::move(event));
}

// Reports a gain of a resource. The balance is sent as the caller gives it and is not checked
// against the count, while the stage and the tile are looked up at the time of the call.
void AnalyticEventsSender::SendResourcesAdd(std::string id, int count, Items::ItemSourceType type,
                                            std::optional<std::string> originId, int balance) {
    // Items handed out by a command are left out of the statistics, here and in the equipment and
    // tool methods.
    if (type == Items::ItemSourceType::Command) {
        return;
    }
    auto event = std::make_shared<ResourcesAddEvent>();
    event->type = NameOf(type);
    event->origin = std::move(originId);
    event->resource = std::move(id);
    event->amount = count;
    event->location = Location();
    event->balance = balance;
    event->tile = world_->PlayerTileId();
    Send(std::move(event));
}

// Mirrors SendResourcesAdd for spending, with the product that was paid for in place of the
// origin. The count is passed on as given, with no sign change.
void AnalyticEventsSender::SendResourcesRemove(std::string id, int count, Items::SpendResourceType type,
                                               std::optional<std::string> productId, int balance) {
    // Spending by command is left out, just as gains by command are.
    if (type == Items::SpendResourceType::Command) {
        return;
    }
    auto event = std::make_shared<ResourcesRemoveEvent>();
    event->product = std::move(productId);
    event->type = NameOf(type);
    event->resource = std::move(id);
    event->amount = count;
    event->location = Location();
    event->balance = balance;
    event->tile = world_->PlayerTileId();
    Send(std::move(event));
}

// Unlike a resource gain, this carries neither a tile nor a balance.
void AnalyticEventsSender::SendEquipmentAdd(std::string equipmentId, Items::ItemSourceType sourceType,
                                            std::optional<std::string> originId) {
    if (sourceType == Items::ItemSourceType::Command) {
        return;
    }
    auto event = std::make_shared<EquipmentAddEvent>();
    event->location = Location();
    event->type = NameOf(sourceType);
    event->origin = std::move(originId);
    event->equipmentId = std::move(equipmentId);
    Send(std::move(event));
}

// Reports the whole outfit, not the one piece that changed. std::map iterates by key, so the slots
// come in the order of the enum values. An empty map still sends an event, with an empty list.
void AnalyticEventsSender::SendEquipmentSetup(const std::map<Units::WearableSlot, Kestrel::Ecs::Entity>& equipments,
                                              Units::RequestType type) {
    auto event = std::make_shared<EquipmentsSetupEvent>();
    event->location = Location();
    for (const auto& [slot, entity] : equipments) {
        event->equipments.emplace_back(NameOf(slot), world_->EquipmentTemplateId(entity));
    }
    // A request type other than Auto counts as manual, including one added to the enum later.
    event->reason = type == Units::RequestType::Auto ? "auto" : "manual";
    Send(std::move(event));
}

// The level is sent as given, so it is up to the caller whether it means the level before or after
// the upgrade.
void AnalyticEventsSender::SendEquipmentUpgrade(std::string equipmentId, int level,
                                                const std::vector<Items::CountedEntityItem>& price) {
    auto event = std::make_shared<EquipmentUpgradeEvent>();
    event->location = Location();
    event->id = std::move(equipmentId);
    event->level = level;
    event->price = PriceMap(price);
    Send(std::move(event));
}

void AnalyticEventsSender::SendToolAdd(std::string toolId, Items::ItemSourceType type,
                                       std::optional<std::string> originId) {
    if (type == Items::ItemSourceType::Command) {
        return;
    }
    auto event = std::make_shared<ToolAddEvent>();
    event->location = Location();
    event->type = NameOf(type);
    event->origin = std::move(originId);
    event->toolId = std::move(toolId);
    Send(std::move(event));
}

// Sends the same event as a change does, so the receiver cannot tell the first report from a later
// one by its content.
void AnalyticEventsSender::SendInitialGameSettings() { SendGameSettingsChange(); }

// Sends a full snapshot of five switches, read at this moment. Call it after a change has been
// applied, or the old value is reported.
void AnalyticEventsSender::SendGameSettingsChange() {
    auto event = std::make_shared<GameSettingsEvent>();
    // On stands for the zoomed-out camera.
    event->scale = OnOff(cameraController_->IsZoomOut());
    event->sound = OnOff(settingsService_->IsSoundActive());
    event->music = OnOff(settingsService_->IsMusicActive());
    event->vibration = OnOff(settingsService_->IsVibrationActive());
    event->graphics = OnOff(settingsService_->IsHighGraphicsFidelity());
    Send(std::move(event));
}

// The tile is the one unlocked, given by the caller, not the one the player stands on.
void AnalyticEventsSender::SendTileUnlock(std::string tileId, const std::vector<Items::CountedEntityItem>& price) {
    auto event = std::make_shared<TileUnlockEvent>();
    event->location = Location();
    event->tile = std::move(tileId);
    event->resources = PriceMap(price);
    Send(std::move(event));
}

// Covers both showing and hiding, told apart by the flag; the variables go through untouched.
void AnalyticEventsSender::SendTileBuildingZoneShow(std::string tileId, bool show,
                                                    Kestrel::Analytics::AnalyticsMap variables) {
    auto event = std::make_shared<TileBuildingZoneShowEvent>();
    event->location = Location();
    event->tile = std::move(tileId);
    event->show = show;
    event->variables = std::move(variables);
    Send(std::move(event));
}

void AnalyticEventsSender::SendInhabitantSave(std::string inhabitantId) {
    auto event = std::make_shared<InhabitantSaveEvent>();
    event->location = Location();
    event->inhabitant = std::move(inhabitantId);
    Send(std::move(event));
}

// The tile is where the player stands, while the coordinates are those passed in, so the two can
// belong to different tiles.
void AnalyticEventsSender::SendChestOpen(std::string chestId, Kestrel::Engine::Vector3 position) {
    auto event = std::make_shared<ChestOpenEvent>();
    event->location = Location();
    event->tile = world_->PlayerTileId();
    event->chest = std::move(chestId);
    event->coordinates = FormatCoordinates(position);
    Send(std::move(event));
}

void AnalyticEventsSender::SendTeleportUse(std::string teleportId) {
    auto event = std::make_shared<TeleportUseEvent>();
    event->location = Location();
    event->teleport = std::move(teleportId);
    Send(std::move(event));
}

// One call reports one chop, hence the fixed amount of 1; several hits need several calls.
void AnalyticEventsSender::SendChop(std::string resourceContainerId, Kestrel::Engine::Vector3 position) {
    auto event = std::make_shared<ChopEvent>();
    event->location = Location();
    event->tile = world_->PlayerTileId();
    event->item = std::move(resourceContainerId);
    event->amount = 1;
    event->coordinates = FormatCoordinates(position);
    Send(std::move(event));
}

void AnalyticEventsSender::SendBuildingUpgrade(std::string buildingId, int step) {
    auto event = std::make_shared<BuildingUpgradeEvent>();
    event->location = Location();
    event->building = std::move(buildingId);
    event->step = step;
    Send(std::move(event));
}

// Uses the id passed in and not Location(), so the event can name a stage that is not the current
// one.
void AnalyticEventsSender::SendLocationLoading(std::string id, std::string step) {
    auto event = std::make_shared<LocationLoadingEvent>();
    event->location = std::move(id);
    event->step = std::move(step);
    Send(std::move(event));
}

// Takes the id from the caller as well, independent of the current stage.
void AnalyticEventsSender::SendLocationOpen(std::string id) {
    auto event = std::make_shared<LocationOpenEvent>();
    event->location = std::move(id);
    Send(std::move(event));
}

// Reports the total game time in the current stage: the running stay plus the playtime stored for
// it, if there is any. With 100 seconds stored and 20.2 running, 120.2 is rounded up to 121. It
// must run while the stage being left is still the current one.
void AnalyticEventsSender::SendLocationClose() {
    const std::string& location = Location();
    double seconds = playerStateRepository_->GetCurrentStageGameTimeDuration();
    if (stageStateRepository_->HasStageState(location)) {
        // A stage can be listed and still give no state; the running stay is then reported alone.
        if (const auto state = stageStateRepository_->GetStageState(location)) {
            seconds += state->playtime;
        }
    }
    auto event = std::make_shared<LocationCloseEvent>();
    event->location = location;
    event->durationGameTime = static_cast<std::int64_t>(std::ceil(seconds));
    Send(std::move(event));
}

void AnalyticEventsSender::SendQuestTrack(std::string questId) {
    auto event = std::make_shared<QuestTrackEvent>();
    event->location = Location();
    event->quest = std::move(questId);
    Send(std::move(event));
}

// Sent without a location, unlike SendQuestTrack.
void AnalyticEventsSender::SendQuestStart(std::string questId) {
    auto event = std::make_shared<QuestStartEvent>();
    event->quest = std::move(questId);
    Send(std::move(event));
}

// The starting point is the current stage, so the call has to come before the provider switches to
// the destination.
void AnalyticEventsSender::SendMovingToLocation(std::string toLocationId, float duration) {
    auto event = std::make_shared<MovingToLocationEvent>();
    event->fromLocation = Location();
    event->toLocation = std::move(toLocationId);
    event->durationGameTime = RoundDuration(duration);
    Send(std::move(event));
}

// The parameters come game time first and real time second; plain duration in the event is the
// real one. Swapping two floats would compile without complaint.
void AnalyticEventsSender::SendQuestComplete(std::string questId, float gameTimeDuration, float realTimeDuration) {
    auto event = std::make_shared<QuestCompleteEvent>();
    event->quest = std::move(questId);
    event->duration = RoundDuration(realTimeDuration);
    event->durationGameTime = RoundDuration(gameTimeDuration);
    Send(std::move(event));
}

// Sends the death event first and then gives the battle logger the blow that caused it. The enemy
// id is copied into the event, not moved, because the logger needs it afterwards.
void AnalyticEventsSender::SendPlayerDeath(std::string enemyId, App::EnemyLogType enemyType, int activeEnemyCount,
                                           Kestrel::Engine::Vector3 position) {
    auto event = std::make_shared<PlayerDeathEvent>();
    event->location = Location();
    // After Dispose the Lazy is empty, so the quest is left out instead of being looked up.
    if (!disposed_) {
        // With no current quest the field keeps its default.
        if (const auto quest = questService_.Get()->CurrentQuest()) {
            event->quest = quest->Id();
        }
    }
    event->enemyId = enemyId;
    event->activeEnemy = activeEnemyCount;
    event->tile = world_->PlayerTileId();
    event->coordinates = FormatCoordinates(position);
    // Raised before Send, because the event pointer is empty once it has been moved.
    LifeReported.Raise(event->Name(), event->tile, event->coordinates);
    Send(std::move(event));
    // Without a recorded hit the logger gets the defaults of LethalDamage. The casts below cut
    // fractions, so 12.7 is logged as 12.
    const LethalDamage damage = world_->DamageToPlayer().value_or(LethalDamage{});
    battleLogger_->OnPlayerDeath(enemyId, enemyType, static_cast<int>(damage.value),
                                 static_cast<int>(damage.previousHealth));
}

// The analytics event carries the player's tile, while the battle logger is given the enemy's own.
// The enemy entity is queried before and after Send, so it must still exist throughout the call.
void AnalyticEventsSender::SendEnemyDeath(Kestrel::Ecs::Entity enemy, Kestrel::Engine::Vector3 coordinates,
                                          std::string weapon) {
    auto event = std::make_shared<KillEnemyEvent>();
    event->location = Location();
    event->enemyId = world_->EnemyTemplateId(enemy);
    event->tile = world_->PlayerTileId();
    event->coordinates = FormatCoordinates(coordinates);
    event->weapon = std::move(weapon);
    // Copied out now, since the event is gone after Send and the logger still needs the id.
    const std::string enemyId = event->enemyId;
    Send(std::move(event));
    const LethalDamage damage = world_->DamageTo(enemy).value_or(LethalDamage{});
    battleLogger_->OnEnemyDeath(enemyId, world_->EnemyTileId(enemy), static_cast<int>(damage.value),
                                static_cast<int>(damage.previousHealth));
}

// Health is read at the moment of the call, so a call after the first hit would report a lower
// starting value.
void AnalyticEventsSender::SendEnterBattle() {
    auto event = std::make_shared<StartBattleEvent>();
    event->location = Location();
    event->tile = world_->PlayerTileId();
    event->hp = world_->PlayerHealth();
    Send(std::move(event));
    battleLogger_->OnPlayerEnterBattle();
}

// Adds the maximum health, so the remaining hp can be read as a share of it. The enemies are
// copied in the caller's order and an empty list is sent as such.
void AnalyticEventsSender::SendEndBattle(const std::vector<std::pair<std::string, int>>& enemies) {
    auto event = std::make_shared<EndBattleEvent>();
    event->location = Location();
    event->tile = world_->PlayerTileId();
    event->hp = world_->PlayerHealth();
    event->totalHp = world_->PlayerMaxHealth();
    event->enemies.assign(enemies.begin(), enemies.end());
    Send(std::move(event));
    battleLogger_->OnPlayerEndBattle();
}

void AnalyticEventsSender::SendTurretStart(std::string turretId) {
    auto event = std::make_shared<TurretStartEvent>();
    event->location = Location();
    event->turret = std::move(turretId);
    Send(std::move(event));
}

void AnalyticEventsSender::SendTurretEnd(std::string turretId, float duration) {
    auto event = std::make_shared<TurretEndEvent>();
    event->location = Location();
    event->turret = std::move(turretId);
    event->duration = RoundDuration(duration);
    Send(std::move(event));
}

void AnalyticEventsSender::SendPrivacyClose() { Send(std::make_shared<PrivacyCloseEvent>()); }

// The id is copied into the event because the comics logger uses it after Send; the two comics
// methods below do the same.
void AnalyticEventsSender::SendStartComicsEvent(std::string comicsId) {
    auto event = std::make_shared<StartComicsEvent>();
    event->comicsId = comicsId;
    Send(std::move(event));
    comicsLogger_->LogStartComics(comicsId);
}

void AnalyticEventsSender::SendFinishComicsEvent(std::string comicsId, bool isSkipped) {
    auto event = std::make_shared<FinishComicsEvent>();
    event->comicsId = comicsId;
    event->isSkipped = isSkipped;
    Send(std::move(event));
    comicsLogger_->LogFinishComics(comicsId, isSkipped);
}

void AnalyticEventsSender::SendStepCompleteComicsEvent(std::string comicsId, int step) {
    auto event = std::make_shared<StepCompleteComicsEvent>();
    event->comicsId = comicsId;
    event->step = step;
    Send(std::move(event));
    comicsLogger_->LogStepCompleteComics(comicsId, step);
}

void AnalyticEventsSender::SendToolUpgrade(std::string id, int level,
                                           const std::vector<Items::CountedEntityItem>& price) {
    auto event = std::make_shared<ToolUpgradeEvent>();
    event->location = Location();
    event->id = std::move(id);
    event->level = level;
    event->price = PriceMap(price);
    Send(std::move(event));
}

// Reads the position itself, so the player has to be at the respawn point already. If there is no
// position, a default Vector3 is formatted instead.
void AnalyticEventsSender::SendRespawn() {
    auto event = std::make_shared<RespawnEvent>();
    event->location = Location();
    event->tile = world_->PlayerTileId();
    event->coordinates = FormatCoordinates(world_->PlayerPosition().value_or(Kestrel::Engine::Vector3{}));
    LifeReported.Raise(event->Name(), event->tile, event->coordinates);
    Send(std::move(event));
}

// The signal raised before Send takes its values from the event, because windowId has been moved
// into it by then. Its last argument is true for an opening.
void AnalyticEventsSender::SendWindowOpen(std::string windowId, Kestrel::Ui::WindowTrigger openTrigger) {
    auto event = std::make_shared<WindowOpenEvent>();
    event->location = Location();
    event->id = std::move(windowId);
    event->openTrigger = NameOf(openTrigger);
    WindowReported.Raise(event->id, event->openTrigger, true);
    Send(std::move(event));
}

// The same signal as for an opening, with false as its last argument. The id may be a joined list
// of names when the call comes from SendAllWindowClose.
void AnalyticEventsSender::SendWindowClose(std::string windowId, Kestrel::Ui::WindowTrigger closeTrigger) {
    auto event = std::make_shared<WindowCloseEvent>();
    event->location = Location();
    event->id = std::move(windowId);
    event->closeTrigger = NameOf(closeTrigger);
    WindowReported.Raise(event->id, event->closeTrigger, false);
    Send(std::move(event));
}

// Reports the open windows of the registered managers in one close event. If one manager has Map
// and Shop open and another Shop and Quests, the id is "Map, Shop, Quests".
void AnalyticEventsSender::SendAllWindowClose(Kestrel::Ui::WindowTrigger closeTrigger) {
    // Names in the order first seen, each once.
    std::vector<std::string> names;
    for (const Kestrel::Ui::WindowManager* manager : activeWindowManagers_) {
        for (auto& name : world_->OpenWindowNames(*manager)) {
            if (std::find(names.begin(), names.end(), name) == names.end()) {
                names.push_back(std::move(name));
            }
        }
    }
    // With nothing open no event is sent, so an empty id does not reach SendWindowClose.
    if (names.empty()) {
        return;
    }
    std::string joined;
    for (const auto& name : names) {
        if (!joined.empty()) {
            joined += ", ";
        }
        joined += name;
    }
    SendWindowClose(std::move(joined), closeTrigger);
}

void AnalyticEventsSender::SendMenuSliderUse(std::string windowId, std::string itemId, int count) {
    auto event = std::make_shared<MenuSliderUseEvent>();
    event->location = Location();
    event->windowId = std::move(windowId);
    // The balance has to be looked up before the next line moves itemId away.
    event->balance = world_->PlayerItemCount(itemId);
    event->id = std::move(itemId);
    // The chosen count travels in the status field.
    event->status = count;
    SliderUseReported.Raise(event->windowId, event->id, count);
    Send(std::move(event));
}

void AnalyticEventsSender::SendInhabitantUpgrade(std::string inhabitantId, int level) {
    auto event = std::make_shared<InhabitantUpgradeEvent>();
    event->inhabitant = std::move(inhabitantId);
    event->level = level;
    Send(std::move(event));
}

// The carriage id goes into the field called shelterId, here and in the start event below.
void AnalyticEventsSender::SendCarriageUpgrade(std::string carriageId, int level) {
    auto event = std::make_shared<CarriageUpgradeEvent>();
    event->shelterId = std::move(carriageId);
    event->level = level;
    Send(std::move(event));
}

// Marks the start of an upgrade and carries the price, which the event of SendCarriageUpgrade does
// not.
void AnalyticEventsSender::SendCarriageUpgradeStart(std::string carriageId, int level,
                                                    const std::vector<Items::CountedEntityItem>& price) {
    auto event = std::make_shared<CarriageUpgradeStartEvent>();
    event->shelterId = std::move(carriageId);
    event->level = level;
    event->price = PriceMap(price);
    Send(std::move(event));
}

// Keeps a plain pointer and does not own the manager, so a manager has to be unregistered before
// it is destroyed; SendAllWindowClose would otherwise follow a dangling pointer. Registering twice
// adds a second entry, whose names are filtered out as duplicates.
void AnalyticEventsSender::Register(Kestrel::Ui::WindowManager& manager) { activeWindowManagers_.push_back(&manager); }

// Removes all entries for this manager, so one call also undoes a double registration. An unknown
// manager changes nothing.
void AnalyticEventsSender::Unregister(Kestrel::Ui::WindowManager& manager) {
    std::erase(activeWindowManagers_, &manager);
}

}  // namespace Cobbleton::Analytics
