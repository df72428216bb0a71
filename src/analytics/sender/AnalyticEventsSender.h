/*
 * Gathers the gameplay reports of the whole game in one object and turns them into analytics
 * records. Callers enter through the public Send operations. The injected services supply stage,
 * player, quest and settings data, and the private Send takes finished records through their
 * common base type. InitializeAsync and IsInitialized cover start-up, the two focus subscriptions
 * tie the object to the application's focus, and Dispose ends its work. Window managers attach
 * through Register and Unregister, while three public events repeat window, slider and life
 * reports to listeners inside the game.
 */
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "analytics/api/IAnalyticsService.h"
#include "analytics/sender/IAnalyticEventsSender.h"
#include "analytics/sender/IAnalyticsWorldQueries.h"
#include "app/interfaces/ILogger.h"
#include "app/interfaces/ILogger.h"
#include "app/ISettingsService.h"
#include "app/helpers/IVersionCodeProvider.h"
#include "app/backend/ISessionAnalytics.h"
#include "app/backend/IUserIdProvider.h"
#include "camera/IGameCameraController.h"
#include "core/lifecycle/IFocusService.h"
#include "platform/base/Event.h"
#include "platform/base/IDisposable.h"
#include "platform/di/Inject.h"
#include "platform/di/Container.h"
#include "quests/IQuestService.h"
#include "stages/CurrentStageProvider.h"
#include "stages/IStageStateRepository.h"
#include "ui/IWindowManagerObserver.h"
#include "units/player/IPlayerStateRepository.h"

namespace Cobbleton::Analytics {

// Fills the game's event records with their context and hands them to the analytics service;
// sends "Game Open" and "Game Close" with the application's focus, the profile once at start-up,
// and mirrors battle and comics moments into the gameplay event log.
class AnalyticEventsSender final : public IAnalyticEventsSender,
                                   public Kestrel::Ui::IWindowManagerObserver,
                                   public Kestrel::IDisposable {
public:
    using Dependencies =
        Kestrel::Di::Inject<std::shared_ptr<Kestrel::Analytics::IAnalyticsService>, std::shared_ptr<App::IBattleLogger>,
                            std::shared_ptr<App::IComicsLogger>, std::shared_ptr<Kestrel::IFocusService>,
                            Kestrel::Di::Lazy<Quest::IQuestService>, std::shared_ptr<Helpers::IVersionCodeProvider>,
                            std::shared_ptr<IAnalyticsWorldQueries>, std::shared_ptr<App::ISettingsService>,
                            std::shared_ptr<Camera::IGameCameraController>,
                            std::shared_ptr<Kestrel::Backend::IUserIdProvider>,
                            std::shared_ptr<Kestrel::Backend::ISessionAnalytics>,
                            std::shared_ptr<Units::IPlayerStateRepository>,
                            std::shared_ptr<Stages::IStageStateRepository>,
                            std::shared_ptr<Stages::CurrentStageProvider>>;

    // The parameters have the same types in the same order as the Dependencies list above, and the
    // private fields follow that order too. A service added, removed or moved in one place has to
    // change in the others, or the list no longer describes this constructor.
    AnalyticEventsSender(std::shared_ptr<Kestrel::Analytics::IAnalyticsService> analyticsService,
                         std::shared_ptr<App::IBattleLogger> battleLogger,
                         std::shared_ptr<App::IComicsLogger> comicsLogger,
                         std::shared_ptr<Kestrel::IFocusService> focusService,
                         Kestrel::Di::Lazy<Quest::IQuestService> questService,
                         std::shared_ptr<Helpers::IVersionCodeProvider> versionCodeProvider,
                         std::shared_ptr<IAnalyticsWorldQueries> world,
                         std::shared_ptr<App::ISettingsService> settingsService,
                         std::shared_ptr<Camera::IGameCameraController> cameraController,
                         std::shared_ptr<Kestrel::Backend::IUserIdProvider> userIdProvider,
                         std::shared_ptr<Kestrel::Backend::ISessionAnalytics> sessionAnalytics,
                         std::shared_ptr<Units::IPlayerStateRepository> playerStateRepository,
                         std::shared_ptr<Stages::IStageStateRepository> stageStateRepository,
                         std::shared_ptr<Stages::CurrentStageProvider> currentStageProvider);
    ~AnalyticEventsSender() override;

    // Reads a plain flag that starts false, so a freshly built object answers false. The call
    // starts nothing and waits for nothing.
    bool IsInitialized() const override { return isInitialized_; }
    Kestrel::Task<> InitializeAsync(const AnalyticsConfig& config) override;
    void SendResourcesAdd(std::string id, int count, Items::ItemSourceType type,
                          std::optional<std::string> originId, int balance) override;
    void SendResourcesRemove(std::string id, int count, Items::SpendResourceType type,
                             std::optional<std::string> productId, int balance) override;
    void SendEquipmentAdd(std::string equipmentId, Items::ItemSourceType sourceType,
                          std::optional<std::string> originId) override;
    void SendEquipmentSetup(const std::map<Units::WearableSlot, Kestrel::Ecs::Entity>& equipments,
                            Units::RequestType type) override;
    void SendEquipmentUpgrade(std::string equipmentId, int level,
                              const std::vector<Items::CountedEntityItem>& price) override;
    void SendToolAdd(std::string toolId, Items::ItemSourceType type, std::optional<std::string> originId) override;
    // Neither settings operation takes any values, so what they report has to come from services
    // this object already holds, such as settingsService_. A change must be in place there before
    // the call if it is to be seen.
    void SendInitialGameSettings() override;
    void SendGameSettingsChange() override;
    void SendTileUnlock(std::string tileId, const std::vector<Items::CountedEntityItem>& price) override;
    void SendTileBuildingZoneShow(std::string tileId, bool show, Kestrel::Analytics::AnalyticsMap variables) override;
    void SendInhabitantSave(std::string inhabitantId) override;
    void SendChestOpen(std::string chestId, Kestrel::Engine::Vector3 position) override;
    void SendTeleportUse(std::string teleportId) override;
    void SendChop(std::string resourceContainerId, Kestrel::Engine::Vector3 position) override;
    void SendBuildingUpgrade(std::string buildingId, int step) override;
    void SendLocationLoading(std::string id, std::string step) override;
    void SendLocationOpen(std::string id) override;
    void SendLocationClose() override;
    void SendQuestTrack(std::string questId) override;
    void SendQuestStart(std::string questId) override;
    void SendMovingToLocation(std::string toLocationId, float duration) override;
    void SendQuestComplete(std::string questId, float gameTimeDuration, float realTimeDuration) override;
    void SendPlayerDeath(std::string enemyId, App::EnemyLogType enemyType, int activeEnemyCount,
                         Kestrel::Engine::Vector3 position) override;
    void SendEnemyDeath(Kestrel::Ecs::Entity enemy, Kestrel::Engine::Vector3 coordinates, std::string weapon) override;
    void SendEnterBattle() override;
    void SendEndBattle(const std::vector<std::pair<std::string, int>>& enemies) override;
    void SendTurretStart(std::string turretId) override;
    void SendTurretEnd(std::string turretId, float duration) override;
    void SendPrivacyClose() override;
    void SendStartComicsEvent(std::string comicsId) override;
    void SendFinishComicsEvent(std::string comicsId, bool isSkipped) override;
    void SendStepCompleteComicsEvent(std::string comicsId, int step) override;
    void SendToolUpgrade(std::string id, int level, const std::vector<Items::CountedEntityItem>& price) override;
    void SendRespawn() override;
    void SendWindowOpen(std::string windowId, Kestrel::Ui::WindowTrigger openTrigger) override;
    void SendWindowClose(std::string windowId, Kestrel::Ui::WindowTrigger closeTrigger) override;
    void SendAllWindowClose(Kestrel::Ui::WindowTrigger closeTrigger) override;
    void SendMenuSliderUse(std::string windowId, std::string itemId, int count) override;
    void SendInhabitantUpgrade(std::string inhabitantId, int level) override;
    void SendCarriageUpgrade(std::string carriageId, int level) override;
    void SendCarriageUpgradeStart(std::string carriageId, int level,
                                  const std::vector<Items::CountedEntityItem>& price) override;

    // The manager comes by reference and activeWindowManagers_ holds plain pointers, so
    // registering gives no ownership. Pair each Register with an Unregister before the manager is
    // destroyed; otherwise a stored pointer would outlive its object.
    void Register(Kestrel::Ui::WindowManager& manager) override;
    void Unregister(Kestrel::Ui::WindowManager& manager) override;

    // Distinct from the destructor: shared pointers may still hold the object after disposal, so
    // its fields continue to exist and calls can still arrive. That is why the state needs its own
    // flag, disposed_, and can't be read from the object's lifetime.
    void Dispose() override;

    // Each window open or close reported (window id, trigger name, true for an opening) and each
    // slider use (window id, item id, count), for the player's log lines.
    Kestrel::Event<std::string_view, std::string_view, bool> WindowReported;
    // The texts are passed as views, which don't own their characters. A handler that keeps a
    // window or item id after it returns must copy it into a string, because the view may by then
    // point at freed memory. The same holds for the events on either side of this one.
    Kestrel::Event<std::string_view, std::string_view, int> SliderUseReported;
    // The player's deaths and respawns as sent (event name, tile, coordinates), for the same lines.
    Kestrel::Event<std::string_view, std::string_view, std::string_view> LifeReported;

    // Seconds, halves to the even neighbour (2.5 gives 2, 3.5 gives 4).
    static int RoundDuration(float seconds);
    // "x:z" in thousandths, each truncated toward zero.
    static std::string FormatCoordinates(Kestrel::Engine::Vector3 position);

private:
    // Internal counterpart of InitializeAsync. It receives a single flag instead of the whole
    // configuration, so it doesn't depend on the config object staying alive while the task runs.
    Kestrel::Task<> Initialize(bool sendPerformance);
    // Takes the record as a shared pointer to the base event type, so records of different kinds
    // can pass through one function. Holding a shared pointer keeps the record alive for as long
    // as some holder needs it, even after the calling operation has returned.
    void Send(std::shared_ptr<Kestrel::Analytics::AnalyticsEvent> event);
    // Opening and closing form a pair that can happen many times in one run, since focus can be
    // lost and regained repeatedly. gameOpenTime_ therefore belongs to the latest opening, not to
    // the start of the process. A span from 100.0 to 162.5 is 62.5 seconds, which RoundDuration's
    // rule makes 62.
    void SendGameOpen();
    void SendGameClose();
    // Returns a reference, not a copy. Copy the text if it must outlast a change of stage, since
    // the reference follows whatever happens to the string behind it.
    const std::string& Location() const;

    // Shared ownership keeps each of these services alive at least as long as this object, so its
    // methods need not worry about one being destroyed between calls.
    std::shared_ptr<Kestrel::Analytics::IAnalyticsService> analyticsService_;
    std::shared_ptr<App::IBattleLogger> battleLogger_;
    std::shared_ptr<App::IComicsLogger> comicsLogger_;
    std::shared_ptr<Kestrel::IFocusService> focusService_;
    // The one dependency wrapped in Lazy instead of a shared pointer: the quest service is looked
    // up when first needed, not demanded while this object is being constructed.
    Kestrel::Di::Lazy<Quest::IQuestService> questService_;
    std::shared_ptr<Helpers::IVersionCodeProvider> versionCodeProvider_;
    std::shared_ptr<IAnalyticsWorldQueries> world_;
    std::shared_ptr<App::ISettingsService> settingsService_;
    std::shared_ptr<Camera::IGameCameraController> cameraController_;
    std::shared_ptr<Kestrel::Backend::IUserIdProvider> userIdProvider_;
    std::shared_ptr<Kestrel::Backend::ISessionAnalytics> sessionAnalytics_;
    std::shared_ptr<Units::IPlayerStateRepository> playerStateRepository_;
    std::shared_ptr<Stages::IStageStateRepository> stageStateRepository_;
    std::shared_ptr<Stages::CurrentStageProvider> currentStageProvider_;

    // A vector doesn't reject duplicates, so the same manager added twice takes two entries, and
    // erasing one of them leaves the other behind.
    std::vector<Kestrel::Ui::WindowManager*> activeWindowManagers_;
    // Real seconds at the last "Game Open".
    double gameOpenTime_ = 0;
    // Start-up and disposal are tracked separately because they are independent facts: an object
    // can be disposed without ever having been initialized, and one flag couldn't express that.
    bool isInitialized_ = false;
    bool disposed_ = false;
    // Declared after the services, so both subscriptions are destroyed before focusService_ and
    // the other fields above them, as members go in reverse order of declaration. Moving them up
    // would change that order.
    Kestrel::EventSubscription focusLost_;
    Kestrel::EventSubscription focusRegained_;
};

}  // namespace Cobbleton::Analytics
