/*
 * Runs the game without a window: it builds the runtime, services and boot scene, drives frames
 * until a limit, a quit or a failure, and writes what happens to the console as "cobbleton:"
 * lines. Those lines come from two sources: listeners added to the game's events, and reports that
 * poll the ECS world after each frame and speak only when a value differs from the one remembered
 * last time. Run loops over RunFrame, which feeds scripted events and console lines, runs one
 * frame and then calls the reports. ReportFirstStage finds the world that ReportHomePlayer and
 * FirstStageWorld use, so it runs before them. Scene containers and the world are remembered
 * through weak references, so watching them does not keep a replaced scene alive.
 */
#include "main/Player.h"

#ifdef COBBLETON_DEBUG_COMMANDS
#include "debug/DebugComponents.h"
#include "platform/console/DebugConsole.h"
#endif

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

#include <fmt/format.h>

#include "analytics/logging/LoggingComponents.h"
#include "analytics/sender/AnalyticEventsSender.h"
#include "analytics/sender/WindowManagerAnalytics.h"
#include "app/GameDataAssets.h"
#include "app/converters/SaveStateConverters.h"
#include "app/models/EditorDataSource.h"
#include "app/models/ModelsRepository.h"
#include "buildings/conditions/Registration.h"
#include "content/comics/ShowComicsActionData.h"
#include "content/comics/ComicsSceneController.h"
#include "content/comics/playback/ComicsBehaviours.h"
#include "buildings/construction/ConstructionView.h"
#include "buildings/craft/CraftBuilding.h"
#include "buildings/transformers/Transformer.h"
#include "buildings/getters/ResourceGetter.h"
#include "buildings/showme/ShowMeObject.h"
#include "buildings/upgrade/Upgrade.h"
#include "buildings/repair/RepairComponents.h"
#include "home/Registration.h"
#include "home/ui/CarriageStateView.h"
#include "home/ui/CarriageHint.h"
#include "home/ui/CarriageStub.h"
#include "home/ui/CarriageView.h"
#include "home/ui/UpgradeDescriptionPanel.h"
#include "home/ui/CarriageViewSystem.h"
#include "home/ui/PhysicsRaycasterEnabler.h"
#include "home/ui/VerticalWorldScroll.h"
#include "world/actions/UnlockComponents.h"
#include "home/carriages/CarriageComponents.h"
#include "home/components/BaseCarriageComponent.h"
#include "home/factory/FactoryAspect.h"
#include "home/components/HomeLocationTransitionLocker.h"
#include "home/inhabitants/InhabitantHomeComponents.h"
#include "platform/engine/objects/Transform.h"
#include "stages/components/WorldObjectComponent.h"
#include "stages/train/TrainDataModels.h"
#include "home/locomotive/LocomotiveComponents.h"
#include "home/player/HomePlayerInitializeSystem.h"
#include "items/components/ItemStorage.h"
#include "units/canvas/UnitCanvasSystems.h"
#include "units/canvas/UnitCanvasView.h"
#include "units/inhabitants/InhabitantMessageSystems.h"
#include "units/inhabitants/Registration.h"
#include "units/equipment/UnitEquipmentComponent.h"
#include "combat/Registration.h"
#include "combat/enemies/Registration.h"
#include "combat/turrets/Turret.h"
#include "buildings/exchange/ExchangeBuilding.h"
#include "buildings/exchange/ExchangeWindow.h"
#include "home/ui/BuildCarriageWindow.h"
#include "home/ui/CarriageWindow.h"
#include "home/ui/ReceptionWindow.h"
#include "buildings/workshop/Workshop.h"
#include "buildings/workshop/WorkshopWindow.h"
#include "content/chest/Chest.h"
#include "content/choice/ChoiceObject.h"
#include "content/chest/ChestComponents.h"
#include "content/treasure/TreasureComponents.h"
#include "content/treasure/TreasureMark.h"
#include "combat/turrets/TurretComponents.h"
#include "combat/turrets/TurretFlags.h"
#include "combat/turrets/TurretOperator.h"
#include "combat/turrets/TurretSeat.h"
#include "platform/vcam/VirtualCamera.h"
#include "combat/turrets/seat/TurretUsageCondition.h"
#include "world/ControlledByPlayer.h"
#include "world/common/ProcessorComponent.h"
#include "world/common/activation/ActivationTags.h"
#include "world/handlers/HandlerComponents.h"
#include "world/utilities/LimitedResource.h"
#include "world/timers/Timer.h"
#include "app/demo/InputDemo.h"
#include "app/errors/ErrorComponents.h"
#include "audio/AudioModuleInstaller.h"
#include "camera/CamerasInstaller.h"
#include "core/lifecycle/IAppReloader.h"
#include "core/lifecycle/LifecycleComponents.h"
#include "core/storage/DataStorageMonoInstaller.h"
#include "app/patches/SaveDataPatches.h"
#include "input/controls/InputSystemInstaller.h"
#include "app/startup/BootInstallers.h"
#include "world/ICobbleWorld.h"
#include "platform/comics/Registration.h"
#include "platform/engine/Debug.h"
#include "platform/engine/app/Application.h"
#include "platform/engine/content/ContentStringTableProvider.h"
#include "platform/engine/content/EngineSceneLoader.h"
#include "platform/engine/injection/Context.h"
#include "platform/engine/localization/LocalizationSettings.h"
#include "platform/engine/math/Random.h"
#include "platform/engine/scenes/SceneManager.h"
#include "platform/feedback/Registration.h"
#include "platform/nav/engine/NavigationComponents.h"
#include "platform/tween/TweenManager.h"
#include "platform/vcam/Registration.h"
#include "platform/web/CurlWebTransport.h"
#include "items/Registration.h"
#include "stages/Registration.h"
#include "fx/haptic/HapticFeedback.h"
#include "fx/installers/VFXInstaller.h"
#include "quests/service/QuestInstaller.h"
#include "quests/systems/QuestCompleteCondition.h"
#include "ui/hints/PopupMessage.h"
#include "ui/hints/Registration.h"
#include "quests/hints/service/HintInstaller.h"
#include "quests/prices/QuestPricePanel.h"
#include "ui/hud/HudVFXPlayer.h"
#include "ui/hud/BackpackView.h"
#include "ui/hud/ResourcesViewComponents.h"
#include "platform/engine/ui/Text.h"
#include "ui/hud/QuestView.h"
#include "ui/hud/controllers/HUDInstallers.h"
#include "ui/loading/LoadingUiInstaller.h"
#include "ui/WindowType.h"
#include "ui/WindowsEventBus.h"
#include "ui/screens/InventoryWindow.h"
#include "ui/screens/ScreensRegistration.h"
#include "ui/screens/playermenu/PlayerMenuWindow.h"
#include "ui/screens/map/MapMovement.h"
#include "ui/screens/map/MapWindow.h"
#include "ui/terms/EULAWindow.h"
#include "stages/installers/Registration.h"
#include "units/leveling/LevelingRegistration.h"
#include "units/Registration.h"
#include "units/player/PlayerRegistration.h"
#include "ui/UIInstallers.h"
#include "ui/routing/ShowMeUiAction.h"
#include "world/Registration.h"
#include "world/utilities/Registration.h"
#include "world/decor/Registration.h"
#include "world/actions/Registration.h"
#include "world/conditions/kinds/InteractionDurationCondition.h"

#ifndef COBBLETON_VERSION
// Used when the build defines no version of its own; the value is handed to the Runtime.
#define COBBLETON_VERSION "0.0.0"
#endif

namespace Cobbleton::Player {

using namespace Kestrel::Engine;

namespace {

// The script without its console lines, which the player runs itself; they stay as comments so
// that the platform's errors keep naming the file's own line numbers. A build without debug
// commands refuses a script that has any.
template <class Line>
InputScript LoadScript(const std::filesystem::path& path, [[maybe_unused]] std::vector<Line>& consoleLines) {
    std::ifstream file(path);
    // A file that cannot be opened is left to InputScript::Load, so the failure is dealt with by
    // the platform's own loader and not here.
    if (!file) {
        return InputScript::Load(path);
    }
    std::string text;
    int number = 0;
    for (std::string line; std::getline(file, line);) {
        ++number;
        std::istringstream words(line);
        double time = 0;
        std::string kind;
        // Only a line that starts with a number followed by the word "console" is taken out. "12.5
        // console give 3" yields time 12.5 and the command "give 3"; blank lines and comments fail
        // the number read and pass through unchanged.
        if (words >> time >> kind && kind == "console") {
#ifdef COBBLETON_DEBUG_COMMANDS
            std::string rest;
            // std::ws drops the gap after "console"; the rest is kept whole, inner blanks
            // included, because a command may have arguments.
            std::getline(words >> std::ws, rest);
            consoleLines.push_back(Line{time, rest});
            // One comment line replaces one console line, which keeps the line count of the text
            // equal to the file's.
            text += "#\n";
            continue;
#else
            throw Kestrel::FormatException(path.string() + ":" + std::to_string(number) +
                                           ": console lines need a build with debug commands: " + line);
#endif
        }
        // getline strips the line end, so it is put back; without it neighbouring events would run
        // together.
        text += line + "\n";
    }
    // The path goes along only as the name that errors are reported under, since the text parsed
    // is the edited copy in memory.
    return InputScript::Parse(text, path.string());
}

// The player's own lines go straight to the console: the client logger drops plain engine messages.
void Say(const std::string& line) {
    Debug::DefaultHandler()->LogFormat(LogType::Log, line);
}

// The stage's HUD tells what it shows: each quest-view change, each new backpack text and each new
// count of a static resource slot.
void WatchHud(const Scene& scene) {
    for (GameObject* root : scene.GetRootGameObjects()) {
        // The three lists and the slot list are gathered per root object, so every root of the
        // scene gets its own pass. The listeners added here capture no pointer into the scene.
        std::vector<Cobbleton::Ui::QuestView*> questViews;
        root->GetComponentsInChildren(questViews, true);
        for (auto* view : questViews) {
            view->OnShown.Add([](const std::string& line) { Say("cobbleton: quest view " + line); });
        }
        std::vector<Cobbleton::Ui::BackpackView*> backpacks;
        root->GetComponentsInChildren(backpacks, true);
        for (auto* view : backpacks) {
            view->OnTextChanged.Add([](const std::string& text) { Say("cobbleton: backpack " + text); });
        }
        // The train's scroll: drags, glides and elastic returns, with the content position.
        std::vector<Cobbleton::Home::VerticalWorldScroll*> scrolls;
        root->GetComponentsInChildren(scrolls, true);
        for (auto* scroll : scrolls) {
            scroll->OnMotion().Add([](Cobbleton::Home::VerticalWorldScroll::Motion motion, float position) {
                using Motion = Cobbleton::Home::VerticalWorldScroll::Motion;
                const char* what = motion == Motion::DragStarted   ? "drag started"
                                   : motion == Motion::DragEnded   ? "drag ended"
                                   : motion == Motion::GlideStopped ? "glide stopped"
                                                                    : "return stopped";
                // The position is rounded to one decimal for the line only; nothing is stored, so
                // each motion event gives a line even when the position is the same.
                Say(fmt::format("cobbleton: train {} at {:.1f}", what, position));
            });
        }
        std::vector<Cobbleton::Ui::StaticItemSlotProvider*> slots;
        root->GetComponentsInChildren(slots, true);
        for (auto* slot : slots) {
            const Cobbleton::Ui::StaticItemSlot& data = slot->GetData();
            // A slot without an update event or a resource has nothing to listen to or to name,
            // and both are dereferenced below.
            if (!data.onUpdated || !data.resource) {
                continue;
            }
            // The id and the text reference are copied into the listener, so it does not lean on
            // the local `data`. The text is asked for at every update and the line is skipped when
            // it gives null.
            data.onUpdated->AddListener([id = data.resource->Id(), count = data.count] {
                if (const Kestrel::Engine::Text* text = count.Get()) {
                    Say("cobbleton: slot " + id + " " + text->GetText());
                }
            });
        }
    }
}

}  // namespace

// Every component class that scene and template files may name, once, before the first scene loads.
void RegisterComponents() {
    // The Player constructor calls this before it creates the Runtime and loads the boot scene. A
    // component family that scene files name needs its registration call in this list.
    RegisterContextComponents();
    RegisterPlatformServicesComponents();
    Cobbleton::App::RegisterStartupComponents();
    Cobbleton::App::RegisterErrorComponents();
    Kestrel::RegisterLifecycleComponents();
    Kestrel::RegisterStorageComponents();
    Cobbleton::App::RegisterSaveDataPatches();
    Kestrel::RegisterLoggingComponents();
    Cobbleton::Analytics::RegisterAnalyticsComponents();
    Kestrel::VCam::RegisterComponents();
    Kestrel::Comics::RegisterComponents();
    Kestrel::Feedback::RegisterComponents();
    Kestrel::Nav::RegisterNavigationComponents();
    Cobbleton::Ecs::RegisterComponents();
    Cobbleton::Utils::RegisterComponents();
    Cobbleton::Gameplay::RegisterDecorComponents();
    Cobbleton::Ecs::Actions::RegisterComponents();
    Cobbleton::Ecs::Conditions::RegisterConditionKinds();
    Cobbleton::Combat::RegisterTurretConditionKinds();
    Cobbleton::Quest::RegisterQuestCompleteCondition();
    Cobbleton::Items::RegisterComponents();
    Cobbleton::Stages::RegisterComponents();
#ifdef COBBLETON_DEBUG_COMMANDS
    // Present only under the same switch that enables console lines, so a build without debug
    // commands does not register these classes.
    Cobbleton::Cheats::RegisterDebugComponents();
#endif
    Cobbleton::Stages::RegisterStageInstallers();
    Cobbleton::Units::RegisterComponents();
    Cobbleton::Units::RegisterPlayerComponents();
    Cobbleton::Units::RegisterLevelingComponents();
    Cobbleton::Units::RegisterInhabitantComponents();
    Cobbleton::Combat::RegisterComponents();
    Cobbleton::Combat::RegisterEnemyComponents();
    Cobbleton::Combat::RegisterTurretComponents();
    Cobbleton::Content::RegisterChestComponents();
    Cobbleton::Buildings::RegisterExchangeBuildingComponents();
    Cobbleton::Buildings::RegisterExchangeWindowComponents();
    Cobbleton::Home::RegisterCarriageWindowComponents();
    Cobbleton::Home::RegisterBuildCarriageWindowComponents();
    Cobbleton::Buildings::RegisterWorkshopComponents();
    Cobbleton::Buildings::RegisterWorkshopWindowComponents();
    Cobbleton::Content::RegisterChoiceObjectComponents();
    Cobbleton::Content::RegisterChoiceKinds();
    Cobbleton::Content::RegisterTreasureComponents();
    Cobbleton::Buildings::RegisterBuildingKinds();
    Cobbleton::Content::RegisterShowComicsAction();
    Cobbleton::Content::RegisterComicsComponents();
    Cobbleton::Buildings::RegisterShowMeObjectComponents();
    Cobbleton::Buildings::RegisterUpgradeComponents();
    Cobbleton::Buildings::RegisterResourceGetterComponents();
    Cobbleton::Buildings::RegisterCraftBuildingComponents();
    Cobbleton::Buildings::RegisterTransformerComponents();
    Cobbleton::Buildings::RegisterConstructionComponents();
    Cobbleton::Home::RegisterHomeComponents();
    Cobbleton::Home::RegisterHomeUiComponents();
    Kestrel::Ui::RegisterUiComponents();
    Cobbleton::Ui::RegisterRoutingComponents();
    Cobbleton::Audio::RegisterAudioComponents();
    Cobbleton::Ui::RegisterLoadingComponents();
    Cobbleton::Ui::RegisterTermsComponents();
    Cobbleton::Ui::RegisterScreenComponents();
    Cobbleton::Ui::RegisterPlayerMenuComponents();
    Cobbleton::Fx::RegisterFxComponents();
    Cobbleton::Fx::RegisterHapticComponents();
    Cobbleton::Quest::RegisterQuestComponents();
    Cobbleton::Quest::RegisterHintUiComponents();
    Cobbleton::Quest::RegisterHintComponents();
    Cobbleton::Quest::RegisterQuestPriceComponents();
    Cobbleton::Ui::RegisterHudEffectComponents();
    Cobbleton::Ui::RegisterHudComponents();
    Kestrel::RegisterCameraComponents();
    Kestrel::Input::RegisterInputComponents();
    Cobbleton::App::Demo::RegisterInputDemoComponents();
}

// Gives the asset system a data source over the content folder, but only when that folder holds a
// catalog.json. Without the catalog the editor data is left as it was. The constructor calls this
// just before it starts the boot scene, so the source is in place when loading begins.
void SetBootEditorData(Kestrel::Engine::Runtime& runtime, const std::filesystem::path& contentDir) {
    if (std::filesystem::exists(contentDir / "catalog.json")) {
        runtime.GetAssets().SetEditorData(std::make_shared<Cobbleton::App::EditorDataSource>(
            contentDir, Cobbleton::App::GameDataAssets(), std::make_shared<Cobbleton::App::ModelsRepository>()));
    }
}

// Tries XDG_DATA_HOME, then HOME, then the current folder. With XDG_DATA_HOME=/srv/data the result
// is /srv/data/cobbleton; with only HOME=/home/me it is /home/me/.local/share/cobbleton. A
// variable set to an empty string counts as unset, as it would otherwise give a path relative to
// the current folder. The folder is only named here, not created.
std::filesystem::path DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
        return std::filesystem::path(xdg) / "cobbleton";
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return std::filesystem::path(home) / ".local" / "share" / "cobbleton";
    }
    return std::filesystem::current_path() / ".cobbleton";
}

// The order of construction matters, since most steps take a reference to something built earlier:
// the loop comes first, then events, the runtime, web and content, the services made from these,
// the scene contexts, and the boot scene last, once the listeners are attached.
Player::Player(PlayerOptions options) : options_(std::move(options)) {
    // With a fixed step the loop and the driver share one manual clock, and the driver gets
    // deltaTime as its step, so game time does not depend on how fast frames are computed.
    // Otherwise the loop reads the system clock and the driver works to a target frame rate.
    if (options_.fixedStep) {
        manualClock_ = std::make_shared<ManualClock>();
        loop_ = std::make_unique<FrameLoop>(manualClock_);
        driver_ = std::make_unique<FrameDriver>(*loop_, manualClock_, options_.deltaTime);
    } else {
        loop_ = std::make_unique<FrameLoop>(std::make_shared<SystemClock>());
        driver_ = std::make_unique<FrameDriver>(*loop_, FrameDriver::DefaultTargetFrameRate);
    }
    events_ = std::make_unique<PlatformEvents>(*loop_);
    // Subscribed before any script event can be queued, since the script is first consulted in
    // RunFrame.
    events_->OnEvent().Add([this](const PlatformEvent& event) { OnPlatformEvent(event); });
    // Loaded before the data folder is created, so a script that is refused with an exception
    // leaves no new folder behind.
    if (options_.script) {
        script_ = LoadScript(*options_.script, consoleLines_);
    }
    // An existing folder is fine; one that cannot be created throws and ends construction.
    std::filesystem::create_directories(options_.dataDir);
    // The seed is reinterpreted as signed: 2147483648 and above become negative, so 4294967295
    // seeds with -1. Distinct 32-bit seeds stay distinct. Seeding comes before the runtime exists,
    // so random draws made while the game boots already follow the seed.
    Random::InitState(static_cast<std::int32_t>(options_.seed));
    RegisterComponents();
    // The save's record families read for the whole process.
    App::AttachSaveStateConverters();
    runtime_ = std::make_unique<Runtime>(
        *loop_, RuntimeOptions{options_.contentDir, options_.dataDir, COBBLETON_VERSION}, events_.get());
    // Frame rate changes asked for by the game are forwarded to the driver, which is what paces
    // the frames.
    runtime_->GetApplication().TargetFrameRateChanged().Add(
        [this](int framesPerSecond) { driver_->SetTargetFrameRate(framesPerSecond); });
    tweens_ = std::make_unique<Kestrel::Tween::TweenManager>(*loop_);
    web_ = std::make_shared<WebRequestService>(*loop_, std::make_shared<CurlWebTransport>());
    // The pack is read where it lies; bundles fetched from a content server would be cached here.
    content_ = std::make_shared<Kestrel::Content::ContentSystem>(
        *loop_, Kestrel::Content::ContentSettings{options_.contentDir, {}, options_.dataDir / "content"},
        web_.get(), std::make_shared<EngineSceneLoader>(*runtime_));
    // Materials, clips, controllers, mixers... of the catalog, and string tables through it.
    Kestrel::Engine::RegisterEngineAssetProviders(content_->Providers());
    // String tables are read through the content system, so this has to follow its creation.
    runtime_->GetLocalization().SetTableProvider(
        std::make_shared<Kestrel::Engine::ContentStringTableProvider>(content_));
    // Filled only now that the runtime, the web service and the content system exist. The scope
    // below is built from it, ahead of the context runner and of the first scene load.
    services_ = PlatformServices{runtime_.get(), web_, content_};
    servicesScope_.emplace(services_);
    contexts_ = std::make_unique<SceneContextRunner>(*runtime_);
    // Already logged; the application cannot run without its services.
    contexts_->ContextFailed().Add([this](Scene, std::exception_ptr) { contextFailed_ = true; });
    auto& scenes = runtime_->GetSceneManager();
    // The handler holds the list of additive scenes through a captured copy of the pointer, and
    // the unload handler below does the same, so both work on one list without going through
    // `this`.
    scenes.SceneLoaded().Add([additive = additiveScenes_](Scene scene, LoadSceneMode mode) {
        // A single load is the boot scene or its replacement. It is not put on the list, so its
        // unloading is not announced; an additive scene is listed and its HUD is watched.
        if (mode == LoadSceneMode::Single) {
            Say(fmt::format("cobbleton: scene \"{}\" loaded", scene.Name()));
        } else {
            additive->push_back(scene);
            Say(fmt::format("cobbleton: scene \"{}\" loaded additively", scene.Name()));
            WatchHud(scene);
        }
    });
    // The event is reached through a static call and not through an object the player owns, so the
    // listener would stay attached after the player is gone. The returned token is kept for the
    // destructor, which removes it.
    equipRequestSet_ = Cobbleton::Ui::EquipRequestsSet().Add([](bool equip, const std::string& id) {
        Say(fmt::format("cobbleton: {} request {}", equip ? "equip" : "unequip", id));
    });
    carriageButtonWired_ = Cobbleton::Home::CarriageButtonsWired().Add(
        [](int line, int index, std::string_view action, std::string_view router) {
            const std::string where = line < 0 ? std::string("locomotive") : fmt::format("line {} slot {}", line, index);
            Say(fmt::format("cobbleton: train tap {}: {}, router \"{}\"", where, action, router));
        });
    buildCardShown_ = Cobbleton::Home::BuildCardsShown().Add(
        [](const std::string& model, bool price, bool level,
           const std::vector<Cobbleton::Home::ConstructCarriageButton::PriceData>& prices) {
            // Each price adds its own leading blank, so the pieces follow "price" directly: one
            // entry of 5 held units gives "price RES_WOOD 5 held". An empty list prints " none"
            // with the same blank.
            std::string marks;
            for (const auto& entry : prices) {
                marks += fmt::format(" {} {} {}", entry.price.Id(), entry.price.count, entry.hasItem ? "held" : "missing");
            }
            Say(fmt::format("cobbleton: build card {}: price {}, level {}; price{}", model, price ? "met" : "not met",
                            level ? "met" : "not met", marks.empty() ? std::string(" none") : marks));
        });
    carriageWindowShown_ = Cobbleton::Home::CarriageWindowsShown().Add(
        [](const Cobbleton::Home::UpgradeCarriageView::Data& view, const Cobbleton::Home::BaseCarriageWindowModule* module) {
            // Upgrading is tested before the maximum level, so a carriage under upgrade is called
            // "upgrading" whichever level it has.
            const char* state = view.IsUpgrading ? "upgrading" : view.IsMaxLevel ? "max level" : "upgrade";
            std::string marks;
            // A price is listed only when no upgrade is running and there is level data to upgrade
            // to; in the other cases the line ends in "price none".
            if (!view.IsUpgrading && view.UpgradeLevel) {
                Kestrel::Ecs::World* world = view.Player.World();
                // The player entity may have no world or may have died, and both are checked
                // before its storage is looked up. Without a storage each price entry is written
                // as "missing".
                const Items::ItemStorage* storage = world != nullptr && world->IsAlive(view.Player)
                                                        ? world->GetStash<Items::ItemStorage>().TryGet(view.Player)
                                                        : nullptr;
                for (const auto& item : view.UpgradeLevel->upgradePrice) {
                    const bool held = storage != nullptr && storage->HasItem(item);
                    marks += fmt::format(" {} {} {}", item.Id(), item.count, held ? "held" : "missing");
                }
            }
            // LevelIndex counts from 0 and the line from 1, so index 0 is written as level 1. A
            // window without a module prints "none", which also keeps typeid from dereferencing
            // null.
            Say(fmt::format("cobbleton: carriage window {} level {}, module {}, {}; price{}", view.CarriageId,
                            view.LevelIndex + 1, module != nullptr ? Kestrel::Ui::SimpleName(&typeid(*module)) : "none",
                            state, marks.empty() ? std::string(" none") : marks));
        });
    descriptionRowSet_ = Cobbleton::Home::DescriptionRowsSet().Add(
        [](const std::string& key, const std::string& value, const std::string& next) {
            // An empty `next` means the row shows one value with no change to announce, so the
            // arrow is left out.
            Say(next.empty() ? fmt::format("cobbleton: description row {}: {}", key, value)
                             : fmt::format("cobbleton: description row {}: {} -> {}", key, value, next));
        });
    carriageHintToggled_ = Cobbleton::Home::CarriageHintsToggled().Add(
        [](bool shown) { Say(shown ? "cobbleton: carriage hint shown" : "cobbleton: carriage hint hidden"); });
    // The same event reports both kinds of placement; the flag only picks the wording.
    carriageStubPlaced_ = Cobbleton::Home::CarriageStubsPlaced().Add([](bool balloon, int line, int index) {
        Say(fmt::format("cobbleton: carriage {} at line {} slot {}", balloon ? "build balloon" : "stub", line, index));
    });
    carriageEffectPlayed_ = Cobbleton::Home::CarriageEffectsPlayed().Add([](const std::string& model, bool first) {
        // `first` separates the effect of a new carriage from that of a later level, giving
        // "build" or "upgrade".
        Say(fmt::format("cobbleton: carriage {} {} effect played", model, first ? "build" : "upgrade"));
    });
    // Current and maximum health are read from the view at the moment the bar is toggled; later
    // health changes give no line by themselves.
    healthBarToggled_ = Cobbleton::Units::UnitCanvasSystem::OnHealthBarToggled().Add(
        [](const Cobbleton::Units::UnitCanvasView& view, bool shown) {
            Say(fmt::format("cobbleton: {} health bar {} ({}/{})", view.IsEnemyColor() ? "enemy" : "player",
                            shown ? "shown" : "hidden", view.CurrentHealth(), view.MaxHealth()));
        });
    popupToggled_ = Cobbleton::Units::InhabitantMessageSystem::OnPopupToggled().Add(
        [](const std::string& id, const Kestrel::Engine::LocalizedString& text, bool shown) {
            // The table and key are written instead of the translated text, so the line reads the
            // same in every language.
            Say(fmt::format("cobbleton: inhabitant {} popup {} ({}/{})", id, shown ? "shown" : "hidden",
                            text.Table().TableCollectionName(), text.Entry().Key()));
        });
    popupMessageShown_ = Cobbleton::Quest::PopupMessage::OnShown().Add([](const Kestrel::Engine::LocalizedString& text) {
        Say(fmt::format("cobbleton: popup message ({}/{})", text.Table().TableCollectionName(), text.Entry().Key()));
    });
    receptionSlotShown_ = Cobbleton::Home::ReceptionSlotsShown().Add(
        [](const std::string& id, std::string_view state, int level, const std::string& price) {
            // The price comes ready as text, and an empty one is written as "none" so that the
            // line keeps its shape.
            Say(fmt::format("cobbleton: reception slot {} {} level {}, price {}", id, state, level,
                            price.empty() ? "none" : price));
        });
    // Stages come and go next to the boot scene.
    scenes.SceneUnloaded().Add([additive = additiveScenes_](Scene scene) {
        // Only scenes on the additive list are announced. One that is not found, such as the boot
        // scene, passes silently, and so does every scene once the destructor has emptied the
        // list.
        const auto found = std::find(additive->begin(), additive->end(), scene);
        if (found != additive->end()) {
            additive->erase(found);
            Say(fmt::format("cobbleton: scene \"{}\" unloaded", scene.Name()));
        }
    });
    SetBootEditorData(*runtime_, options_.contentDir);
    // The build list's first scene is the boot scene; a content folder with an empty list falls
    // back to the scene named "Boot". The returned operation is kept so that RunFrame can notice
    // when loading ends or fails.
    boot_ = scenes.SceneCountInBuildSettings() > 0 ? scenes.LoadScene(0) : scenes.LoadScene("Boot");
}

// The body runs before the members are destroyed, so the runtime and its scenes still exist while
// the listeners are taken off and the scene list is emptied.
Player::~Player() {
    // Each token goes back to the event that issued it; the order among these removals does not
    // matter.
    Cobbleton::Units::UnitCanvasSystem::OnHealthBarToggled().Remove(healthBarToggled_);
    Cobbleton::Ui::EquipRequestsSet().Remove(equipRequestSet_);
    Cobbleton::Home::CarriageButtonsWired().Remove(carriageButtonWired_);
    Cobbleton::Home::BuildCardsShown().Remove(buildCardShown_);
    Cobbleton::Home::CarriageEffectsPlayed().Remove(carriageEffectPlayed_);
    Cobbleton::Home::CarriageWindowsShown().Remove(carriageWindowShown_);
    Cobbleton::Home::DescriptionRowsSet().Remove(descriptionRowSet_);
    Cobbleton::Home::CarriageHintsToggled().Remove(carriageHintToggled_);
    Cobbleton::Home::CarriageStubsPlaced().Remove(carriageStubPlaced_);
    Cobbleton::Units::InhabitantMessageSystem::OnPopupToggled().Remove(popupToggled_);
    // The runtime's teardown unloads every scene: that is no stage leaving.
    additiveScenes_->clear();
}

void Player::OnPlatformEvent(const PlatformEvent& event) {
    // The event is a variant, and the branches are chosen at compile time for each alternative.
    // Kinds other than quit and reload fall through with no effect here.
    std::visit(
        [this](const auto& e) {
            using T = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<T, QuitEvent>) {
                // Only a flag is set. Run tests it before starting another frame, so the frame in
                // progress is completed along with its reports.
                quitRequested_ = true;
            } else if constexpr (std::is_same_v<T, ReloadEvent>) {
                Reload();
            }
        },
        event);
}

// Runs every console line whose time has come, in file order. The index moves only forward, so a
// line waits for those before it: with times 5 and then 3, the second runs right after the first,
// at 5 seconds. Several due lines run in the same call, before the frame is driven.
void Player::RunConsoleLines() {
    const double now = loop_->Time().RealtimeSinceStartup();
    while (nextConsoleLine_ < consoleLines_.size() && consoleLines_[nextConsoleLine_].time <= now) {
        // The index is advanced before the line is tried, so a line that finds no console is
        // reported and dropped and not tried again in the next frame.
        const std::string line = consoleLines_[nextConsoleLine_++].line;
#ifdef COBBLETON_DEBUG_COMMANDS
        auto& scenes = runtime_->GetSceneManager();
        // Scene, container and console are looked up anew for each line, so nothing is held across
        // a command that may have replaced the boot scene.
        const auto container = scenes.SceneCount() > 0 ? contexts_->ContainerOf(scenes.GetSceneAt(0)) : nullptr;
        const auto console = container ? container->TryResolve<Kestrel::Console::DebugConsole>() : nullptr;
        if (!console) {
            Say("cobbleton: console: no console yet for " + line);
            continue;
        }
        // The size before the command marks where its own output begins.
        const std::size_t before = console->Output().size();
        Say("cobbleton: console> " + line);
        console->ExecuteCommand(line);
        const auto& output = console->Output();
        // Only entries added by the command are printed: with 10 before and 13 after, entries 10
        // to 12. If the output is shorter than before, it was cleared or trimmed, and what remains
        // is printed from the start.
        for (std::size_t i = output.size() >= before ? before : 0; i < output.size(); ++i) {
            Say("cobbleton: console: " + output[i].text);
        }
#else
        // In such a build LoadScript throws at the first console line and so adds none to the
        // queue.
        Say("cobbleton: console lines need a build with debug commands: " + line);
#endif
    }
}

// Restarts the game from its boot scene, which sits at index 0 with the stages after it. The bound
// reloader is preferred; loading the scene directly by name is the fallback when the scene has no
// container or the container has no reloader.
void Player::Reload() {
    auto& scenes = runtime_->GetSceneManager();
    const Scene boot = scenes.GetSceneAt(0);
    // As a developer command would: through the boot scene's reloader, under its lock.
    if (auto container = contexts_->ContainerOf(boot)) {
        if (auto reloader = container->TryResolve<Kestrel::IAppReloader>()) {
            Say("cobbleton: reloading");
            reloader->Reload();
            // Returning here keeps the direct load below from starting a second reload on top of
            // the reloader's.
            return;
        }
    }
    Say("cobbleton: reloading (no reloader bound)");
    scenes.LoadScene(boot.Name());
}

// Announces the moment the stage world becomes ready, once for each boot container. It also finds
// the world and stores it in world_, which ReportHomePlayer and FirstStageWorld read.
void Player::ReportFirstStage() {
    auto& scenes = runtime_->GetSceneManager();
    // With no scene loaded the container is null. That compares equal to an expired or never set
    // weak reference, so the gap between two boot scenes changes nothing here.
    const auto container = scenes.SceneCount() > 0 ? contexts_->ContainerOf(scenes.GetSceneAt(0)) : nullptr;
    if (container != stageWatchedContainer_.lock()) {
        stageWatchedContainer_ = container;
        auto world = container ? container->TryResolve<Ecs::ICobbleWorld>() : nullptr;
        // Kept weakly: the container decides how long the world lives, and readers must lock it
        // and test the result.
        world_ = world;
        // A container without a world has nothing to wait for, so it is marked as done at once and
        // the polling below stops until the container changes.
        stageReported_ = world == nullptr;
    }
    if (stageReported_) {
        return;
    }
    const auto world = world_.lock();
    // The world exists some time before it is ready, so this is asked again after every frame.
    if (!world || !world->IsWorldReady()) {
        return;
    }
    stageReported_ = true;
    // Measured with the steady clock from options_.startedAt, so the figure is wall time even with
    // a fixed step, and it includes whatever ran between that moment and the first frame. After a
    // reload the line is written again, still counted from the same start.
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - options_.startedAt);
    Say(fmt::format("cobbleton: first stage ready after {} frames, {} ms", loop_->Time().FrameCount(),
                    elapsed.count()));
}

// Attaches the comics listeners once for each boot container. It is called after every frame, and
// in most of them it stops at the comparison with the container seen last.
void Player::WatchComics() {
    auto& scenes = runtime_->GetSceneManager();
    const auto container = scenes.SceneCount() > 0 ? contexts_->ContainerOf(scenes.GetSceneAt(0)) : nullptr;
    if (container == comicsWatchedContainer_.lock()) {
        return;
    }
    // Stored before the controller is looked up, so a container that has none is not asked again.
    // WatchWindowReports does this the other way round.
    comicsWatchedContainer_ = container;
    // The controller goes with the boot container, and its listeners with it.
    if (auto comics = container ? container->TryResolve<Cobbleton::Content::ComicsSceneController>() : nullptr) {
        comics->OnShown().Add([](const std::string& id) { Say("cobbleton: comic " + id + " shown"); });
        comics->OnDismissed().Add([](const std::string& id, bool skipped) {
            Say("cobbleton: comic " + id + (skipped ? " skipped" : " closed"));
        });
        comics->OnGameplayPaused().Add(
            [](bool paused) { Say(paused ? "cobbleton: gameplay paused for comics" : "cobbleton: gameplay resumed"); });
    }
}

namespace {

// "workshop slot TOOL_AXE level 1 upgrade, price 2 RES_WOOD 1 RES_STONE".
std::string DescribeWorkshopSlot(const Cobbleton::Buildings::BaseWorkshopRecipeSlot& slot) {
    using State = Cobbleton::Buildings::BaseWorkshopRecipeSlot::RecipeState;
    // The order must follow the numeric values of RecipeState, because the state is used as the
    // index. A value past the end prints "?" instead of reading beyond the table.
    static constexpr const char* States[] = {"none", "upgrade", "limit level", "max level", "workshop level"};
    const auto stateIndex = static_cast<std::size_t>(slot.State());
    const Cobbleton::Buildings::WorkshopRecipe& recipe = slot.SlotData().Recipe;
    std::string price;
    // Only an upgradable slot has a price to tell, and it is that of the next level: a slot at
    // level 1 asks for PriceOf(2). A null list leaves the text empty, which the line shows as
    // "none".
    if (const auto* list = slot.State() == State::Upgrade ? recipe.PriceOf(slot.Level() + 1) : nullptr) {
        for (const Cobbleton::Items::CountedEntityItem& item : *list) {
            // The blank is put in front of each entry except the first, so the list has none at
            // either end.
            price += fmt::format("{}{} {}", price.empty() ? "" : " ", item.count, item.Id());
        }
    }
    return fmt::format("workshop slot {} level {} {}, price {}", recipe.itemId.empty() ? "-" : recipe.itemId,
                       slot.Level(), stateIndex < std::size(States) ? States[stateIndex] : "?",
                       price.empty() ? "none" : price);
}

}  // namespace

// Attaches listeners to the window bus of the stage, once for each stage container. The windows
// are told apart by dynamic_cast as they open, because inventory, workshop and map windows each
// have further events worth writing.
void Player::WatchStageWindows() {
    auto& scenes = runtime_->GetSceneManager();
    // The boot scene has index 0 and the stage index 1, so at least two scenes are needed. While
    // there is only one, the container is null and the next stage is seen as new.
    const auto container = scenes.SceneCount() > 1 ? contexts_->ContainerOf(scenes.GetSceneAt(1)) : nullptr;
    if (container == windowsWatchedContainer_.lock()) {
        return;
    }
    windowsWatchedContainer_ = container;
    // The bus goes with the stage's container, and its listeners with it.
    if (auto bus = container ? container->TryResolve<Kestrel::Ui::WindowsEventBus>() : nullptr) {
        // While the map is open, its pans and zooms too.
        struct MapWatch {
            // This doubles as the mark that a map is being watched: it is set when the map opens
            // and cleared when it closes, and the two subscriptions below are valid only in
            // between.
            Ref<Cobbleton::Ui::MapMovement> movement;
            Kestrel::EventSubscription moved;
            Kestrel::EventSubscription scaled;
            // The inventory windows whose slot changes are written (a window is reused).
            std::set<const Cobbleton::Ui::InventoryWindow*> inventories;
            // The workshop windows whose shown slots are written.
            std::set<const Cobbleton::Buildings::BaseWorkshopWindow*> workshops;
        };
        // Shared by the open and close listeners, which hold it by value; it lives as long as
        // either of them is attached.
        auto watch = std::make_shared<MapWatch>();
        bus->OnBeforeWindowOpened.Add([watch](Kestrel::Ui::BaseWindow& window) {
            Say("cobbleton: window " + Kestrel::Ui::SimpleName(&typeid(window)) + " opens");
            // insert().second is true only for a window not met before. A reused window opens many
            // times but gets one listener, since a second one would write every slot change twice.
            if (auto* inventory = dynamic_cast<Cobbleton::Ui::InventoryWindow*>(&window);
                inventory != nullptr && watch->inventories.insert(inventory).second) {
                inventory->OnSlotChanged().Add([](const std::string& id, bool shown) {
                    Say(fmt::format("cobbleton: inventory slot {} {}", id, shown ? "added" : "removed"));
                });
            }
            if (auto* workshop = dynamic_cast<Cobbleton::Buildings::BaseWorkshopWindow*>(&window);
                workshop != nullptr && watch->workshops.insert(workshop).second) {
                // The listener formats the slot at once and keeps no reference to it after the
                // call.
                workshop->OnSlotShown().Add([](const Cobbleton::Buildings::BaseWorkshopRecipeSlot& slot) {
                    Say("cobbleton: " + DescribeWorkshopSlot(slot));
                });
            }
            auto* map = dynamic_cast<Cobbleton::Ui::MapWindow*>(&window);
            // Left early for windows that are not a map, for a map without its movement component,
            // and when a movement is already being watched, so its listeners are not added twice.
            if (map == nullptr || !map->mapMovement || watch->movement) {
                return;
            }
            watch->movement = map->mapMovement;
            // Both tokens are stored because these listeners, unlike the inventory's and the
            // workshop's, are taken off again when the window closes.
            watch->moved = map->mapMovement->AddOnMoved(
                [](Vector2 at) { Say(fmt::format("cobbleton: map moved to ({:.3f}, {:.3f})", at.x, at.y)); });
            watch->scaled = map->mapMovement->AddOnScaleChanged(
                [](float scale) { Say(fmt::format("cobbleton: map scale {:.3f}", scale)); });
        });
        bus->OnBeforeWindowClosed.Add([watch](Kestrel::Ui::BaseWindow& window) {
            Say("cobbleton: window " + Kestrel::Ui::SimpleName(&typeid(window)) + " closes");
            // Listeners come off only if the opening had put them on. Clearing the movement
            // afterwards lets the next opening attach them afresh.
            if (dynamic_cast<Cobbleton::Ui::MapWindow*>(&window) != nullptr && watch->movement) {
                watch->movement->RemoveOnMoved(watch->moved);
                watch->movement->RemoveOnScaleChanged(watch->scaled);
                watch->movement = nullptr;
            }
        });
    }
}

// Attaches listeners to the analytics sender of the boot scene, so that what it reports about
// windows, sliders and events also appears on the console.
void Player::WatchWindowReports() {
    auto& scenes = runtime_->GetSceneManager();
    const auto container = scenes.SceneCount() > 0 ? contexts_->ContainerOf(scenes.GetSceneAt(0)) : nullptr;
    if (container == reportsWatchedContainer_.lock()) {
        return;
    }
    // The sender goes with the boot's container, and these listeners with it.
    if (auto sender = container ? container->TryResolve<Cobbleton::Analytics::AnalyticEventsSender>() : nullptr) {
        // Stored only once a sender has been found, so a container that has none yet is asked
        // again after every frame.
        reportsWatchedContainer_ = container;
        sender->WindowReported.Add([](std::string_view window, std::string_view trigger, bool opened) {
            Say(fmt::format("cobbleton: window {} {} ({})", window, opened ? "opened" : "closed", trigger));
        });
        sender->SliderUseReported.Add([](std::string_view window, std::string_view item, int count) {
            Say(fmt::format("cobbleton: window {} slider {} at {}", window, item, count));
        });
        sender->LifeReported.Add([](std::string_view name, std::string_view tile, std::string_view coordinates) {
            // The tile may be empty, and "-" keeps its place in the line.
            Say(fmt::format("cobbleton: analytics {} on {} at {}", name, tile.empty() ? "-" : tile, coordinates));
        });
        // Looked up only together with the sender, so it too is attached once for each container.
        if (auto taps = container->TryResolve<Cobbleton::Home::PhysicsRaycasterEnabler>()) {
            taps->OnSwitched().Add([](bool on) { Say(on ? "cobbleton: world taps on" : "cobbleton: world taps off"); });
        }
    }
}

// Tells which locks bar the way home and which hint goes with them. The locks are packed into one
// bit mask and compared with the mask written last, so a frame without changes costs no text
// building. Every path that finds a locker ends in ReportHomeNotification; without one, that
// report is skipped.
void Player::ReportHomeTravel(Kestrel::Ecs::World& ecs) {
    // A name's index is the numeric value of its lock type and also its bit in the mask, so a new
    // lock type has to be placed at its own value.
    static constexpr const char* names[] = {"MissingPlayer", "Condition", "BattleState", "Chased", "Interaction", "Turret"};
    if (travelLockers_->IsEmpty()) {
        // Another stage (or the home): the next locker starts from nothing.
        travelLocksReported_ = 0;
        // An empty text means that no hint has been seen yet, which differs from the text "none"
        // for a locker without a hint.
        travelHintReported_.clear();
        // -1 stands for "not known yet", next to 0 for off and 1 for on.
        homeNotifyReported_ = -1;
        return;
    }
    // Only the first locker found is read.
    const auto& locker = ecs.GetStash<Home::HomeLocationTransitionLocker>().Get(travelLockers_->First());
    unsigned active = 0;
    for (unsigned type = 0; type < std::size(names); ++type) {
        if (locker.Has(static_cast<Home::HomeLocationTransitionLockType>(type))) {
            // Types 0 and 3 active give 1 + 8 = 9.
            active |= 1u << type;
        }
    }
    const auto& hint = locker.highestPriorityLockHint;
    // Checked every frame: the text is made only when a line tells it.
    const std::string_view table =
        hint.IsEmpty() ? std::string_view("none") : hint.Table().TableCollectionName();
    const std::string_view key = hint.IsEmpty() ? std::string_view() : hint.Entry().Key();
    const std::string_view reported = travelHintReported_;
    // The remembered text is "table/key", and it is compared piece by piece to avoid building a
    // string every frame. For table "UI" and key "locked" the length must be 2 + 1 + 6 = 9, with
    // the slash at position 2. The length test comes first, so the index into the text stays in
    // range.
    const bool hintSame = hint.IsEmpty() ? reported == table
                                         : reported.size() == table.size() + 1 + key.size() &&
                                               reported.starts_with(table) && reported[table.size()] == '/' &&
                                               reported.ends_with(key);
    // The notification does not depend on the locks, so it is still checked when nothing changed
    // here.
    if (active == travelLocksReported_ && hintSame) {
        ReportHomeNotification(ecs);
        return;
    }
    const std::string hintText = hint.IsEmpty() ? "none" : std::string(table) + "/" + std::string(key);
    if (active != travelLocksReported_) {
        for (unsigned type = 0; type < std::size(names); ++type) {
            const bool on = (active >> type & 1u) != 0;
            // Only bits that differ from the last mask are written. From 9 to 8, bit 0 has gone
            // off and gives a "MissingPlayer off" line, while bit 3 is unchanged and silent.
            if (on != ((travelLocksReported_ >> type & 1u) != 0)) {
                Say(fmt::format("cobbleton: home travel lock {} {}, hint {}", names[type], on ? "on" : "off", hintText));
            }
        }
        travelLocksReported_ = active;
    } else if (hintText != travelHintReported_ && !travelHintReported_.empty()) {
        // Reached when only the hint changed. The first hint after a reset is stored without a
        // line, because the remembered text is still empty then.
        Say(fmt::format("cobbleton: home travel hint {}", hintText));
    }
    travelHintReported_ = hintText;
    ReportHomeNotification(ecs);
}

// Writes when the home button's notification turns on or off, with the conditions it is made of.
// The last value is kept in homeNotifyReported_, which is reset whenever there is no locker or the
// world changes.
void Player::ReportHomeNotification(Kestrel::Ecs::World& ecs) {
    if (!mirrorAggregators_->IsEmpty()) {
        const auto& aggregator = ecs.GetStash<Home::CarriageMirrorConditionsAggregator>().Get(mirrorAggregators_->First());
        const int notify = aggregator.ShouldNotify() ? 1 : 0;
        // The first value is written only if it is on. A run of unknown, 0, 1, 0 therefore gives
        // two lines, "on" and then "off".
        if (notify != homeNotifyReported_ && !(homeNotifyReported_ == -1 && notify == 0)) {
            Say(fmt::format("cobbleton: home button notification {} (built {}, buildable {}, upgradable {}, factory full {})",
                            notify == 1 ? "on" : "off", aggregator.buildComplete, aggregator.buildAvailable,
                            aggregator.upgradeAvailable, aggregator.factoryCollectAvailable));
        }
        // Stored even when no line was written, so a silent first "off" counts as known from then
        // on.
        homeNotifyReported_ = notify;
    }
}

// Entry point of the ECS reports. It prepares the filters for the current world, calls the
// separate reports and then writes the home player's restored equipment and backpack itself.
void Player::ReportHomePlayer() {
    // Null until ReportFirstStage has found a world, and again once that world is gone.
    const auto world = world_.lock();
    if (!world) {
        return;
    }
    Kestrel::Ecs::World& ecs = world->Get();
    // Filters are kept as pointers into the world that built them, so they are renewed as soon as
    // a different world is seen. The lists of reported entities are emptied along with them,
    // because their entities belong to the world before.
    if (homeFiltersWorld_ != &ecs) {
        homeFiltersWorld_ = &ecs;
        homeEquipped_ = &ecs.Filter().With<Home::HomePlayerFlag>().With<Units::UnitEquipmentComponent>().Build();
        homeBackpacks_ = &ecs.Filter().With<Home::HomePlayerFlag>().With<Items::ItemStorage>().Build();
        locomotives_ = &ecs.Filter().With<Home::LocomotiveComponent>().With<Home::BaseCarriageComponent>().Build();
        carriageSlots_ = &ecs.Filter().With<Home::CarriageSlotComponent>().Build();
        slotsReported_.clear();
        stateViews_ = &ecs.Filter().With<Home::CarriageStateViewComponent>().Build();
        looksReported_.clear();
        factories_ = &ecs.Filter()
                          .With<Home::FactoryComponent>()
                          .With<Items::ItemStorage>()
                          .With<Stages::WorldObjectComponent>()
                          .Build();
        factoriesReported_.clear();
        homeInhabitants_ = &ecs.Filter().With<Home::InhabitantHomeComponent>().With<Stages::WorldObjectComponent>().Build();
        inhabitantsReported_.clear();
        turrets_ = &ecs.Filter().With<Combat::TurretComponent>().With<Stages::WorldObjectComponent>().Build();
        // Only operators controlled by the player are followed, so ReportTurrets has a single
        // state to remember for them.
        operators_ = &ecs.Filter().With<Combat::TurretOperator>().With<Units::ControlledByPlayer>().Build();
        turretsReported_.clear();
        openedChests_ = &ecs.Filter()
                             .With<Content::ChestComponent>()
                             .With<Content::OpenedChestFlag>()
                             .With<Stages::WorldObjectComponent>()
                             .Build();
        chestsReported_.clear();
        navigators_ = &ecs.Filter().With<Content::Navigator>().Build();
        navigatorTargets_ = &ecs.Filter().With<Content::NavigatorTarget>().With<Content::TreasureMarkComponent>().Build();
        navigatorOnReported_ = false;
        treasureMarks_ = &ecs.Filter().With<Content::TreasureMarkComponent>().With<Stages::WorldObjectComponent>().Build();
        marksReported_.clear();
        navigatorTargetReported_.clear();
        craftBuildings_ = &ecs.Filter().With<Buildings::CraftBuildingComponent>().With<Stages::WorldObjectComponent>().Build();
        resourceGetters_ =
            &ecs.Filter().With<Buildings::ResourceGetterComponent>().With<Stages::WorldObjectComponent>().Build();
        transformers_ =
            &ecs.Filter().With<Buildings::TransformerComponent>().With<Stages::WorldObjectComponent>().Build();
        productionReported_.clear();
        travelLockers_ = &ecs.Filter().With<Home::HomeLocationTransitionLocker>().Build();
        mirrorAggregators_ = &ecs.Filter().With<Home::CarriageMirrorConditionsAggregator>().Build();
        // The same starting values that ReportHomeTravel sets when it finds no locker.
        travelLocksReported_ = 0;
        travelHintReported_.clear();
        homeNotifyReported_ = -1;
        liveTurretCamera_.clear();
        // Zero is the unused first entry of the operator state names and means that nothing has
        // been seen yet.
        operatorReported_ = 0;
    }
    // Relies on the filters above. ReportTrain goes on to ReportStateViews, and ReportHomeTravel
    // to ReportHomeNotification.
    ReportTrain(ecs);
    ReportWorkingCarriages(ecs);
    ReportTurrets(ecs);
    ReportChests(ecs);
    ReportNavigator(ecs);
    ReportProduction(ecs);
    ReportHomeTravel(ecs);
    for (const Kestrel::Ecs::Entity entity : *homeEquipped_) {
        // The entity itself is compared, so the line appears when a player entity is first seen
        // with its equipment, and later changes to the equipment write nothing.
        if (entity != homeEquipmentReported_) {
            homeEquipmentReported_ = entity;
            const auto& equipment = ecs.GetStash<Units::UnitEquipmentComponent>().Get(entity);
            Say(fmt::format("cobbleton: home player equipment restored: {} items, {} worn",
                            equipment.equipmentStorage.size(), equipment.equipment.size()));
        }
    }
    for (const Kestrel::Ecs::Entity entity : *homeBackpacks_) {
        if (entity != homeBackpackReported_) {
            homeBackpackReported_ = entity;
            const auto& items = *ecs.GetStash<Items::ItemStorage>().Get(entity).items;
            int count = 0;
            for (const auto& [id, item] : items) {
                // Kinds are the entries of the map, items the sum of their counts: entries of 3
                // and 4 units are written as "2 kinds, 7 items".
                count += item.count;
            }
            Say(fmt::format("cobbleton: home player backpack: {} kinds, {} items", items.size(), count));
        }
    }
}

// Writes the locomotive and each carriage slot when its level or state changes, then hands over to
// the state views. States are worked out anew each frame from which components an entity has, and
// nothing is written back to the world.
void Player::ReportTrain(Kestrel::Ecs::World& ecs) {
    static constexpr const char* States[] = {"idle", "constructing", "built, not opened"};
    for (const Kestrel::Ecs::Entity entity : *locomotives_) {
        const int level = ecs.GetStash<Home::BaseCarriageComponent>().Get(entity).currentLevelIndex;
        const bool locked = ecs.GetStash<Ecs::Actions::IsLocked>().Has(entity);
        const bool building = ecs.GetStash<Buildings::BrokenObjectComponent>().Has(entity);
        // The lock decides first: an unlocked locomotive is "idle" whether or not it has a
        // BrokenObjectComponent. A locked one is "constructing" with that component and "built,
        // not opened" without it.
        const int state = !locked ? 0 : building ? 1 : 2;
        // The entity is part of the comparison, so a new locomotive is written even if its level
        // and state equal the old one's.
        if (entity != locomotiveReported_ || level != locomotiveLevelReported_ || state != locomotiveStateReported_) {
            locomotiveReported_ = entity;
            locomotiveLevelReported_ = level;
            locomotiveStateReported_ = state;
            // The level is the raw index, counted from 0, as in the slot lines below.
            Say(fmt::format("cobbleton: locomotive level {}, {}", level, States[state]));
        }
    }
    // Slot states: empty (not reported), stub, coming soon, spawn requested, first construction,
    // waiting to be opened, built, upgrading.
    static constexpr const char* SlotStates[] = {"empty", "stub", "coming soon", "spawn requested",
                                                 "first construction", "waiting to be opened", "built", "upgrading"};
    for (const Kestrel::Ecs::Entity slot : *carriageSlots_) {
        const auto& place = ecs.GetStash<Home::CarriageSlotComponent>().Get(slot);
        const auto* base = ecs.GetStash<Home::BaseCarriageComponent>().TryGet(slot);
        const bool locked = ecs.GetStash<Ecs::Actions::IsLocked>().Has(slot);
        const bool building = ecs.GetStash<Buildings::BrokenObjectComponent>().Has(slot);
        const bool built = ecs.GetStash<Home::IsBuilt>().Has(slot);
        int state = 0;
        if (base != nullptr) {
            // Construction outranks the lock. With a BrokenObjectComponent the slot is "upgrading"
            // if it was already built and "first construction" if not; without it, a locked slot
            // is "waiting to be opened" and an unlocked one "built".
            state = building ? (built ? 7 : 4) : locked ? 5 : 6;
        } else if (ecs.GetStash<Home::CarriageSpawnRequest>().Has(slot)) {
            // Without a carriage the remaining states go from the most to the least specific: a
            // spawn request hides the "coming soon" mark, and both hide a mere stub.
            state = 3;
        } else if (ecs.GetStash<Home::ComingSoonCarriage>().Has(slot)) {
            state = 2;
        } else if (place.visualHolder && place.visualHolder.Get()->ChildCount() > 0) {
            // A stub is recognised only by something hanging under the slot's visual holder.
            state = 1;
        }
        // -1 stands for a slot without a carriage, since 0 is a real level index.
        const int level = base != nullptr ? base->currentLevelIndex : -1;
        auto reported = std::find_if(slotsReported_.begin(), slotsReported_.end(),
                                     [slot](const SlotReport& r) { return r.slot == slot; });
        if (reported == slotsReported_.end()) {
            // The new record starts with the values of an empty slot, state 0 and level -1, so a
            // slot that is empty when first seen gives no line. One that becomes empty later does.
            reported = slotsReported_.insert(slotsReported_.end(), SlotReport{slot, -1, 0});
        }
        if (reported->state == state && reported->level == level) {
            continue;
        }
        reported->state = state;
        reported->level = level;
        std::string model = "-";
        // The model is taken from the carriage standing in the slot, else from the pending spawn
        // request. A slot with neither, such as a stub, prints "-".
        if (const auto* object = ecs.GetStash<Stages::WorldObjectComponent>().TryGet(slot); object != nullptr && base) {
            model = object->modelId;
        } else if (const auto* request = ecs.GetStash<Home::CarriageSpawnRequest>().TryGet(slot);
                   request != nullptr && request->model) {
            model = request->model->Id();
        }
        Say(fmt::format("cobbleton: carriage line {} slot {}: {} level {}, {}", place.lineIndex, place.index, model,
                        level, SlotStates[state]));
    }
    ReportStateViews(ecs);
}

// Each carriage state view's look as it changes: complete, repair (with the seconds left), active
// (with or without its upgrade mark).
void Player::ReportStateViews(Kestrel::Ecs::World& ecs) {
    static constexpr const char* Looks[] = {"active", "active, upgradable", "complete", "repair"};
    // An unset or vanished object counts as hidden.
    const auto shown = [](const Ref<GameObject>& object) {
        const GameObject* o = object.Get();
        return o != nullptr && o->ActiveSelf();
    };
    for (const Kestrel::Ecs::Entity entity : *stateViews_) {
        const auto& view = ecs.GetStash<Home::CarriageStateViewComponent>().Get(entity);
        // More than one of the objects may be active, so the order decides: repair before
        // complete, complete before the upgrade mark. When none is shown, the look is plain
        // "active".
        const int look = shown(view.repairState)            ? 3
                         : shown(view.completeState)        ? 2
                         : shown(view.upgradeNotification) ? 1
                                                            : 0;
        auto reported = std::find_if(looksReported_.begin(), looksReported_.end(),
                                     [entity](const LookReport& r) { return r.view == entity; });
        if (reported == looksReported_.end()) {
            // No look has the value -1, so the first look of each view is always written.
            reported = looksReported_.insert(looksReported_.end(), LookReport{entity, -1});
        }
        if (reported->look == look) {
            continue;
        }
        reported->look = look;
        const Kestrel::Ecs::Entity carriage = view.carriageEntity;
        // The view can outlive its carriage, so the carriage is checked for being alive before any
        // component is read. For a dead one the line has "-" for both names and no timer.
        const auto* object = ecs.IsAlive(carriage) ? ecs.GetStash<Stages::WorldObjectComponent>().TryGet(carriage) : nullptr;
        const auto* timer = ecs.IsAlive(carriage) ? ecs.GetStash<Ecs::Timers::Timer>().TryGet(carriage) : nullptr;
        // These views point into the component and are used up in the same pass, before anything
        // could move it.
        const std::string_view model = object != nullptr ? std::string_view(object->modelId) : "-";
        const std::string_view id = object != nullptr ? std::string_view(object->uniqueId) : "-";
        if (look == 3) {
            // The seconds are those at the moment the repair look appears. They are not compared,
            // so the countdown itself writes no lines. A missing or expired timer is shown as 0.0.
            const float left = timer != nullptr && timer->remainTime > 0 ? timer->remainTime : 0.0f;
            Say(fmt::format("cobbleton: state view {} ({}) {}, {:.1f} s left", model, id, Looks[look], left));
        } else {
            Say(fmt::format("cobbleton: state view {} ({}) {}", model, id, Looks[look]));
        }
    }
}

// Each home inhabitant once as it arrives; a factory when its stock, crew or running changes.
void Player::ReportWorkingCarriages(Kestrel::Ecs::World& ecs) {
    // The list of entities already written is searched each frame and only grows until the world
    // changes, so an inhabitant who leaves the filter and comes back is not announced again.
    for (const Kestrel::Ecs::Entity entity : *homeInhabitants_) {
        if (std::find(inhabitantsReported_.begin(), inhabitantsReported_.end(), entity) != inhabitantsReported_.end()) {
            continue;
        }
        inhabitantsReported_.push_back(entity);
        const auto& object = ecs.GetStash<Stages::WorldObjectComponent>().Get(entity);
        // The index counts from 0, so an inhabitant with index 0 is written as level 1.
        Say(fmt::format("cobbleton: inhabitant {} ({}) at home, level {}", object.modelId, object.uniqueId,
                        ecs.GetStash<Home::InhabitantHomeComponent>().Get(entity).levelIndex + 1));
    }
    for (const Kestrel::Ecs::Entity entity : *factories_) {
        const Home::FactoryAspect factory = ecs.GetAspectFactory<Home::FactoryAspect>().Get(entity);
        // A carriage whose template entity has no FactoryTemplate is skipped before the aspect is
        // asked for its item and limits.
        if (!ecs.GetStash<Home::FactoryTemplate>().Has(factory.Carriage().templateEntity)) {
            continue;
        }
        const int stored = factory.CurrentItemCount();
        const auto* placement = ecs.GetStash<Home::WorkerPlacementComponent>().TryGet(entity);
        // A factory without a placement component simply has no workers.
        const int workers = placement != nullptr ? static_cast<int>(placement->workers.size()) : 0;
        const bool running = !factory.IsPaused();
        auto reported = std::find_if(factoriesReported_.begin(), factoriesReported_.end(),
                                     [entity](const FactoryReport& r) { return r.factory == entity; });
        if (reported == factoriesReported_.end()) {
            reported = factoriesReported_.insert(factoriesReported_.end(), FactoryReport{entity});
        }
        // Stock, crew and running are compared together, so several changes in one frame share a
        // line.
        if (reported->stored == stored && reported->workers == workers && reported->running == running) {
            continue;
        }
        *reported = FactoryReport{entity, stored, workers, running};
        // The time left only accompanies the line. It is not compared, as it would otherwise give
        // a new line every frame.
        const auto* timer = ecs.GetStash<Ecs::Timers::Timer>().TryGet(factory.TimerEntity());
        Say(fmt::format("cobbleton: factory {}: {} {} of {}, {} workers, {} ({:.1f} s left)",
                        ecs.GetStash<Stages::WorldObjectComponent>().Get(entity).uniqueId, stored, factory.Item().Id(),
                        factory.MaxItemCount(), workers, running ? "producing" : "waiting",
                        timer != nullptr ? timer->remainTime : 0.0f));
    }
}

// Each chest once as it opens; one restored as opened has no model id left.
void Player::ReportChests(Kestrel::Ecs::World& ecs) {
    // Most frames have no opened chest, and this ends the work at once.
    if (openedChests_->IsEmpty()) {
        return;
    }
    for (const Kestrel::Ecs::Entity chest : *openedChests_) {
        if (std::find(chestsReported_.begin(), chestsReported_.end(), chest) != chestsReported_.end()) {
            continue;
        }
        // Remembered before the line is written; from then on the chest is passed over until the
        // world changes.
        chestsReported_.push_back(chest);
        const auto& component = ecs.GetStash<Content::ChestComponent>().Get(chest);
        const std::string& uniqueId = ecs.GetStash<Stages::WorldObjectComponent>().Get(chest).uniqueId;
        // An empty id is the sign of a chest restored from a save, for which there is neither a
        // name nor a reward to tell.
        Say(component.id.empty() ? fmt::format("cobbleton: chest {}: restored opened", uniqueId)
                                 : fmt::format("cobbleton: chest {}: {} opened, {} reward items", uniqueId,
                                               component.id, component.reward.size()));
    }
}

// Covers two things: digging progress at each treasure mark, and the navigator that leads to one.
// The marks are handled first and completely, because the navigator part returns early when
// nothing changed.
void Player::ReportNavigator(Kestrel::Ecs::World& ecs) {
    for (const Kestrel::Ecs::Entity entity : *treasureMarks_) {
        const auto& mark = ecs.GetStash<Content::TreasureMarkComponent>().Get(entity);
        auto report = std::find_if(marksReported_.begin(), marksReported_.end(),
                                   [entity](const MarkReport& r) { return r.mark == entity; });
        if (report == marksReported_.end()) {
            // The first sight of a mark only stores its tick, so digs restored with the stage are
            // not told as new ones.
            marksReported_.push_back({entity, mark.tick});
            continue;
        }
        if (report->tick != mark.tick) {
            report->tick = mark.tick;
            std::string drops = "nothing";
            // Ticks count from 1 and the reward list from 0, so after the second dig ticks[1] is
            // read. The bounds are tested first, and a tick outside them, like a dig without
            // rewards, is written as dropping "nothing".
            if (mark.tick >= 1 && mark.tick <= mark.DigCount()) {
                if (const auto& rewards = mark.ticks[static_cast<std::size_t>(mark.tick - 1)]; rewards && !rewards->empty()) {
                    // The number of drops is followed by the count and id of the first one: three
                    // drops led by 2 RES_WOOD print "3 x 2 RES_WOOD". Further drops are counted
                    // but not named.
                    drops = fmt::format("{} x {} {}", rewards->size(), rewards->front().count, rewards->front().Id());
                }
            }
            Say(fmt::format("cobbleton: treasure mark {} dug {} of {}, drops {}", mark.id, mark.tick, mark.DigCount(),
                            drops));
        }
    }
    bool on = false;
    for (const Kestrel::Ecs::Entity entity : *navigators_) {
        const auto* transform = ecs.GetStash<Content::Navigator>().Get(entity).transform.Get();
        // One visible navigator is enough; its object's active flag decides, since the entity
        // stays while the arrow is hidden.
        on = on || (transform != nullptr && transform->GetGameObject().ActiveSelf());
    }
    const std::string* target = nullptr;
    for (const Kestrel::Ecs::Entity entity : *navigatorTargets_) {
        // Points into the component to avoid a copy and is read before this call ends. With
        // several targets the last one visited is used.
        target = &ecs.GetStash<Content::TreasureMarkComponent>().Get(entity).id;
    }
    // A new target counts only while the navigator is shown. Losing the target while it stays on
    // is no change and writes nothing.
    const bool changedTarget = on && target != nullptr && *target != navigatorTargetReported_;
    if (on == navigatorOnReported_ && !changedTarget) {
        return;
    }
    navigatorOnReported_ = on;
    if (!on) {
        // Forgotten when it goes off, so that turning on again towards the same mark starts clean.
        navigatorTargetReported_.clear();
        Say("cobbleton: navigator off");
        return;
    }
    // A navigator may be on before it has a target. The name is then empty, and the target's
    // arrival counts as a change and gives a second line.
    navigatorTargetReported_ = target != nullptr ? *target : std::string();
    Say(fmt::format("cobbleton: navigator on, leading to {}", navigatorTargetReported_));
}

// Production buildings: the level (and each change), every cycle's start and finish, the upgrade popup
// shown or hidden, and a line per zone resource whose stock or units in flight changed.
void Player::ReportProduction(Kestrel::Ecs::World& ecs) {
    // Leaves early in a world without production buildings, before any store is fetched.
    if (craftBuildings_->IsEmpty() && resourceGetters_->IsEmpty() && transformers_->IsEmpty()) {
        return;
    }
    auto& processors = ecs.GetStash<Ecs::Common::ProcessorComponent>();
    auto& views = ecs.GetStash<Buildings::UpgradeBuildingView>();
    auto& inputs = ecs.GetStash<Buildings::ResourceStorageInputZone>();
    auto& outputs = ecs.GetStash<Buildings::ResourceStorageOutputZone>();
    // The part common to all three kinds of building. It creates the building's record on the
    // first visit, and the transformer loop below relies on that record. The references it
    // captures are used only during this call.
    const auto report = [&](Kestrel::Ecs::Entity building, const char* kind, int levelIndex,
                            const std::vector<Kestrel::Ecs::Entity>& inputZones, Kestrel::Ecs::Entity outputZone) {
        const auto& object = ecs.GetStash<Stages::WorldObjectComponent>().Get(building);
        auto reported = std::find_if(productionReported_.begin(), productionReported_.end(),
                                     [building](const ProductionReport& r) { return r.building == building; });
        if (reported == productionReported_.end()) {
            reported = productionReported_.insert(productionReported_.end(), ProductionReport{building});
        }
        const bool locked = ecs.GetStash<Ecs::Actions::IsLocked>().Has(building);
        // A level line already says whether the building is locked, so the separate "unlocked"
        // line is for an unlocking that comes without a level change.
        if (reported->level != levelIndex) {
            Say(fmt::format("cobbleton: {} {} ({}): level {}{}", kind, object.uniqueId, object.modelId, levelIndex + 1,
                            locked ? ", locked" : ""));
            reported->level = levelIndex;
        } else if (reported->locked && !locked) {
            Say(fmt::format("cobbleton: {} {}: unlocked", kind, object.uniqueId));
        }
        // Updated on every pass, whichever line was written, so an unlocking is told once.
        reported->locked = locked;
        const auto* processor = processors.TryGet(building);
        // A running cycle is recognised by its time being above zero. One that ends and begins
        // again between two frames' checks shows no change and gives no line.
        const bool cycling = processor != nullptr && processor->currentTime > 0;
        if (cycling != reported->cycling) {
            // The processor may be missing, but only when `cycling` is false, and that branch does
            // not touch it.
            Say(cycling ? fmt::format("cobbleton: {} {}: cycle started, {:g} s", kind, object.uniqueId, processor->maxTime)
                        : fmt::format("cobbleton: {} {}: cycle finished", kind, object.uniqueId));
            reported->cycling = cycling;
        }
        const auto* view = views.TryGet(building);
        const bool popup = view != nullptr && view->upgradePopup != nullptr;
        if (popup != reported->popup) {
            Say(fmt::format("cobbleton: {} {}: upgrade popup {}", kind, object.uniqueId, popup ? "shown" : "hidden"));
            reported->popup = popup;
        }
        // Two numbers (stock, in flight) per resource, the input zones first, then the output zone.
        std::size_t slot = 0;
        // Resources are matched by position and not by id: with two input resources and one output
        // the list has six numbers, and the output's are at 4 and 5. The zones and their resources
        // must therefore be visited in the same order every frame, or stocks would be compared
        // with those of another resource.
        const auto compare = [&](const std::string& zone, const std::string& id, const Utils::LimitedResource& resource,
                                 int total, int totalLimit) {
            if (reported->zones.size() < slot + 2) {
                // Seen for the first time: a restored stock is reported, an empty one is not.
                reported->zones.resize(slot + 2, 0);
            }
            // The stock and the units on their way are separate numbers, so a delivery can give
            // two lines: one when units are reserved and one when they arrive.
            if (reported->zones[slot] != resource.item.count || reported->zones[slot + 1] != resource.reservedCount) {
                reported->zones[slot] = resource.item.count;
                reported->zones[slot + 1] = resource.reservedCount;
                Say(fmt::format("cobbleton: zone {} {}: {} {} of {}, {} in flight; zone {} of {}", object.uniqueId, zone,
                                id, resource.item.count, resource.limit, resource.reservedCount, total, totalLimit));
            }
            // Advanced whether or not a line was written, since the next resource owns the next
            // pair.
            slot += 2;
        };
        for (std::size_t i = 0; i < inputZones.size(); ++i) {
            // A zone entity without the component is passed over and takes up no positions.
            if (const auto* zone = inputs.TryGet(inputZones[i])) {
                for (const auto& [id, resource] : zone->limitedResources) {
                    compare(fmt::format("input {}", i + 1), id, resource, zone->TotalCount(), zone->totalLimit);
                }
            }
        }
        // Transformers have no output zone and pass an empty entity, so it is checked for being
        // alive before the lookup.
        if (const auto* zone = ecs.IsAlive(outputZone) ? outputs.TryGet(outputZone) : nullptr) {
            for (const auto& [id, resource] : zone->limitedResources) {
                compare("output", id, resource, zone->TotalCount(), zone->totalLimit);
            }
        }
    };
    // The report takes its input zones by reference, and getters have none; one shared empty list
    // serves every call.
    static const std::vector<Kestrel::Ecs::Entity> NoInputs;
    for (const Kestrel::Ecs::Entity building : *craftBuildings_) {
        const auto& craft = ecs.GetStash<Buildings::CraftBuildingComponent>().Get(building);
        report(building, "craft", craft.currentLevelIndex, craft.storageInputEntities, craft.storageOutputEntity);
    }
    for (const Kestrel::Ecs::Entity building : *resourceGetters_) {
        const auto& getter = ecs.GetStash<Buildings::ResourceGetterComponent>().Get(building);
        report(building, "getter", getter.currentLevelIndex, NoInputs, getter.outputZoneEntity);
    }
    // Transformers: the level, each delivered unit (zone lines) and the active handler.
    auto& active = ecs.GetStash<Ecs::Common::Activation::IsActive>();
    for (const Kestrel::Ecs::Entity building : *transformers_) {
        const auto& transformer = ecs.GetStash<Buildings::TransformerComponent>().Get(building);
        // The member vector is refilled for each building, which reuses its memory instead of
        // allocating a list every frame.
        transformerZone_.assign(1, transformer.storageInputEntity);
        report(building, "transformer", transformer.currentLevelIndex, transformerZone_, {});
        const auto* owner = ecs.GetStash<Ecs::Handlers::HandlerOwnerComponent>().TryGet(building);
        // The first handler that is alive and active counts, and -1 means none. The loop condition
        // also covers a building with no owner component.
        int current = -1;
        for (std::size_t i = 0; owner != nullptr && i < owner->handlers.size(); ++i) {
            if (ecs.IsAlive(owner->handlers[i]) && active.Has(owner->handlers[i])) {
                current = static_cast<int>(i);
                break;
            }
        }
        // Found again here because the report above may have added the record, and inserting into
        // the list can move the others.
        auto reported = std::find_if(productionReported_.begin(), productionReported_.end(),
                                     [building](const ProductionReport& r) { return r.building == building; });
        if (reported != productionReported_.end() && reported->activeHandler != current) {
            reported->activeHandler = current;
            const auto& id = ecs.GetStash<Stages::WorldObjectComponent>().Get(building).uniqueId;
            // A current index of 0 or more is only possible with an owner, so the pointer is read
            // in that branch alone.
            Say(current < 0 ? fmt::format("cobbleton: transformer {}: no active handler", id)
                            : fmt::format("cobbleton: transformer {}: active handler {}", id,
                                          ecs.GetStash<Ecs::Handlers::HandlerComponent>()
                                              .Get(owner->handlers[static_cast<std::size_t>(current)])
                                              .id));
        }
    }
}

// Three reports in one pass: the state and shots of each turret, which turret's camera is live,
// and what the player is doing as an operator. Each compares with its own remembered value.
void Player::ReportTurrets(Kestrel::Ecs::World& ecs) {
    static constexpr const char* States[] = {"broken", "repairing", "repaired", "occupied", "out of ammo", "reloading"};
    for (const Kestrel::Ecs::Entity turret : *turrets_) {
        // Without any mark a turret is "repaired". The tests below go from the strongest mark to
        // the weakest, so a turret with an operator that is reloading is "reloading", and
        // "occupied" shows only when nothing else applies.
        int state = 2;
        if (ecs.GetStash<Ecs::Actions::IsLocked>().Has(turret)) {
            state = 0;
        } else if (ecs.GetStash<Buildings::BrokenObjectComponent>().Has(turret)) {
            state = 1;
        } else if (ecs.GetStash<Combat::TurretReloadingFlag>().Has(turret)) {
            state = 5;
        } else if (ecs.GetStash<Combat::TurretOutOfAmmoFlag>().Has(turret)) {
            state = 4;
        } else if (ecs.GetStash<Combat::TurretHasOperator>().Has(turret)) {
            state = 3;
        }
        const auto* clip = ecs.GetStash<Combat::TurretClipComponent>().TryGet(turret);
        // -1 stands for a turret without a clip and is printed as "unlimited"; 0 is a real, empty
        // clip.
        const int shots = clip != nullptr ? clip->remainShots : -1;
        auto reported = std::find_if(turretsReported_.begin(), turretsReported_.end(),
                                     [turret](const TurretReport& r) { return r.turret == turret; });
        if (reported == turretsReported_.end()) {
            // Neither value can occur in a real report. The shots start at -2 because -1 already
            // means unlimited, so a turret is written the first time it is seen whatever its
            // state.
            reported = turretsReported_.insert(turretsReported_.end(), TurretReport{turret, -1, -2});
        }
        if (reported->state == state && reported->shots == shots) {
            continue;
        }
        reported->state = state;
        reported->shots = shots;
        Say(fmt::format("cobbleton: turret {}: {}, {} shots left",
                        ecs.GetStash<Stages::WorldObjectComponent>().Get(turret).uniqueId, States[state],
                        shots >= 0 ? std::to_string(shots) : std::string("unlimited")));
    }
    // The live camera: a turret's own while it shows, else the game's.
    std::string liveTurret;
    for (const Kestrel::Ecs::Entity turret : *turrets_) {
        const auto* camera = ecs.GetStash<Combat::TurretCamera>().TryGet(turret);
        auto* object = camera != nullptr ? camera->camera.Get() : nullptr;
        const auto* virtualCamera = object != nullptr ? object->GetComponent<Kestrel::VCam::VirtualCamera>() : nullptr;
        // The camera must be live and also enabled. If several qualify, the last turret visited is
        // named.
        if (virtualCamera != nullptr && virtualCamera->IsLive() && virtualCamera->IsEnabledAndActive()) {
            liveTurret = ecs.GetStash<Stages::WorldObjectComponent>().Get(turret).uniqueId;
        }
    }
    // The remembered name starts empty, which also means the game camera, so the first line
    // appears only when a turret's camera takes over.
    if (liveTurret != liveTurretCamera_) {
        liveTurretCamera_ = liveTurret;
        Say(liveTurret.empty() ? std::string("cobbleton: live camera: the game camera")
                               : fmt::format("cobbleton: live camera: turret {}", liveTurret));
    }
    // The operator: free, preparing, ready, jumping in, seated, jumping out.
    static constexpr const char* OperatorStates[] = {"", "free", "preparing", "ready", "jumping in", "seated",
                                                     "jumping out"};
    for (const Kestrel::Ecs::Entity unit : *operators_) {
        const bool inTurret = ecs.GetStash<Combat::OperatorInTurretFlag>().Has(unit);
        // A timer on the unit marks the jump into the turret: seated with a timer is "jumping in",
        // seated without one is "seated".
        const bool jumping = ecs.GetStash<Ecs::Timers::Timer>().Has(unit);
        int state = 1;
        if (inTurret) {
            state = jumping ? 4 : 5;
        } else if (ecs.GetStash<Combat::ShouldGetOutOfTurretFlag>().Has(unit)) {
            // The remaining marks are tested from the latest step to the earliest, so a unit that
            // is ready and still has its preparation progress is "ready".
            state = 6;
        } else if (ecs.GetStash<Combat::ShouldGetIntoTurretFlag>().Has(unit)) {
            state = 3;
        } else if (ecs.GetStash<Combat::PreparationProgress>().Has(unit)) {
            state = 2;
        }
        if (state != operatorReported_) {
            // The first report of a free operator says nothing new.
            if (operatorReported_ != 0 || state != 1) {
                Say(fmt::format("cobbleton: turret operator {}", OperatorStates[state]));
            }
            // Stored outside the inner test, so a silent first "free" is remembered and a later
            // return to it is written.
            operatorReported_ = state;
        }
    }
}

// Either limit is enough, and one that was not given never stops the run. Both figures come from
// the loop's own time, and Run asks before each frame.
bool Player::LimitReached() const {
    const auto& time = loop_->Time();
    if (options_.frames && time.FrameCount() >= *options_.frames) {
        return true;
    }
    return options_.seconds && time.RealtimeSinceStartup() >= *options_.seconds;
}

// One step of the player: due input, one frame, then the reports on what that frame did. Returns
// false when the boot scene failed to load or a scene context failed, and Run then gives up.
bool Player::RunFrame() {
    if (script_) {
        // Queued ahead of the frame, so events due by now are waiting when the driver runs it.
        script_->QueueDue(loop_->Time().RealtimeSinceStartup(), *events_);
    }
    RunConsoleLines();
    driver_->RunFrame();
    // Checked before any report, because the reports look into scenes and containers that may not
    // have come up properly.
    if (contextFailed_ || (boot_ && boot_->IsDone() && boot_->Failed())) {
        return false;
    }
    // First among the reports, since it stores the world that the next one reads.
    ReportFirstStage();
    ReportHomePlayer();
    WatchStageWindows();
    WatchComics();
    WatchWindowReports();
    // A finished load is let go only after the failure test above has seen it; from then on, that
    // test covers context failures alone.
    if (boot_ && boot_->IsDone()) {
        boot_.reset();
    }
    return true;
}

// Gives the world only after ReportFirstStage has announced it, else null. Readiness is asked
// again because the answer belongs to this moment, and the caller's shared pointer keeps the world
// alive while it is held.
std::shared_ptr<Ecs::ICobbleWorld> Player::FirstStageWorld() const {
    auto world = world_.lock();
    return world && stageReported_ && world->IsWorldReady() ? world : nullptr;
}

// Drives frames until a quit event, the application's own quit request, a limit or an outside
// stop, and returns the process exit code. The conditions are tested between frames, so a stop
// waits for the frame under way.
int Player::Run(const std::atomic<bool>& stopRequested) {
    Say(fmt::format("cobbleton: content \"{}\", data \"{}\", seed {}", options_.contentDir.string(),
                    options_.dataDir.string(), options_.seed));
    auto& application = runtime_->GetApplication();
    while (!quitRequested_ && !application.IsQuitRequested() && !LimitReached()) {
        // The flag is atomic and is read once per frame, so it can be raised from outside this
        // thread.
        if (stopRequested.load()) {
            // Lose focus first, so that what the game saves on focus loss is saved, then quit.
            events_->Enqueue(FocusEvent{false});
            // This last frame goes straight to the driver and delivers the focus event. Script,
            // console lines and reports are left out of it.
            driver_->RunFrame();
            break;
        }
        if (!RunFrame()) {
            // Logged by the scene manager or the context runner already.
            return 1;
        }
    }
    // Every way out of the loop comes through here except a failed start, which has returned 1
    // already.
    application.NotifyQuitting();
    Say(fmt::format("cobbleton: stopped after {} frames", loop_->Time().FrameCount()));
    // The application's exit code counts only if it asked to quit itself. A frame or time limit, a
    // quit event alone or an outside stop gives 0.
    return application.IsQuitRequested() ? application.ExitCode() : 0;
}

}  // namespace Cobbleton::Player
