#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "main/PlayerOptions.h"
#include "platform/base/Event.h"
#include "platform/addressables/ContentSystem.h"
#include "platform/ecs/Entity.h"
#include "platform/ecs/Filter.h"
#include "platform/engine/FrameDriver.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/InputScript.h"
#include "platform/engine/PlatformEvents.h"
#include "platform/engine/app/Runtime.h"
#include "platform/engine/injection/SceneContextRunner.h"
#include "platform/engine/scenes/AsyncOperation.h"
#include "platform/engine/scenes/Scene.h"
#include "platform/engine/services/PlatformServices.h"
#include "platform/web/WebRequestService.h"

namespace Kestrel::Tween {
class TweenManager;
}

namespace Cobbleton::Ecs {
class ICobbleWorld;
}

namespace Cobbleton::Player {

// Every component class that scene and template files may name; once, before the first scene loads.
void RegisterComponents();
// The boot scene's installers name the boot settings of the pack's local bundles (data models come
// once start-up has loaded them and set the full source). Nothing for a pack without a catalog.
void SetBootEditorData(Kestrel::Engine::Runtime& runtime, const std::filesystem::path& contentDir);

// The headless player: makes the engine's services once (the runtime, the web request service, the
// content system), offers them to the boot scene's platform-services installer, boots the content
// pack's first scene (ProjectSettings.json's "scenes"[0], else "Boot") with the containers of its
// contexts, reports when the content start-up in that container ends, runs the frame loop, feeds
// it the script's platform events and stops when the script ends, the application quits, a limit
// is reached, a stop is requested (SIGINT, SIGTERM) or a scene's context fails (exit code 1). A
// scripted reload goes through the boot scene's IAppReloader: every scene and container is torn
// down and the boot scene boots again.
class Player {
public:
    explicit Player(PlayerOptions options);
    ~Player();

    // Returns the process exit code.
    int Run(const std::atomic<bool>& stopRequested);

    // One turn of Run's loop without its limits: the script's due events, one frame, the checks
    // after it. False once a scene's context or the boot has failed.
    bool RunFrame();
    // Where platform events are fed, as the script feeds them.
    Kestrel::Engine::PlatformEvents& Events() { return *events_; }
    // The boot's world once its first stage is ready; empty before.
    std::shared_ptr<Ecs::ICobbleWorld> FirstStageWorld() const;

private:
    void OnPlatformEvent(const Kestrel::Engine::PlatformEvent& event);
    void Reload();
    bool LimitReached() const;
    // Once per boot: "content ready", or the failure, when the boot container's content start-up ends.
    // Once per boot: the line that tells the first stage is ready (frames and milliseconds since main).
    void ReportFirstStage();
    // A line when the home stage's player gets its equipment, and one when it gets its backpack.
    void ReportHomePlayer();
    // A line per window the stage opens or closes.
    void WatchStageWindows();
    // A line per comic shown and dismissed, and when the gameplay pauses for comics and resumes.
    void WatchComics();
    // A line per window open or close the analytics report (name and trigger), and per slider use.
    void WatchWindowReports();
    // A line whenever the locomotive's level or state changes.
    void ReportTrain(Kestrel::Ecs::World& ecs);
    // A line per carriage state view look change (carriage, look, seconds left).
    void ReportStateViews(Kestrel::Ecs::World& ecs);
    void ReportWorkingCarriages(Kestrel::Ecs::World& ecs);
    // A line whenever a turret's state or shots left change, and whenever the operator's state does.
    void ReportTurrets(Kestrel::Ecs::World& ecs);
    void ReportChests(Kestrel::Ecs::World& ecs);
    // A line whenever the treasure navigator goes on or off, or leads to another mark, and per dig.
    void ReportNavigator(Kestrel::Ecs::World& ecs);
    void ReportProduction(Kestrel::Ecs::World& ecs);
    // A line per travel lock that starts or ends, and per change of the home button's notification.
    void ReportHomeTravel(Kestrel::Ecs::World& ecs);
    void ReportHomeNotification(Kestrel::Ecs::World& ecs);

    PlayerOptions options_;
    std::shared_ptr<Kestrel::Engine::ManualClock> manualClock_;
    std::unique_ptr<Kestrel::Engine::FrameLoop> loop_;
    std::unique_ptr<Kestrel::Engine::FrameDriver> driver_;
    std::unique_ptr<Kestrel::Engine::PlatformEvents> events_;
    // After the loop and the events: it goes first, while they are still there.
    std::unique_ptr<Kestrel::Engine::Runtime> runtime_;
    // After the runtime, before the contexts: services torn down with their containers may still
    // kill their tweens.
    std::unique_ptr<Kestrel::Tween::TweenManager> tweens_;
    // Made once, kept across reloads; the containers hold them while they live.
    std::shared_ptr<Kestrel::Engine::WebRequestService> web_;
    std::shared_ptr<Kestrel::Content::ContentSystem> content_;
    Kestrel::Engine::PlatformServices services_;
    std::optional<Kestrel::Engine::PlatformServices::Scope> servicesScope_;
    // After the runtime and the services: it goes first and tears down the containers while the
    // scenes are still there.
    std::unique_ptr<Kestrel::Engine::SceneContextRunner> contexts_;
    std::shared_ptr<Kestrel::Engine::AsyncOperation> boot_;
    std::optional<Kestrel::Engine::InputScript> script_;
    // The script's "<seconds> console <line>" lines (debug-command builds only), in order.
    struct ConsoleLine {
        double time = 0;
        std::string line;
    };
    std::vector<ConsoleLine> consoleLines_;
    std::size_t nextConsoleLine_ = 0;
    void RunConsoleLines();
    std::weak_ptr<Kestrel::Di::Container> stageWatchedContainer_;
    std::weak_ptr<Ecs::ICobbleWorld> world_;
    std::weak_ptr<Kestrel::Di::Container> windowsWatchedContainer_;
    std::weak_ptr<Kestrel::Di::Container> comicsWatchedContainer_;
    std::weak_ptr<Kestrel::Di::Container> reportsWatchedContainer_;
    bool stageReported_ = true;
    // Unit health bars turned on or off, one line each.
    Kestrel::EventSubscription healthBarToggled_;
    // Inhabitants' speech bubbles shown or hidden, one line each.
    Kestrel::EventSubscription popupToggled_;
    // The UI's floating popup texts (hints, locks), one line each.
    Kestrel::EventSubscription popupMessageShown_;
    // The reception window's inhabitant slots as they are shown, one line each.
    Kestrel::EventSubscription receptionSlotShown_;
    // The player menu's wear and take-off requests, one line each.
    Kestrel::EventSubscription equipRequestSet_;
    // The train's tap wirings, build cards and construction effects, one line each.
    Kestrel::EventSubscription carriageButtonWired_;
    Kestrel::EventSubscription buildCardShown_;
    Kestrel::EventSubscription carriageEffectPlayed_;
    // The carriage window's opens and switches, description rows, hint and stubs, one line each.
    Kestrel::EventSubscription carriageWindowShown_;
    Kestrel::EventSubscription descriptionRowSet_;
    Kestrel::EventSubscription carriageHintToggled_;
    Kestrel::EventSubscription carriageStubPlaced_;
    // Built once per world.
    Kestrel::Ecs::World* homeFiltersWorld_ = nullptr;
    Kestrel::Ecs::Filter* homeEquipped_ = nullptr;
    Kestrel::Ecs::Filter* homeBackpacks_ = nullptr;
    Kestrel::Ecs::Entity homeEquipmentReported_;
    Kestrel::Ecs::Entity homeBackpackReported_;
    Kestrel::Ecs::Filter* locomotives_ = nullptr;
    Kestrel::Ecs::Entity locomotiveReported_;
    int locomotiveLevelReported_ = -1;
    int locomotiveStateReported_ = -1;
    Kestrel::Ecs::Filter* carriageSlots_ = nullptr;
    // Per slot entity: the level and state last reported.
    struct SlotReport {
        Kestrel::Ecs::Entity slot;
        int level = -1;
        int state = -1;
    };
    std::vector<SlotReport> slotsReported_;
    // Carriage state views: the look last reported per view entity.
    Kestrel::Ecs::Filter* stateViews_ = nullptr;
    struct LookReport {
        Kestrel::Ecs::Entity view;
        int look = -1;
    };
    std::vector<LookReport> looksReported_;
    Kestrel::Ecs::Filter* factories_ = nullptr;
    // Per factory: what was last reported (stored count, workers, whether producing).
    struct FactoryReport {
        Kestrel::Ecs::Entity factory;
        int stored = -1;
        int workers = -1;
        bool running = false;
    };
    std::vector<FactoryReport> factoriesReported_;
    Kestrel::Ecs::Filter* homeInhabitants_ = nullptr;
    std::vector<Kestrel::Ecs::Entity> inhabitantsReported_;
    Kestrel::Ecs::Filter* turrets_ = nullptr;
    Kestrel::Ecs::Filter* openedChests_ = nullptr;
    std::vector<Kestrel::Ecs::Entity> chestsReported_;
    Kestrel::Ecs::Filter* navigators_ = nullptr;
    Kestrel::Ecs::Filter* navigatorTargets_ = nullptr;
    bool navigatorOnReported_ = false;
    std::string navigatorTargetReported_;
    Kestrel::Ecs::Filter* treasureMarks_ = nullptr;
    struct MarkReport {
        Kestrel::Ecs::Entity mark;
        int tick = 0;
    };
    std::vector<MarkReport> marksReported_;
    Kestrel::Ecs::Filter* operators_ = nullptr;
    struct TurretReport {
        Kestrel::Ecs::Entity turret;
        int state = -1;
        int shots = -2;
    };
    std::vector<TurretReport> turretsReported_;
    // Craft buildings and resource getters: level, cycle, popup and each zone resource's stock and
    // units in flight, as last reported.
    Kestrel::Ecs::Filter* craftBuildings_ = nullptr;
    Kestrel::Ecs::Filter* resourceGetters_ = nullptr;
    Kestrel::Ecs::Filter* transformers_ = nullptr;
    // The one input zone of the transformer being reported (kept to allocate nothing per frame).
    std::vector<Kestrel::Ecs::Entity> transformerZone_;
    struct ProductionReport {
        Kestrel::Ecs::Entity building;
        int level = -1;
        bool locked = false;
        bool cycling = false;
        bool popup = false;
        std::vector<int> zones;
        // A transformer's active handler; -2: not reported yet.
        int activeHandler = -2;
    };
    std::vector<ProductionReport> productionReported_;
    Kestrel::Ecs::Filter* travelLockers_ = nullptr;
    Kestrel::Ecs::Filter* mirrorAggregators_ = nullptr;
    // One bit per lock type; the hint's entry; the notification (-1: not seen in this stage).
    unsigned travelLocksReported_ = 0;
    std::string travelHintReported_;
    int homeNotifyReported_ = -1;
    int operatorReported_ = 0;
    // The unique id of the turret whose camera was last reported live; empty: the game's camera.
    std::string liveTurretCamera_;
    bool quitRequested_ = false;
    bool contextFailed_ = false;
    // The scenes loaded next to the boot scene (the stages), to tell of them as they go.
    std::shared_ptr<std::vector<Kestrel::Engine::Scene>> additiveScenes_ =
        std::make_shared<std::vector<Kestrel::Engine::Scene>>();
};

}  // namespace Cobbleton::Player
