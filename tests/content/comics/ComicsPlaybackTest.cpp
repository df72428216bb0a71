/*
 * Drives comics from request to finish inside a live engine and a test world, with doubles
 * standing in for music, analytics, fades and saved stage state. A test adds a request entity,
 * steps time with Frames and ends the held fades by hand; the fade system and the comics system
 * then work on the entity and on the scene controller. What comes out is read from three ordered
 * lists: recorded service calls, controller reports and announced completions. Frame counts matter
 * throughout, because preparing, opening the fade, showing, starting and announcing fall into
 * separate frames. The sequencer tests at the end need no comics scene and work on bare objects.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/errors/GameSubSystems.h"
#include "app/errors/IReloadingLocker.h"
#include "audio/IAmbienceController.h"
#include "audio/IMusicPlayer.h"
#include "combat/enemies/EnemyComponents.h"
#include "combat/health/HealthComponent.h"
#include "content/comics/ComicsComponent.h"
#include "content/comics/ComicsSceneController.h"
#include "content/comics/playback/ComicsBehaviours.h"
#include "content/comics/playback/ComicsSceneServices.h"
#include "content/comics/playback/ComicsSystems.h"
#include "platform/async/CompletionSource.h"
#include "platform/base/IDisposable.h"
#include "platform/comics/ComicSteps.h"
#include "platform/comics/Panel.h"
#include "platform/comics/Registration.h"
#include "platform/di/Container.h"
#include "platform/di/Instantiator.h"
#include "platform/engine/LogCapture.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/animation/AnimatorController.h"
#include "platform/engine/objects/EngineObjectModel.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/scenes/SceneManager.h"
#include "platform/engine/scenes/Template.h"
#include "platform/engine/scenes/TemplateLibrary.h"
#include "stages/CurrentStageProvider.h"
#include "stages/IStageStateRepository.h"
#include "stages/records/ExplorationStageState.h"
#include "support/EngineHarness.h"
#include "support/QuietAnalyticEventsSender.h"
#include "support/TempFolder.h"
#include "ui/fade/IScreenFade.h"
#include "units/fsm/FiniteStateMachine.h"
#include "units/movement/MovementComponents.h"
#include "world/CobbleWorld.h"
#include "world/ControlledByPlayer.h"
#include "world/WorldTestSupport.h"
#include "world/common/oneframe/DestroyEntityCleanupSystem.h"

#include <fstream>

namespace Cobbleton::Testing {
namespace {

using Content::ComicsComponent;
using Content::ComicsFadeComponent;
using Kestrel::Comics::ComicSteps;
using Kestrel::Engine::GameObject;
using Steps = std::vector<std::string>;

// The comics scene: the rig with its panel scene at a root, the buttons' behaviour below it (so it
// wakes with each comic).
constexpr const char* ComicsScene = R"({"objects": [
  {"name": "Rig", "components": [{"type": "PanelScene", "id": 2}, {"type": "ComicsRig", "fields": {"panelScene": {"ref": 2}}}],
   "children": [
     {"name": "UI", "components": [{"type": "ComicsUI", "fields": {"panelScene": {"ref": 2}, "skipButton": {"ref": 5}}}],
      "children": [{"name": "Skip", "components": [{"type": "Button", "id": 5}]}]}]}
]})";

// A scene that loads normally but has no ComicsRig at its root, so the controller reaches its own
// check for the rig instead of failing on the load.
constexpr const char* RiglessScene = R"({"objects": [{"name": "Camera"}]})";

// Music, ambience and analytics as one ordered record.
class Recorder final : public Audio::IMusicPlayer, public Audio::IAmbienceController, public QuietAnalyticEventsSender {
public:
    // Keeps a pointer to the caller's list, which must outlive the recorder. The fixture declares
    // its list ahead of the recorder for that reason.
    explicit Recorder(Steps& steps) : steps(&steps) {}

    void Mute() override {}
    void Resume() override {}
    // Ends at once and records nothing, so a "music play" entry proves that the comic's cue went
    // through Play and not through a load by reference.
    Kestrel::Task<> LoadAndPlay(const Kestrel::Engine::AssetReference&, std::shared_ptr<Audio::CrossfadeTransition>,
                                Kestrel::CancellationToken) override {
        co_return;
    }
    void Play(std::shared_ptr<Audio::MusicCue>, std::shared_ptr<Audio::CrossfadeTransition>) override {
        steps->push_back("music play");
    }
    // Writes a different entry when a cue is named. The expected lists hold the plain "music pop",
    // so popping a particular cue would fail the comparison.
    void Pop(std::shared_ptr<Audio::MusicCue> cue, std::shared_ptr<Audio::CrossfadeTransition>,
             Kestrel::CancellationToken) override {
        steps->push_back(cue ? "music pop cue" : "music pop");
    }
    void Unload() override {}

    void Enable() override {}
    void Disable() override {}
    void MuteZones() override { steps->push_back("ambience mute"); }
    void ResumeZones() override { steps->push_back("ambience resume"); }
    void RegisterZone(Audio::IAmbienceZone&) override {}
    void UnregisterZone(Audio::IAmbienceZone&) override {}
    void ClearZones() override {}

    void SendStartComicsEvent(std::string id) override { steps->push_back("start " + id); }
    // The suffix appears for a skip alone: closing CO_INTRO gives "finish CO_INTRO", skipping it
    // gives "finish CO_INTRO skipped".
    void SendFinishComicsEvent(std::string id, bool skipped) override {
        steps->push_back("finish " + id + (skipped ? " skipped" : ""));
    }
    // Steps are recorded as passed, counted from zero, so a comic of three steps read to its end
    // leaves 0, 1 and 2.
    void SendStepCompleteComicsEvent(std::string id, int step) override {
        steps->push_back("step " + id + " " + std::to_string(step));
    }

    Steps* steps;
};

// Counts the locks held at the moment, not the locks ever taken. A balanced run ends at zero, and
// a value of one in the middle shows that the old lock was released when a new one was taken.
class CountingReloadingLocker final : public App::IReloadingLocker {
public:
    int holds = 0;
    std::shared_ptr<Kestrel::IDisposable> Lock() override {
        ++holds;
        // The flag lives in the handle itself, so disposing one handle twice lowers the count
        // once. With two locks out, a double dispose of the first leaves 1, not 0. The handle
        // refers back to the locker, which must therefore live longer.
        return Kestrel::MakeDisposable([this, done = false]() mutable {
            if (!done) {
                done = true;
                --holds;
            }
        });
    }
};

// Fades that end when the test says so.
class HeldFade final : public Ui::ScreenFadeAwaiter {
public:
    // The list belongs to the factory and is shared by the awaiters it creates, so the factory
    // must outlive them.
    explicit HeldFade(std::vector<std::pair<bool, Kestrel::CompletionSource<>>>& fades) : fades(&fades) {}
    Kestrel::Task<> FadeOut(Kestrel::CancellationToken) override { return Add(true); }
    Kestrel::Task<> FadeIn(Kestrel::CancellationToken) override { return Add(false); }

private:
    // Stores an unfinished source with its direction and hands out its task. The callers' tokens
    // are not looked at, so cancelling a fade does not end its task here; that takes EndAll.
    Kestrel::Task<> Add(bool out) {
        fades->emplace_back(out, Kestrel::CompletionSource<>());
        return fades->back().second.Task();
    }
    std::vector<std::pair<bool, Kestrel::CompletionSource<>>>* fades;
};

// Hands each new awaiter the same list, so one EndAll reaches fades begun through different
// awaiters.
class HeldFades final : public Kestrel::Di::IFactory<Ui::ScreenFadeAwaiter> {
public:
    std::shared_ptr<Ui::ScreenFadeAwaiter> Create() override { return std::make_shared<HeldFade>(fades); }
    // Ends every running fade.
    void EndAll() {
        // The list is moved out before a source is completed, because completing one may run code
        // that starts another fade. That fade lands in the emptied member and keeps running,
        // instead of growing the list during the loop.
        auto running = std::move(fades);
        for (auto& [out, source] : running) {
            source.TrySetResult();
        }
    }
    std::vector<std::pair<bool, Kestrel::CompletionSource<>>> fades;
};

// A repository with a single exploration stage, LOC_1. Tests read and write its record directly to
// set up which comics were shown and to see which one is noted as started.
class ComicsStates final : public Stages::IStageStateRepository {
public:
    std::shared_ptr<Stages::ExplorationStageState> state = std::make_shared<Stages::ExplorationStageState>("LOC_1");
    int saves = 0;

    // Answers by id and gives null for another stage, while GetExplorationStageState returns the
    // one record whatever it is asked for. The current stage set by the fixture has to match this
    // id.
    std::shared_ptr<Stages::StageState> GetStageState(const std::string& stageId) override {
        return stageId == state->id ? state : nullptr;
    }
    bool HasStageState(const std::string& stageId) override { return stageId == state->id; }
    std::shared_ptr<Stages::ExplorationStageState> GetExplorationStageState(const std::string&) override { return state; }
    std::shared_ptr<Stages::HomeStageState> FetchHomeState(bool&) override { return nullptr; }
    std::shared_ptr<Stages::HomeStageState> FetchHomeState() override { return nullptr; }
    void SetStageState(std::shared_ptr<Stages::StageState>) override {}
    bool TryGetObjectState(const std::string&, const std::string&, const std::string&,
                           std::shared_ptr<Cobbleton::World::WorldObjectState>&) override {
        return false;
    }
    bool HasObjectState(const std::string&, const std::string&, const std::string&) override { return false; }
    void AddObjectState(const std::string&, std::shared_ptr<Cobbleton::World::WorldObjectState>) override {}
    void Save(const std::string&) override { ++saves; }
};

// The folder is static, so it is made once and lives until the process ends; the returned
// reference stays valid. Each call overwrites the same scene file.
Kestrel::Testing::TempFolder& Pack(const char* scene) {
    static Kestrel::Testing::TempFolder folder;
    std::filesystem::create_directories(folder.Path() / "scenes");
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the engine can open the file.
    std::ofstream(folder.Path() / "scenes" / "Comics.json") << scene;
    return folder;
}

// A scene of its own, or none for the content pack's.
Kestrel::Engine::RuntimeOptions Options(const char* scene) {
    Kestrel::Engine::RuntimeOptions options;
    // A null scene selects the real asset directory, which is how PackComicsTest gets the shipped
    // scene. Otherwise the directory holds nothing but the scene given.
    options.contentDir = scene != nullptr ? Pack(scene).Path() : std::filesystem::path(COBBLETON_ASSETS_DIR);
    return options;
}

// Holds one stage's worth of collaborators around the two comics systems. Members are built in the
// order they are declared, and later ones use earlier ones: the recorder needs the list, both
// world wrappers need the world, and the log capture stands ahead of the engine.
class ComicsPlaybackTest : public ::testing::Test {
protected:
    explicit ComicsPlaybackTest(const char* scene = ComicsScene) : engine(Options(scene)) {
        Kestrel::Comics::RegisterComponents();
        Content::RegisterComicsComponents();
        // The step state is static and survives a test, so it is reset here and again in the
        // destructor. Otherwise a test could start on the step where the last one ended.
        ComicSteps::Reset();
        ComicSteps::SetSpeed(1000);  // the display keeps up with the target at once
        // The small test scenes bring no project settings, so the layer and the tag that the
        // comic's objects receive are registered by hand. The pack run relies on its own content
        // for them, and its test looks the layer up by name.
        if (scene != nullptr) {
            engine.runtime.GetTagsAndLayers().SetLayerName(20, "Comics");
            engine.runtime.GetTagsAndLayers().AddTag("ComicsCamera");
        }
        container->SetObjectModel(engine.runtime.GetObjectModel());
        // The comics scene's buttons get the world when the controller injects the loaded scene.
        container->Bind<Ecs::ICobbleWorld>().FromInstance(cobbleShared);
        auto services = std::make_shared<Content::ComicsSceneServices>();
        // One object serves the three services, so their calls share one list and the tests can
        // compare the order between music, ambience and analytics, not just within each.
        services->musicPlayer = recorder;
        services->ambience = recorder;
        services->analytics = recorder;
        controller = std::make_shared<Content::ComicsSceneController>(
            std::make_shared<Kestrel::Di::Instantiator>(container), services);
        // Must equal the id of the stage record in ComicsStates, since GetStageState gives null
        // for another id.
        current->SetStage("LOC_1");
        subSystems = &GameObject::Create("GameSubSystems").AddComponent<App::GameSubSystems>();
        // Leaves the stepping of the world to Frames. If the engine stepped it as well, the frame
        // counts in the tests would no longer hold.
        ecs->SetDrivenByEngine(false);
        // The session token ends this system's work on teardown; the comics system below gets a
        // token that is not tied to the session.
        fadeSystem = std::make_shared<Content::ComicsFadeSystem>(reloading, nullptr, fades, session.Token());
        // The pointer to the subsystems is an aliasing shared_ptr with an empty owner. It passes
        // the address on without ever deleting the component, which belongs to its game object.
        comicsSystem = std::make_shared<Content::ComicsSystem>(
            controller, states, current,
            std::shared_ptr<App::GameSubSystems>(std::shared_ptr<void>(), subSystems), nullptr, nullptr,
            Kestrel::CancellationToken{});
        // Both comics systems run in the late phase, with the fade system registered first. The
        // cleanup system is needed for the tests that expect a finished request's entity to be
        // gone.
        group = GroupBuilder(Ecs::SystemGroupIds::Stage)
                    .Late(fadeSystem)
                    .Late(comicsSystem)
                    .Cleanup(std::make_shared<Ecs::Common::OneFrame::DestroyEntityCleanupSystem>())
                    .Build();
        cobble.PushSystems(group);
        controller->OnShown().Add([this](const std::string& id) { reports.push_back("shown " + id); });
        controller->OnDismissed().Add([this](const std::string& id, bool skipped) {
            reports.push_back((skipped ? "skipped " : "closed ") + id);
        });
        controller->OnGameplayPaused().Add([this](bool paused) { reports.push_back(paused ? "paused" : "resumed"); });
        // The subscription lasts as long as its handle, so the handle is a member. Ids are added
        // in order of arrival and duplicates stay: two requests for the same comic give two
        // entries.
        completed = ecs->GetEvent<Content::ComicsCompleteEvent>().Subscribe(
            [this](std::span<const Content::ComicsCompleteEvent> events) {
                for (const auto& event : events) {
                    done.push_back(event.comicsId);
                }
            });
        // Three entities cover the pause rules: the player loses movement and becomes invincible,
        // an enemy's state machine is blocked, and an enemy marked passive is left out.
        player = ecs->CreateEntity();
        ecs->GetStash<Units::ControlledByPlayer>().Set(player, {});
        ecs->GetStash<Units::MovementComponent>().Set(player, {});
        enemy = ecs->CreateEntity();
        ecs->GetStash<Units::FiniteStateMachine>().Set(enemy, {});
        passive = ecs->CreateEntity();
        ecs->GetStash<Units::FiniteStateMachine>().Set(passive, {});
        ecs->GetStash<Combat::IsPassive>().Set(passive, {});
        Frames(3);  // the group joins, the scene loads
    }
    ~ComicsPlaybackTest() override {
        // Takes things down from the users to what they use. The subscription goes first, as its
        // callback writes into this fixture, then the session, then the world with its systems,
        // and the container behind the controller last.
        completed->Dispose();
        session.Cancel();
        ecs->Dispose();
        container->Teardown();
        ComicSteps::Reset();
    }

    // One engine frame, then one world frame (events of the last one delivered first).
    void Frames(int count = 1) {
        for (int i = 0; i < count; ++i) {
            // Tests count on this order: an engine frame first, then a world frame. A UI call made
            // between two calls of Frames is thus followed by an engine frame before the systems
            // update.
            engine.RunFrame();
            RunFrame(*ecs);
        }
    }

    // A comic's content: a root and `steps` panels below it.
    std::shared_ptr<GameObject> Content(int steps) {
        GameObject& root = GameObject::Create("Content");
        for (int i = 0; i < steps; ++i) {
            // Panel i sits at x = i and y = 0. The different x values let a test see that showing
            // a comic shifts the panels vertically and keeps their horizontal places.
            GameObject& panel = GameObject::Create("Panel " + std::to_string(i), &root.GetTransform());
            panel.AddComponent<Kestrel::Comics::Panel>().SetHomePosition({static_cast<float>(i), 0, 0});
        }
        // An inactive panel is left as it is.
        GameObject& spare = GameObject::Create("Spare", &root.GetTransform());
        spare.AddComponent<Kestrel::Comics::Panel>();
        spare.SetActive(false);
        // The object model hands out its base type, so the cast restores GameObject while sharing
        // the existing ownership.
        return std::dynamic_pointer_cast<GameObject>(root.shared_from_this());
    }

    // Builds a request as the game would place it in the world and leaves it for the next frame to
    // pick up. Request("CO_INTRO", 3) refers to "Comics/CO_INTRO" and "Music/CO_INTRO", has three
    // panels and waits for the fade-out.
    Kestrel::Ecs::Entity Request(const std::string& id, int steps, bool music = true, bool shouldFadeOut = true,
                                 bool withContent = true, std::shared_ptr<GameObject> prefab = nullptr) {
        Content::ComicsData data;
        data.comicsRef = "Comics/" + id;
        // A given prefab wins over the other two choices. Without one, withContent decides between
        // freshly made panels and null, and null is the way to make a presentation fail.
        data.comicsContentPrefab = prefab ? prefab : withContent ? Content(steps) : nullptr;
        data.totalSteps = steps;
        // The reference and the cue are set or left out together, so a silent comic has neither a
        // key nor a cue.
        data.musicCueRef = music ? "Music/" + id : "";
        data.musicCue = music ? std::make_shared<Audio::MusicCue>() : nullptr;
        const auto entity = ecs->CreateEntity();
        ecs->GetStash<ComicsComponent>().Set(entity, ComicsComponent{id, std::move(data), shouldFadeOut, 0});
        return entity;
    }

    // Expects the fade entity to exist already and reads the first match without a check, so call
    // it after the constructor's frames have run.
    const ComicsFadeComponent& Fade() {
        auto& filter = ecs->Filter().With<ComicsFadeComponent>().Build();
        return ecs->GetStash<ComicsFadeComponent>().Get(*filter.begin());
    }
    std::string FadeState() {
        // Turns two flags into four names. Active and not yet faded is "opening", active and faded
        // is "faded", no longer active but still faded is "closing", and neither is "idle".
        const auto& fade = Fade();
        if (fade.isActive) {
            return fade.isFaded ? "faded" : "opening";
        }
        return fade.isFaded ? "closing" : "idle";
    }
    bool Playing(const Kestrel::Ecs::Entity& entity) {
        // The alive check comes first because a finished request's entity is removed, and tests
        // still hold its handle.
        return entity.IsAlive() && ecs->GetStash<Content::PlayingComicsComponent>().Has(entity);
    }
    Content::ComicsUI& UI() {
        for (GameObject* root : Kestrel::Engine::SceneManager::Current().GetSceneByName("Comics").GetRootGameObjects()) {
            // The search includes inactive objects, so the UI is found even while it is hidden.
            // Throwing when there is none fails the test with a clear message instead of a null
            // access.
            if (auto* ui = root->GetComponentInChildren<Content::ComicsUI>(true)) {
                return *ui;
            }
        }
        throw std::runtime_error("no comics UI");
    }
    // Reads the button's own flag, not whether its parents are active, so it tells what was
    // decided for the button itself.
    bool SkipShown() { return UI().skipButton->GetGameObject().ActiveSelf(); }
    // A pause of gameplay shows as the subsystems' game object being switched off, hence the
    // negation.
    bool Paused() { return !subSystems->GetGameObject().ActiveSelf(); }
    template <class T>
    bool Has(const Kestrel::Ecs::Entity& entity) {
        return ecs->GetStash<T>().Has(entity);
    }
    // Opens the fade, ends the fade-out and shows the waiting comics.
    // Prepared, fade opened, faded, shown, presentation started.
    void ShowWaiting() {
        // Two frames are needed before EndAll: after just one the request is prepared but no fade
        // has begun, so there would be nothing to end and the comic would go on waiting.
        Frames(2);
        fades->EndAll();
        Frames(2);
    }
    // Dismissed, fade-in started and ended.
    void CloseFade() {
        // The first frame dismisses the comic and the second begins the fade-in, so EndAll has
        // something to end. The last frame lets the fade system notice the end and give back its
        // lock.
        Frames(2);
        fades->EndAll();
        Frames();
    }
    // Looks for a part of a line in everything captured so far, so text logged earlier in the same
    // test also counts.
    bool Logged(const std::string& text) {
        for (const auto& line : console.Lines()) {
            if (line.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    Kestrel::Engine::Testing::LogCapture console;
    Kestrel::Testing::EngineHarness engine;
    Steps steps;
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>(steps);
    std::shared_ptr<Kestrel::Di::Container> container = Kestrel::Di::Container::Create();
    std::shared_ptr<Content::ComicsSceneController> controller;
    std::shared_ptr<Kestrel::Ecs::World> ecs = MakeWorld();
    Ecs::CobbleWorld cobble{ecs};
    std::shared_ptr<Ecs::ICobbleWorld> cobbleShared = std::make_shared<Ecs::CobbleWorld>(ecs);
    std::shared_ptr<ComicsStates> states = std::make_shared<ComicsStates>();
    std::shared_ptr<Stages::CurrentStageProvider> current = std::make_shared<Stages::CurrentStageProvider>();
    std::shared_ptr<CountingReloadingLocker> reloading = std::make_shared<CountingReloadingLocker>();
    std::shared_ptr<HeldFades> fades = std::make_shared<HeldFades>();
    Kestrel::CancellationTokenSource session;
    // Not owned: the component lives with its game object, which the engine holds.
    App::GameSubSystems* subSystems = nullptr;
    std::shared_ptr<Content::ComicsFadeSystem> fadeSystem;
    std::shared_ptr<Content::ComicsSystem> comicsSystem;
    std::shared_ptr<Ecs::Systems::WorldSystemGroup> group;
    std::shared_ptr<Kestrel::IDisposable> completed;
    Steps done;
    // The controller's reports, as the player prints them.
    Steps reports;
    Kestrel::Ecs::Entity player;
    Kestrel::Ecs::Entity enemy;
    Kestrel::Ecs::Entity passive;
};

// A comic listed as shown takes the short way: no fade, no lock, no service calls and no started
// record, yet its completion is still announced so that whoever asked can go on.
TEST_F(ComicsPlaybackTest, AShownComicIsSkippedAndItsRequesterHearsOfItTheNextFrame) {
    states->state->shownComicsId = {"CO_INTRO"};
    const auto request = Request("CO_INTRO", 3);
    Frames();
    EXPECT_TRUE(Logged("Комикс CO_INTRO уже показывался. Пропускаем"));
    EXPECT_TRUE(done.empty()) << "published for the next frame";
    Frames();
    EXPECT_EQ(done, Steps{"CO_INTRO"});
    EXPECT_FALSE(request.IsAlive());
    EXPECT_EQ(reloading->holds, 0) << "no fade for a shown comic";
    EXPECT_TRUE(steps.empty());
    EXPECT_EQ(states->state->startedComics, nullptr);
}

// Both endings run on the same fixture, one after the other, so the second pass also shows that
// the first left no pause, lock or fade behind.
TEST_F(ComicsPlaybackTest, AComicPlaysBehindTheFadeAndEndsClosedOrSkipped) {
    struct Case {
        const char* name;
        bool skip;
        Steps expected;
    };
    const Case cases[] = {
        {"closed on the last step", false,
         {"music play", "ambience mute", "start CO_INTRO", "step CO_INTRO 0", "step CO_INTRO 1", "step CO_INTRO 2",
          "music pop", "ambience resume", "finish CO_INTRO"}},
        {"skipped", true,
         {"music play", "ambience mute", "start CO_INTRO", "music pop", "ambience resume", "finish CO_INTRO skipped"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        steps.clear();
        done.clear();
        // The first pass adds CO_INTRO to the shown list. Without this the second pass would be
        // turned away as already shown.
        states->state->shownComicsId.clear();
        // Samples the fade at five moments: before the request, after the fade opens, after it
        // ends, after the comic is dismissed, and after the fade-in ends. The list is compared as
        // a whole at the end.
        Steps fadeStates{FadeState()};
        const auto request = Request("CO_INTRO", 3);
        Frames();
        // The record is written before the comic is visible, so a stage left during the fade
        // already knows which comic to replay.
        ASSERT_NE(states->state->startedComics, nullptr) << "recorded as started when prepared";
        EXPECT_EQ(states->state->startedComics->comicsId, "CO_INTRO");
        EXPECT_EQ(states->state->startedComics->comicsRef, "Comics/CO_INTRO");
        EXPECT_EQ(states->state->startedComics->musicCueRef, "Music/CO_INTRO");
        EXPECT_EQ(states->state->startedComics->totalSteps, 3);
        Frames();
        fadeStates.push_back(FadeState());
        EXPECT_EQ(reloading->holds, 1);
        EXPECT_FALSE(Playing(request)) << "not before the screen is faded";
        EXPECT_FALSE(Paused());
        fades->EndAll();
        Frames();
        fadeStates.push_back(FadeState());
        ASSERT_TRUE(Playing(request));
        EXPECT_TRUE(Paused());
        EXPECT_TRUE(Has<Units::MovementBlockFlag>(player));
        EXPECT_TRUE(Has<Combat::InvincibleFlag>(player));
        EXPECT_TRUE(Has<Units::FiniteStateMachineBlockFlag>(enemy));
        // Passive enemies keep running, so the block must skip entities with IsPassive.
        EXPECT_FALSE(Has<Units::FiniteStateMachineBlockFlag>(passive));
        auto* content = controller->CurrentContent();
        ASSERT_NE(content, nullptr);
        EXPECT_EQ(content->comicsId, "CO_INTRO");
        EXPECT_TRUE(content->hasMusic);
        EXPECT_EQ(content->GetGameObject().Layer(), 20);
        const auto panels = content->GetGameObject().GetComponentsInChildren<Kestrel::Comics::Panel>();
        ASSERT_EQ(panels.size(), 3u);
        EXPECT_FLOAT_EQ(panels[1]->HomePosition().x, 1);
        // Showing moves each active panel down by 1000 and keeps x: the panel made at (1, 0) now
        // stands at (1, -1000).
        EXPECT_FLOAT_EQ(panels[1]->HomePosition().y, -1000);
        EXPECT_EQ(panels[1]->GetGameObject().Tag(), "ComicsCamera");
        // Passing true counts inactive objects too: three step panels and the spare make four. The
        // spare was created last, so it is at index 3, and its y is still 0 because it was not
        // moved.
        const auto all = content->GetGameObject().GetComponentsInChildren<Kestrel::Comics::Panel>(true);
        ASSERT_EQ(all.size(), 4u);
        EXPECT_FLOAT_EQ(all[3]->HomePosition().y, 0);
        EXPECT_EQ(all[3]->GetGameObject().Layer(), 20) << "every object of the content is on the layer";
        Frames();  // the presentation has started
        EXPECT_TRUE(SkipShown());
        if (c.skip) {
            UI().Skip();
        } else {
            // Three calls finish three steps. The first two report steps 0 and 1 and bring the
            // comic to its last panel, where the skip button disappears; the third reports step 2
            // and closes the comic.
            UI().GoToNextStep();
            Frames();
            UI().GoToNextStep();
            Frames();
            EXPECT_FALSE(SkipShown()) << "on the last step";
            UI().GoToNextStep();
        }
        Frames();
        EXPECT_EQ(steps, c.expected);
        // By now the comic has moved from the started record to the shown list, so it will not be
        // replayed.
        EXPECT_EQ(states->state->shownComicsId, Steps{"CO_INTRO"});
        EXPECT_EQ(states->state->startedComics, nullptr);
        EXPECT_FALSE(Paused());
        EXPECT_FALSE(Has<Units::MovementBlockFlag>(player));
        EXPECT_FALSE(Has<Combat::InvincibleFlag>(player));
        EXPECT_FALSE(Has<Units::FiniteStateMachineBlockFlag>(enemy));
        EXPECT_EQ(controller->CurrentContent(), nullptr);
        // Completion is an event for the next frame, so the list fills one frame after the pause
        // and the flags were undone.
        Frames();
        EXPECT_FALSE(request.IsAlive());
        EXPECT_EQ(done, Steps{"CO_INTRO"}) << "announced with the next frame";
        fadeStates.push_back(FadeState());
        EXPECT_EQ(reloading->holds, 1) << "held until the picture is back";
        fades->EndAll();
        Frames();
        fadeStates.push_back(FadeState());
        EXPECT_EQ(fadeStates, (Steps{"idle", "opening", "faded", "closing", "idle"}));
        EXPECT_EQ(reloading->holds, 0);
    }
}

// A step counts as read when the display has reached it. Speed 0 freezes the display at 2 while
// the target is 0, so the call moves the target to 1 and reports nothing. With the display set to
// 1, equal to the target, the next call reports step 1.
TEST_F(ComicsPlaybackTest, NextWhileTheDisplayStandsBeyondTheTargetAdvancesWithoutAStepReport) {
    const auto request = Request("CO_INTRO", 3, false);
    ShowWaiting();
    ASSERT_TRUE(Playing(request));
    steps.clear();
    ComicSteps::SetSpeed(0);
    ComicSteps::SetInterpolatedStep(2);  // moving back from a later panel
    UI().GoToNextStep();
    Frames();
    EXPECT_EQ(ComicSteps::TargetStep(), 1);
    EXPECT_TRUE(steps.empty());
    ComicSteps::SetInterpolatedStep(1);
    UI().GoToNextStep();
    Frames();
    EXPECT_EQ(steps, Steps{"step CO_INTRO 1"});
}

// Compares the two settings of shouldFadeOut with the fade held open. With false the comic plays
// on the third frame while the fade is still running; with true it stays waiting until EndAll.
TEST_F(ComicsPlaybackTest, AComicThatNeedNotWaitShowsInTheUpdateAfterTheFadeOpens) {
    struct Case {
        bool shouldFadeOut;
        bool shownBeforeTheFadeEnds;
    };
    for (const Case c : {Case{false, true}, Case{true, false}}) {
        SCOPED_TRACE(c.shouldFadeOut);
        // Each case has its own id, because the comic of the first pass is recorded as shown and a
        // repeat would be skipped.
        const std::string id = c.shouldFadeOut ? "CO_WAITS" : "CO_EARLY";
        const auto request = Request(id, 2, false, c.shouldFadeOut);
        Frames(2);
        EXPECT_EQ(FadeState(), "opening");
        EXPECT_FALSE(Playing(request)) << "not in the update that opens the fade";
        Frames();
        EXPECT_EQ(Playing(request), c.shownBeforeTheFadeEnds);
        fades->EndAll();
        Frames();
        EXPECT_TRUE(Playing(request));
        UI().Skip();
        CloseFade();
        EXPECT_EQ(FadeState(), "idle");
        EXPECT_EQ(reloading->holds, 0);
    }
}

// With one step the first panel is also the last, so there is nothing left to skip. A single call
// reports step 0 and closes, and a silent comic leaves no music entries while ambience is still
// muted and resumed.
TEST_F(ComicsPlaybackTest, AOneStepComicHidesTheSkipButtonFromTheStart) {
    const auto request = Request("CO_BRIDGE", 1, false);
    ShowWaiting();
    ASSERT_TRUE(Playing(request));
    EXPECT_FALSE(SkipShown());
    UI().GoToNextStep();
    Frames();
    EXPECT_EQ(steps, (Steps{"ambience mute", "start CO_BRIDGE", "step CO_BRIDGE 0", "ambience resume", "finish CO_BRIDGE"}));
}

// Two requests arrive together. The first is prepared and shown while the second waits; the second
// then takes the scene, which ends the first as skipped. The pause, the player's block and the
// started record now belong to the second and must survive the end of the first.
TEST_F(ComicsPlaybackTest, ASecondRequestOfTheSameUpdateWaitsThenReplacesTheFirstWhichEndsSkipped) {
    const auto first = Request("CO_FIRST", 2);
    const auto second = Request("CO_SECOND", 2, false);
    ShowWaiting();
    Frames();
    EXPECT_TRUE(Logged("В данный момент загружается комикс для воспроизведения"));
    EXPECT_TRUE(Logged("Другой комикс проигрывается в данный момент"));
    ASSERT_TRUE(Playing(second));
    EXPECT_FALSE(first.IsAlive());
    EXPECT_EQ(controller->CurrentContent()->comicsId, "CO_SECOND");
    EXPECT_EQ(steps, (Steps{"music play", "ambience mute", "start CO_FIRST", "music pop", "ambience resume",
                            "finish CO_FIRST skipped", "ambience mute", "start CO_SECOND"}));
    EXPECT_EQ(done, Steps{"CO_FIRST"});
    EXPECT_EQ(states->state->shownComicsId, Steps{"CO_FIRST"});
    ASSERT_NE(states->state->startedComics, nullptr);
    EXPECT_EQ(states->state->startedComics->comicsId, "CO_SECOND") << "the newer comic stays replayable";
    EXPECT_TRUE(Paused()) << "the replaced request does not end the pause of the newer comic";
    EXPECT_TRUE(Has<Units::MovementBlockFlag>(player));
    UI().Skip();
    CloseFade();
    // One "paused" and one "resumed" span both comics, so gameplay does not start up for a moment
    // between them.
    EXPECT_EQ(reports, (Steps{"shown CO_FIRST", "paused", "skipped CO_FIRST", "shown CO_SECOND", "skipped CO_SECOND",
                              "resumed"}));
    EXPECT_FALSE(Paused());
    EXPECT_EQ(states->state->startedComics, nullptr);
    EXPECT_EQ(reloading->holds, 0);
}

// A request for the comic already on screen joins it instead of restarting it. Closing ends both
// requests and announces the id twice, but the step and finish events appear once, since there was
// one presentation.
TEST_F(ComicsPlaybackTest, RequestsSharingAPresentationAllEndWhenThePlayerClosesIt) {
    const auto first = Request("CO_INTRO", 2, false);
    ShowWaiting();
    ASSERT_TRUE(Playing(first));
    const auto again = Request("CO_INTRO", 2, false);
    Frames();
    EXPECT_TRUE(Logged("Комикс уже проигрывается в данный момент"));
    ASSERT_TRUE(Playing(again));
    steps.clear();
    UI().GoToNextStep();
    Frames();
    UI().GoToNextStep();
    Frames(2);
    EXPECT_FALSE(first.IsAlive());
    EXPECT_FALSE(again.IsAlive());
    EXPECT_EQ(done, (Steps{"CO_INTRO", "CO_INTRO"}));
    EXPECT_EQ(steps, (Steps{"step CO_INTRO 0", "step CO_INTRO 1", "ambience resume", "finish CO_INTRO"}));
    CloseFade();
    EXPECT_FALSE(Paused());
    EXPECT_EQ(reloading->holds, 0);
}

// A request arriving while the picture returns has to turn the fade around. The lock count stays
// at 1 because the closing fade's lock is released and the opening one takes its own; a leaked
// lock would show as 2 here or as 1 at the end.
TEST_F(ComicsPlaybackTest, AComicDuringTheClosingFadeInTakesTheFadeOverWithItsOwnLock) {
    const auto first = Request("CO_FIRST", 2, false);
    ShowWaiting();
    ASSERT_TRUE(Playing(first));
    UI().Skip();
    Frames(2);
    ASSERT_EQ(FadeState(), "closing");
    ASSERT_EQ(reloading->holds, 1);
    const auto second = Request("CO_SECOND", 2, false);
    Frames();
    EXPECT_FALSE(Playing(second)) << "not while the picture comes back";
    Frames();
    EXPECT_EQ(FadeState(), "opening");
    EXPECT_FALSE(Playing(second));
    EXPECT_EQ(reloading->holds, 1) << "the closing fade let go of its lock, the opening took one";
    // Completes two fades: the fade-in that was cut off, still in the list, and the new fade-out.
    // The late end of the old one must not disturb the new one.
    fades->EndAll();
    Frames(2);
    EXPECT_TRUE(Playing(second));
    UI().Skip();
    CloseFade();
    EXPECT_EQ(FadeState(), "idle");
    EXPECT_EQ(reloading->holds, 0);
    EXPECT_FALSE(Paused());
}

// A request without content cannot be presented. It must still count as shown, announce its end
// and lift the pause, or whoever waits for it would wait forever and the player would stay
// blocked.
TEST_F(ComicsPlaybackTest, AFailedPresentationIsDismissedAsSkippedAndStillAnnounced) {
    const auto request = Request("CO_EMPTY", 2, false, true, false);
    ShowWaiting();
    Frames();
    EXPECT_FALSE(request.IsAlive());
    EXPECT_EQ(states->state->shownComicsId, Steps{"CO_EMPTY"});
    EXPECT_EQ(done, Steps{"CO_EMPTY"});
    EXPECT_FALSE(Paused());
    CloseFade();
    EXPECT_EQ(reloading->holds, 0);
}

// Removing the group in the middle of a comic stands for leaving the stage. The systems have to
// undo the lock, the pause and the block flags and unload the scene, while the started record
// stays so that the comic can be restored.
TEST_F(ComicsPlaybackTest, AnUnloadedStageLeavesNothingLockedOrPaused) {
    const auto request = Request("CO_INTRO", 3);
    ShowWaiting();
    ASSERT_TRUE(Playing(request));
    cobble.RemoveSystems(group);
    Frames();
    EXPECT_EQ(reloading->holds, 0);
    EXPECT_FALSE(Paused());
    EXPECT_FALSE(Has<Units::MovementBlockFlag>(player));
    EXPECT_FALSE(Has<Units::FiniteStateMachineBlockFlag>(enemy));
    EXPECT_FALSE(controller->IsSceneLoaded());
    EXPECT_FALSE(Kestrel::Engine::SceneManager::Current().GetSceneByName("Comics").IsValid());
    EXPECT_EQ(states->state->startedComics->comicsId, "CO_INTRO") << "an interrupted comic is replayed later";
}

// The scene is pulled away behind the systems' back after they had loaded it. They have to notice
// and load it again on their own, without a new request to prompt them.
TEST_F(ComicsPlaybackTest, TheNextStageLoadsTheSceneAgainWhenTheOneBeforeUnloadedIt) {
    controller->UnloadScene();  // as the stage before, disposed after this one woke
    Frames(3);
    EXPECT_TRUE(controller->IsSceneLoaded());
    const auto request = Request("CO_INTRO", 2, false);
    ShowWaiting();
    EXPECT_TRUE(Playing(request));
}

// Same fixture and same systems, with a scene that has no rig.
class ComicsWithoutRigTest : public ComicsPlaybackTest {
protected:
    ComicsWithoutRigTest() : ComicsPlaybackTest(RiglessScene) {}
};

// The message is there before the test body acts, since the constructor's three frames already
// loaded the scene. The request then fails like one without content and is still announced.
TEST_F(ComicsWithoutRigTest, TheLoadReportsTheMissingRig) {
    EXPECT_TRUE(Logged("Не найден ComicsRig в корне сцены"));
    const auto request = Request("CO_INTRO", 3);
    ShowWaiting();
    Frames();
    EXPECT_FALSE(Playing(request));
    EXPECT_EQ(done, Steps{"CO_INTRO"}) << "a presentation without rig fails: the request still ends";
}

// Runs the same systems on the real scene and templates. Passing null also skips the registration
// of the test layer and tag.
class PackComicsTest : public ComicsPlaybackTest {
protected:
    PackComicsTest() : ComicsPlaybackTest(nullptr) {}

    std::shared_ptr<GameObject> Template(const std::string& key) {
        // Hands out the template's own root as the prefab, so Request makes no panels of its own
        // and the step count passed in has to fit the content.
        GameObject& root = engine.runtime.GetTemplates().Load(key).Root();
        return std::dynamic_pointer_cast<GameObject>(root.shared_from_this());
    }
};

// Follows two shipped comics through one fixture: the intro with its animation on the second step,
// then a one-step comic that does not wait for the fade.
TEST_F(PackComicsTest, TheIntroPlaysInThePacksSceneAndRevealsItsTrainOnTheSecondStep) {
    EXPECT_TRUE(controller->IsSceneLoaded());
    const auto intro = Request("CO_INTRO", 3, true, true, true, Template("Comics/CO_INTRO"));
    ShowWaiting();
    ASSERT_TRUE(Playing(intro));
    auto* content = controller->CurrentContent();
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->GetGameObject().Layer(), Kestrel::Engine::LayerMask::NameToLayer("Comics"));
    EXPECT_TRUE(SkipShown());
    auto* train = content->GetGameObject().GetComponentInChildren<Kestrel::Engine::Animator>(true);
    ASSERT_NE(train, nullptr);
    const int show = Kestrel::Engine::Animator::StringToHash("Show");
    UI().GoToNextStep();
    // The sequencer fires after a delay and the animator then needs time as well, so a generous
    // number of frames passes before the check.
    for (int frame = 0; frame < 30; ++frame) {
        Frames();
    }
    // Accepts a trigger still pending, the state in transition or the final state. How far the
    // animation gets in 30 frames depends on the content's timings, which this test does not fix.
    EXPECT_TRUE(train->IsTriggerSet(show) || train->GetCurrentAnimatorStateInfo(0).IsName("Revealing") ||
                train->GetCurrentAnimatorStateInfo(0).IsName("Shown"));
    UI().GoToNextStep();
    Frames();
    EXPECT_FALSE(SkipShown());
    UI().GoToNextStep();
    Frames(2);
    EXPECT_EQ(states->state->shownComicsId, Steps{"CO_INTRO"});
    EXPECT_EQ(done, Steps{"CO_INTRO"});

    const auto bridge = Request("CO_BRIDGE", 1, false, false, true, Template("Comics/CO_BRIDGE"));
    ShowWaiting();
    ASSERT_TRUE(Playing(bridge));
    EXPECT_FALSE(SkipShown()) << "one step";
    UI().GoToNextStep();
    CloseFade();
    // The comics follow each other without overlap, so unlike a replacement each has its own pause
    // and its own resume.
    EXPECT_EQ(reports, (Steps{"shown CO_INTRO", "paused", "closed CO_INTRO", "resumed", "shown CO_BRIDGE", "paused",
                              "closed CO_BRIDGE", "resumed"}));
    EXPECT_EQ(reloading->holds, 0);
}

// --- the animation sequencer ---

constexpr const char* TriggerController = R"({
  "parameters": [{"name": "Show", "type": "Trigger"}],
  "layers": [{"name": "Base Layer", "defaultState": "Idle", "states": [{"name": "Idle"}]}]})";

// A trigger belongs to one step and fires when the target arrives there in an accepted direction.
// Passing over it does not count: moving from 0 to 2 does not fire a trigger on step 1, even one
// set for both directions.
TEST(AnimationSequencerTest, TriggersFireOnTheirStepInTheirDirection) {
    // A fixed frame of 0.1 seconds against a delay of 0.2: the three frames run below add up to
    // 0.3, safely past the delay.
    Kestrel::Testing::EngineHarness engine{{}, 0.1f};
    ComicSteps::Reset();
    struct Case {
        Content::AnimationTriggerDirection direction;
        int from;
        int to;
        bool fires;
    };
    using D = Content::AnimationTriggerDirection;
    const Case cases[] = {
        {D::ForwardOnly, 0, 1, true},  {D::ForwardOnly, 2, 1, false}, {D::BackwardOnly, 2, 1, true},
        {D::BackwardOnly, 0, 1, false}, {D::BothDirections, 2, 1, true}, {D::BothDirections, 0, 2, false},
    };
    for (const Case& c : cases) {
        // The last two digits of the trace are the steps, so a failure ending in 21 is the move
        // from 2 to 1; the digits before them give the direction.
        SCOPED_TRACE(static_cast<int>(c.direction) * 100 + c.from * 10 + c.to);
        GameObject& object = GameObject::Create("Content");
        auto& animator = object.AddComponent<Kestrel::Engine::Animator>();
        animator.SetRuntimeAnimatorController(
            Kestrel::Engine::RuntimeAnimatorController::FromJson(TriggerController, "animators/Test.json", "Test"));
        auto& sequencer = object.AddComponent<Content::AnimationSequencer>();
        sequencer.triggers.push_back({&animator, "Show", 1, 0.2f, c.direction});
        // Sets the starting point. No case starts on step 1, where the trigger sits, so this call
        // cannot fire it and the result comes from the next one.
        ComicSteps::SetTargetStep(c.from);
        ComicSteps::SetTargetStep(c.to);
        EXPECT_FALSE(animator.IsTriggerSet(Kestrel::Engine::Animator::StringToHash("Show"))) << "after its delay";
        engine.RunFrames(3);
        EXPECT_EQ(animator.IsTriggerSet(Kestrel::Engine::Animator::StringToHash("Show")), c.fires);
        // Removed at once, so that this sequencer does not react to the step changes of the next
        // case.
        Kestrel::Engine::Object::DestroyImmediate(&object);
    }
    ComicSteps::Reset();
}

// Editing shifts the steps strictly after the given one. Inserting at 1 turns 0, 1, 3 into 0, 1,
// 4; deleting at 0 then gives 0, 0, 3. The triggers have no animator, as the edits work on the
// step numbers alone.
TEST(AnimationSequencerTest, KeyframeEditsMoveOnlyTheLaterTriggers) {
    Kestrel::Testing::EngineHarness engine;
    auto& sequencer = GameObject::Create("Content").AddComponent<Content::AnimationSequencer>();
    sequencer.triggers = {{nullptr, "a", 0}, {nullptr, "b", 1}, {nullptr, "c", 3}};
    sequencer.InsertVirtualKeyframe(1);
    EXPECT_EQ(sequencer.triggers[0].timelineStep, 0);
    EXPECT_EQ(sequencer.triggers[1].timelineStep, 1);
    EXPECT_EQ(sequencer.triggers[2].timelineStep, 4);
    sequencer.DeleteVirtualKeyframe(0);
    EXPECT_EQ(sequencer.triggers[0].timelineStep, 0);
    EXPECT_EQ(sequencer.triggers[1].timelineStep, 0);
    EXPECT_EQ(sequencer.triggers[2].timelineStep, 3);
}

}  // namespace
}  // namespace Cobbleton::Testing
