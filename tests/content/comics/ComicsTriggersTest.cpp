/*
 * Covers the places a comic request comes from: an action built from data, an awaiter that waits
 * for the comic's end, a tile that loads its action, and a saved comic that is replayed when a
 * stage opens. An asset loader double answers by key and can fail or hold a load, so a test
 * decides when an asynchronous build ends. Systems are driven by hand: set components, commit,
 * update, commit again, since the filters count what has been committed. Completion events need
 * whole frames instead, because they are delivered in the frame after they are published.
 */
#include <gtest/gtest.h>

#include <any>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/models/ModelsRepository.h"
#include "audio/IMusicPlayer.h"
#include "content/comics/ComicsAwaiter.h"
#include "content/comics/ComicsComponent.h"
#include "content/comics/ShowComicsActionData.h"
#include "content/comics/playback/ComicsLoadingSystems.h"
#include "platform/async/CompletionSource.h"
#include "platform/async/OperationCanceledException.h"
#include "platform/base/Exceptions.h"
#include "platform/engine/LogCapture.h"
#include "platform/engine/objects/GameObject.h"
#include "stages/CurrentStageProvider.h"
#include "stages/IStageStateRepository.h"
#include "stages/components/IsLoadingFlag.h"
#include "stages/records/ExplorationStageState.h"
#include "support/EngineHarness.h"
#include "world/CobbleWorld.h"
#include "world/WorldReadyFlag.h"
#include "world/WorldTestSupport.h"
#include "platform/json/Json.h"
#include "platform/json/Reader.h"
#include "world/actions/ActionComponent.h"
#include "world/actions/ActionDataTypes.h"
#include "world/actions/ActionsFactory.h"
#include "world/common/oneframe/DestroyEntityFlag.h"

namespace Cobbleton::Testing {
namespace {

using Content::ComicsComponent;
using Content::ComicsCompleteEvent;
using Content::ComicsDataModel;
using Kestrel::Engine::GameObject;

// Content by key: a template for "Comics/...", a music cue for "Music/...", a failure for a key
// listed as broken, none otherwise. Held loads wait until the test releases them.
class ComicAssets final : public Kestrel::IAssetLoader {
public:
    // Collects keys in the order they are asked for, including those that are then cancelled,
    // broken or held, so its size tells how many loads were attempted.
    std::vector<std::string> asked;
    std::vector<std::string> broken;
    bool hold = false;
    std::vector<std::pair<std::string, Kestrel::CompletionSource<std::any>>> held;

    void ReleaseAll() {
        // Moves the list out first, because finishing a load can start the next one. That load is
        // held in the emptied list and needs another call to end.
        auto pending = std::move(held);
        for (auto& [key, source] : pending) {
            // The content is made at release, not when it was asked for.
            source.TrySetResult(Content(key));
        }
    }

protected:
    Kestrel::Task<std::any> LoadContentAsync(std::string guid, Kestrel::AssetType,
                                             Kestrel::CancellationToken token) override {
        // The order of the checks decides the outcome: the key is recorded first, then a cancelled
        // token beats a broken key, and a broken key fails at once even while loads are held.
        asked.push_back(guid);
        if (token.IsCancellationRequested()) {
            return Kestrel::Task<std::any>::FromException(
                std::make_exception_ptr(Kestrel::OperationCanceledException(token)));
        }
        if (std::find(broken.begin(), broken.end(), guid) != broken.end()) {
            return Kestrel::Task<std::any>::FromException(
                std::make_exception_ptr(Kestrel::InvalidOperationException("no content " + guid)));
        }
        if (hold) {
            // The token is not watched after this point, so a held load ends through ReleaseAll
            // and not through a cancel.
            held.emplace_back(guid, Kestrel::CompletionSource<std::any>());
            return held.back().second.Task();
        }
        return Kestrel::Task<std::any>::FromResult(Content(guid));
    }

private:
    static std::any Content(const std::string& key) {
        if (key.starts_with("Comics/")) {
            auto& root = GameObject::Create(key);
            return std::any(std::dynamic_pointer_cast<GameObject>(root.shared_from_this()));
        }
        if (key.starts_with("Music/")) {
            // Stored as a pointer to the base asset type on purpose: std::any gives a value back
            // under the exact type it was stored with, so a pointer to the cue's own type would
            // not match a reader that asks for DataAsset.
            return std::any(std::static_pointer_cast<Kestrel::DataAsset>(std::make_shared<Audio::MusicCue>()));
        }
        // An unknown key loads successfully but brings nothing, a different case from a broken
        // key, whose task fails.
        return {};
    }
};

// The name doubles as the comic's id, and an empty music key means a silent comic.
std::shared_ptr<ComicsDataModel> MakeComics(const std::string& id, const std::string& content, const std::string& music,
                                            int steps) {
    auto model = std::make_shared<ComicsDataModel>();
    model->SetName(id);
    model->comicsRef.key = content;
    model->musicCueRef.key = music;
    model->totalSteps = steps;
    return model;
}

std::shared_ptr<Content::ShowComicsActionData> MakeData(const std::shared_ptr<ComicsDataModel>& model, bool fade = true) {
    auto data = std::make_shared<Content::ShowComicsActionData>();
    data->comicsModel = App::ModelLink<ComicsDataModel>(model);
    data->shouldFadeOut = fade;
    return data;
}

// The result of a task that ended already (every load of these doubles ends at once unless held).
template <class T>
T Done(Kestrel::Task<T> task) {
    // For a failed task this throws the stored error, which is why the tests can wrap it in
    // EXPECT_THROW.
    return task.Result();
}

// Runs whole frames: events published in one are delivered at the start of the next.
void Frames(Kestrel::Ecs::World& world, int count = 1) {
    for (int i = 0; i < count; ++i) {
        RunFrame(world);
    }
}

bool Logged(const Kestrel::Engine::Testing::LogCapture& console, const std::string& text) {
    for (const auto& line : console.Lines()) {
        if (line.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// Gives the tests a world, an action factory over the asset double and a log capture, but no
// running systems; a test that needs one creates it and wakes it itself.
class ComicsTriggersTest : public ::testing::Test {
protected:
    // Disposes the world held at the end of the test, which may differ from the first one, as the
    // restore tests replace it.
    void TearDown() override { ecs->Dispose(); }

    Kestrel::Engine::Testing::LogCapture console;
    Kestrel::Testing::EngineHarness engine;
    std::shared_ptr<Kestrel::Ecs::World> ecs = MakeWorld();
    // Wraps the world made on the line above and does not follow when a test puts another one into
    // ecs.
    std::shared_ptr<Ecs::CobbleWorld> world = std::make_shared<Ecs::CobbleWorld>(ecs);
    std::shared_ptr<ComicAssets> assets = std::make_shared<ComicAssets>();
    std::shared_ptr<Ecs::Actions::ActionsFactory> actions =
        std::make_shared<Ecs::Actions::ActionsFactory>(nullptr, assets);
};

// --- the show-comics action ---

TEST_F(ComicsTriggersTest, TheActionCarriesTheModelsComicAndItsMusicOnlyWhenSet) {
    struct Case {
        const char* name;
        std::string music;
        bool fade;
        bool hasCue;
    };
    const Case cases[] = {
        {"with music", "Music/Intro", true, true},
        {"without music", "", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The loader is shared by both cases, so without clearing the list the second case would
        // count the loads of the first.
        assets->asked.clear();
        auto model = MakeComics("CO_INTRO", "Comics/Intro", c.music, 3);
        auto built = Done(actions->CreateAsync(MakeData(model, c.fade), {}));
        auto action = std::dynamic_pointer_cast<Content::ShowComicsAction>(built);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->ComicsId(), "CO_INTRO");
        EXPECT_EQ(action->ShouldFadeOut(), c.fade);
        EXPECT_EQ(action->Data().comicsRef, "Comics/Intro");
        EXPECT_EQ(action->Data().totalSteps, 3);
        EXPECT_NE(action->Data().comicsContentPrefab, nullptr);
        EXPECT_EQ(action->Data().musicCue != nullptr, c.hasCue);
        EXPECT_EQ(action->Data().musicCueRef, c.music);
        EXPECT_EQ(assets->asked.size(), c.hasCue ? 2u : 1u) << "no load for an empty music key";

        // The action is run with an empty entity, which shows that a comic request does not depend
        // on who triggers it. The commit makes the new request visible to the filter.
        action->DoAction(*ecs, Kestrel::Ecs::Entity{});
        ecs->Commit();
        auto requests = &ecs->Filter().With<ComicsComponent>().Build();
        ASSERT_EQ(requests->Count(), 1u);
        const ComicsComponent& request = ecs->GetStash<ComicsComponent>().Get(*requests->begin());
        EXPECT_EQ(request.comicsId, "CO_INTRO");
        EXPECT_EQ(request.shouldFadeOut, c.fade);
        EXPECT_EQ(request.completedStepIndex, 0);
        // Removes the request, so that the next case finds exactly one again.
        ecs->DisposeEntity(*requests->begin());
        ecs->Commit();
    }
}

// A field of a known type may leave its type name out; null and an absent field both mean no
// comic. Naming a different action type is an error and not treated as none.
TEST(ShowComicsActionDataTest, AModelsFieldReadsWithOrWithoutTypeAndNullIsNone) {
    struct Case {
        const char* json;
        bool present;
    };
    const Case cases[] = {
        {R"({"comics": {"comicsModel": "CO_INTRO"}})", true},
        {R"({"comics": {"type": "ShowComicsActionData", "comicsModel": "CO_INTRO"}})", true},
        {R"({"comics": null})", false},
        {R"({})", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const auto node = Kestrel::Json::Parse(c.json);
        const Kestrel::Json::Reader reader(node, Kestrel::Json::StorageSettings);
        // Starts as a real object, so the cases without a comic prove that reading clears it and
        // does not just leave it alone.
        auto data = std::make_shared<Content::ShowComicsActionData>();
        Content::ReadShowComicsField(reader, "comics", data);
        ASSERT_EQ(data != nullptr, c.present);
        if (c.present) {
            EXPECT_EQ(data->comicsModel.Id(), "CO_INTRO");
            EXPECT_TRUE(data->shouldFadeOut) << "on by default";
        }
    }
    const auto other = Kestrel::Json::Parse(R"({"comics": {"type": "ShowMeActionData"}})");
    std::shared_ptr<Content::ShowComicsActionData> data;
    EXPECT_ANY_THROW(Content::ReadShowComicsField(Kestrel::Json::Reader(other, Kestrel::Json::StorageSettings), "comics", data));
}

// Here the target is the general action interface, so the type name picks the class to create.
// Both registrations come first, as the name has to be known before the text is read.
TEST(ShowComicsActionDataTest, ReadsByItsTypeInAnActionList) {
    Ecs::Actions::RegisterActionDataTypes();
    Content::RegisterShowComicsAction();
    std::shared_ptr<Ecs::Actions::IActionData> data;
    Kestrel::Json::FromJson(
        Kestrel::Json::Parse(R"({"type": "ShowComicsActionData", "comicsModel": "CO_INTRO", "shouldFadeOut": false})"),
        data);
    auto comics = std::dynamic_pointer_cast<Content::ShowComicsActionData>(data);
    ASSERT_NE(comics, nullptr);
    EXPECT_EQ(comics->comicsModel.Id(), "CO_INTRO");
    EXPECT_FALSE(comics->shouldFadeOut);
}

// Two ways to have nothing to show: a link bound to no model, and a key whose load succeeds with
// an empty value. Both end in the same exception, and no action is made.
TEST_F(ComicsTriggersTest, TheActionFailsForAnUnboundModelOrMissingContent) {
    auto unbound = std::make_shared<Content::ShowComicsActionData>();
    EXPECT_FALSE(unbound->IsValid());
    EXPECT_THROW(Done(actions->CreateAsync(unbound, {})), Kestrel::ArgumentException);
    auto noContent = MakeComics("CO_GONE", "Nowhere/Gone", "", 1);
    EXPECT_THROW(Done(actions->CreateAsync(MakeData(noContent), {})), Kestrel::ArgumentException);
}

// --- the awaiter ---

TEST_F(ComicsTriggersTest, TheAwaiterEndsOnItsOwnComicsCompletionOnly) {
    // The factory gets the world because the awaiter both places the request there and listens
    // there for its end.
    Content::ComicsAwaiter::Factory factory(actions, world);
    auto awaiter = Done(
        factory.CreateAsync("CO_INTRO", *MakeData(MakeComics("CO_INTRO", "Comics/Intro", "", 3)), {}));
    ASSERT_NE(awaiter, nullptr);
    EXPECT_TRUE(awaiter->IsValid());
    auto play = awaiter->PlayComics({});
    ecs->Commit();
    EXPECT_EQ(ecs->Filter().With<ComicsComponent>().Build().Count(), 1u) << "the comic is requested";

    ecs->GetEvent<ComicsCompleteEvent>().NextFrame({"CO_OTHER"});
    // Two frames are more than the event needs to be delivered, so a wait still open afterwards
    // has really ignored the other id.
    Frames(*ecs, 2);
    EXPECT_FALSE(play.IsCompleted()) << "another comic's end";
    ecs->GetEvent<ComicsCompleteEvent>().NextFrame({"CO_INTRO"});
    Frames(*ecs);
    EXPECT_TRUE(play.IsCompletedSuccessfully());

    // Played again: a new request and a new wait.
    auto again = awaiter->PlayComics({});
    // The second wait needs a completion of its own; the one that ended the first wait does not
    // carry over.
    ecs->GetEvent<ComicsCompleteEvent>().NextFrame({"CO_INTRO"});
    Frames(*ecs);
    EXPECT_TRUE(again.IsCompletedSuccessfully());
}

// An awaiter without id or action completes successfully at once. A caller that awaits it moves
// on, the log tells why, and no request reaches the world.
TEST_F(ComicsTriggersTest, AnAwaiterWithoutIdLogsAndEndsAtOnce) {
    Content::ComicsAwaiter::Factory factory(actions, world);
    auto awaiter = factory.Create("", nullptr);
    EXPECT_FALSE(awaiter->IsValid());
    auto play = awaiter->PlayComics({});
    EXPECT_TRUE(play.IsCompletedSuccessfully());
    EXPECT_TRUE(Logged(console, "Попытка показать неинициализированный ComicsAwaiter"));
    ecs->Commit();
    EXPECT_EQ(ecs->Filter().With<ComicsComponent>().Build().Count(), 0u);
}

// Giving up the wait is not the same as stopping the comic. The task turns cancelled right away,
// with no frame in between, while the request entity stays in the world.
TEST_F(ComicsTriggersTest, ACancelledOrDisposedWaitEndsCancelledAndTheComicGoesOn) {
    Content::ComicsAwaiter::Factory factory(actions, world);
    auto action = std::dynamic_pointer_cast<Content::ShowComicsAction>(Done(
        actions->CreateAsync(MakeData(MakeComics("CO_INTRO", "Comics/Intro", "", 3)), {})));
    for (const bool dispose : {false, true}) {
        SCOPED_TRACE(dispose ? "disposed" : "cancelled");
        auto awaiter = factory.Create("CO_INTRO", action);
        Kestrel::CancellationTokenSource cancel;
        auto play = awaiter->PlayComics(cancel.Token());
        if (dispose) {
            awaiter->Dispose();
        } else {
            cancel.Cancel();
        }
        EXPECT_TRUE(play.IsCanceled());
        // A late completion touches nothing of the abandoned wait.
        ecs->GetEvent<ComicsCompleteEvent>().NextFrame({"CO_INTRO"});
        Frames(*ecs);
        ecs->Commit();
    }
    // One request from each pass: neither the cancel nor the dispose took its request back, and
    // the late completions did not either.
    EXPECT_EQ(ecs->Filter().With<ComicsComponent>().Build().Count(), 2u) << "both comics still requested";
}

// A load error is not swallowed on the way: it comes out of the awaiter factory's task, so the
// caller learns that there is no awaiter to play.
TEST_F(ComicsTriggersTest, TheFactoryFailsAsTheActionBuildFails) {
    Content::ComicsAwaiter::Factory factory(actions, world);
    assets->broken = {"Comics/Broken"};
    EXPECT_ANY_THROW(Done(
        factory.CreateAsync("CO_BROKEN", *MakeData(MakeComics("CO_BROKEN", "Comics/Broken", "", 1)), {})));
}

// --- the tile's comic action ---

TEST_F(ComicsTriggersTest, ATileRequestBuildsOnceOverSeveralFramesAndStopsLoading) {
    Content::ComicActionLoadingSystem system(actions);
    // The world has to be set before the system wakes, as it has nothing to work on until then.
    system.SetWorld(ecs.get());
    system.OnAwake();
    // Holding the load keeps the build unfinished over several updates, the situation in which a
    // second build could start by mistake.
    assets->hold = true;
    const auto model = MakeComics("CO_BRIDGE", "Comics/Bridge", "", 1);  // the repository holds models
    const auto tile = ecs->CreateEntity();
    ecs->GetStash<Stages::IsLoadingFlag>().Set(tile, {});
    ecs->GetStash<Content::LoadShowComicsActionRequest>().Set(tile, {MakeData(model), {}});
    ecs->Commit();
    // The request component is still on the tile in each of these updates. If each one started a
    // build, three keys would have been asked for instead of one.
    for (int frame = 0; frame < 3; ++frame) {
        system.OnUpdate(0.02f);
        ecs->Commit();
    }
    EXPECT_EQ(assets->asked.size(), 1u) << "one build for the request";
    EXPECT_TRUE(ecs->GetStash<Stages::IsLoadingFlag>().Has(tile));
    // No update follows, so the action component and the cleared loading flag come from the build
    // finishing, not from the next tick; the commit makes them visible.
    assets->ReleaseAll();
    ecs->Commit();
    EXPECT_FALSE(ecs->GetStash<Stages::IsLoadingFlag>().Has(tile));
    ASSERT_TRUE(ecs->GetStash<Ecs::Actions::ActionComponent>().Has(tile));
    const auto& built = ecs->GetStash<Ecs::Actions::ActionComponent>().Get(tile);
    ASSERT_EQ(built.actions.size(), 1u);
    EXPECT_NE(std::dynamic_pointer_cast<Content::ShowComicsAction>(built.actions[0]), nullptr);
    EXPECT_TRUE(ecs->GetStash<Content::LoadShowComicsActionRequest>().Has(tile)) << "the request stays";
}

// A tile whose action cannot be built must still drop its loading flag, or the stage would go on
// waiting for it. It ends without an action, and the log names the comic.
TEST_F(ComicsTriggersTest, AFailedOrCancelledTileBuildIsLoggedAndTheStageStillLoads) {
    Content::ComicActionLoadingSystem system(actions);
    system.SetWorld(ecs.get());
    system.OnAwake();
    assets->broken = {"Comics/Broken"};
    Kestrel::CancellationTokenSource destroyed;
    destroyed.Cancel();
    const struct {
        const char* name;
        std::string content;
        Kestrel::CancellationToken token;
    } cases[] = {{"failed", "Comics/Broken", {}}, {"cancelled", "Comics/Bridge", destroyed.Token()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The id differs between the cases because the log keeps growing: a line from the failed
        // case cannot pass for one from the cancelled case.
        const std::string id = std::string("CO_TILE_") + c.name;
        const auto model = MakeComics(id, c.content, "", 1);
        const auto tile = ecs->CreateEntity();
        ecs->GetStash<Stages::IsLoadingFlag>().Set(tile, {});
        ecs->GetStash<Content::LoadShowComicsActionRequest>().Set(tile, {MakeData(model), c.token});
        ecs->Commit();
        system.OnUpdate(0.02f);
        ecs->Commit();
        EXPECT_FALSE(ecs->GetStash<Stages::IsLoadingFlag>().Has(tile));
        EXPECT_FALSE(ecs->GetStash<Ecs::Actions::ActionComponent>().Has(tile));
        EXPECT_TRUE(Logged(console, id));
    }
}

// --- the restore of a started comic ---

class StartedComicsStates final : public Stages::IStageStateRepository {
public:
    // Tests put the interrupted comic into this record and later check whether it is still there.
    std::shared_ptr<Stages::ExplorationStageState> state = std::make_shared<Stages::ExplorationStageState>("LOC_1");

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
    void Save(const std::string&) override {}
};

// Sets up three comics: one with music, one silent and one whose content fails to load. Tests then
// start the loading system as a newly opened stage would.
class ComicsRestoreTest : public ComicsTriggersTest {
protected:
    void SetUp() override {
        current->SetStage("LOC_1");
        models->AddModel(MakeComics("CO_INTRO", "Comics/Intro", "Music/Intro", 3));
        models->AddModel(MakeComics("CO_SILENT", "Comics/Silent", "", 2));
        models->AddModel(MakeComics("CO_BROKEN", "Comics/Broken", "", 1));
        assets->broken = {"Comics/Broken"};
    }

    void Start(const std::string& comicsId, const std::string& savedRef = "Saved/Elsewhere") {
        // The saved keys and the step count of 99 deliberately differ from the model's, so a test
        // can tell which source was used. The fade setting has no counterpart in the model and is
        // expected to come from the save.
        auto started = std::make_shared<Content::ComicsState>();
        started->comicsId = comicsId;
        started->comicsRef = savedRef;
        started->musicCueRef = "Saved/Music";
        started->totalSteps = 99;
        started->shouldFadeOut = false;
        states->state->startedComics = started;
        // Made anew on each call, so it works on the world held in ecs at that moment. Waking it
        // is what starts the load.
        system = std::make_unique<Content::ComicsLoadingSystem>(states, current, models, assets,
                                                                Kestrel::CancellationToken{});
        system->SetWorld(ecs.get());
        system->OnAwake();
        ecs->Commit();
    }
    void Update() {
        system->OnUpdate(0.02f);
        ecs->Commit();
    }
    void MakeReady() {
        // The flag sits on an entity of its own, as readiness is a fact about the whole world.
        ecs->GetStash<Ecs::WorldReadyFlag>().Set(ecs->CreateEntity(), {});
        ecs->Commit();
    }
    // Loading entities still to stay (a failed one is marked for removal).
    std::size_t Count(bool loading) {
        // True counts entities still loading, leaving out those marked for removal; false counts
        // finished requests.
        return loading ? ecs->Filter()
                             .With<Stages::IsLoadingFlag>()
                             .Without<Ecs::Common::OneFrame::DestroyEntityFlag>()
                             .Build()
                             .Count()
                       : ecs->Filter().With<ComicsComponent>().Build().Count();
    }

    std::shared_ptr<StartedComicsStates> states = std::make_shared<StartedComicsStates>();
    std::shared_ptr<Stages::CurrentStageProvider> current = std::make_shared<Stages::CurrentStageProvider>();
    std::shared_ptr<App::ModelsRepository> models = std::make_shared<App::ModelsRepository>();
    std::unique_ptr<Content::ComicsLoadingSystem> system;
};

// A replay takes its keys and its step count from the model, so changed content is picked up, and
// keeps the saved fade choice. The request appears only after both the loads have ended and the
// world is ready.
TEST_F(ComicsRestoreTest, AStartedComicReplaysWithItsModelsKeysOnceTheWorldIsReady) {
    struct Case {
        const char* id;
        bool hasCue;
    };
    for (const Case c : {Case{"CO_INTRO", true}, Case{"CO_SILENT", false}}) {
        SCOPED_TRACE(c.id);
        assets->asked.clear();
        // A fresh world for each case, because the ready flag and the request of the case before
        // would otherwise count here too.
        ecs->Dispose();
        ecs = MakeWorld();
        Start(c.id);
        EXPECT_EQ(Count(true), 0u) << "the loads end at once here, so the entity stops loading";
        for (const auto& key : assets->asked) {
            EXPECT_FALSE(key.starts_with("Saved/")) << "a saved key was loaded: " << key;
        }
        // The content is loaded at this point but the ready flag is not set, so this update must
        // not create a request.
        Update();
        EXPECT_EQ(Count(false), 0u) << "waits for the world";
        MakeReady();
        Update();
        auto comics = &ecs->Filter().With<ComicsComponent>().Build();
        ASSERT_EQ(comics->Count(), 1u);
        const ComicsComponent& request = ecs->GetStash<ComicsComponent>().Get(*comics->begin());
        EXPECT_EQ(request.comicsId, c.id);
        EXPECT_EQ(request.shouldFadeOut, false) << "as saved";
        EXPECT_NE(request.comicsData.totalSteps, 99) << "the model's steps";
        EXPECT_NE(request.comicsData.comicsContentPrefab, nullptr);
        EXPECT_EQ(request.comicsData.musicCue != nullptr, c.hasCue);
        // The loading component has to be gone once the request exists, or the same comic could be
        // requested again on a later update.
        EXPECT_FALSE(ecs->GetStash<Content::LoadComicsComponent>().Has(*comics->begin()));
    }
}

// CO_INTRO has music, so two loads run one after the other and each must be released. The entity
// keeps its loading flag until the second has ended, which holds the stage back.
TEST_F(ComicsRestoreTest, TheStageLoadsUntilTheRestoredContentHasLoaded) {
    assets->hold = true;
    Start("CO_INTRO");
    EXPECT_EQ(Count(true), 1u);
    assets->ReleaseAll();  // the content; the music load starts now
    assets->ReleaseAll();
    ecs->Commit();
    EXPECT_EQ(Count(true), 0u);
}

// Neither an id without a model nor a failed load may block the stage or show a comic. The saved
// record is kept, so the comic is not lost and can be tried again when the stage is next opened.
TEST_F(ComicsRestoreTest, AnUnknownIdOrContentThatFailsShowsNothingAndKeepsTheStartedComic) {
    for (const std::string id : {"CO_UNKNOWN", "CO_BROKEN"}) {
        SCOPED_TRACE(id);
        ecs->Dispose();
        ecs = MakeWorld();
        Start(id);
        MakeReady();
        Update();
        Frames(*ecs);
        EXPECT_EQ(Count(false), 0u);
        EXPECT_EQ(Count(true), 0u);
        EXPECT_TRUE(Logged(console, id));
        EXPECT_NE(states->state->startedComics, nullptr);
    }
}

// Builds the system directly instead of calling Start, so the record has no started comic. Even in
// a ready world this asks for no asset and makes no request.
TEST_F(ComicsRestoreTest, NoStartedComicLoadsNothing) {
    system = std::make_unique<Content::ComicsLoadingSystem>(states, current, models, assets, Kestrel::CancellationToken{});
    system->SetWorld(ecs.get());
    system->OnAwake();
    MakeReady();
    Update();
    EXPECT_TRUE(assets->asked.empty());
    EXPECT_EQ(Count(false), 0u);
}

}  // namespace
}  // namespace Cobbleton::Testing
