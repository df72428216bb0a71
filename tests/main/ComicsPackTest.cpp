/*
 * Plays an intro comic from the real pack and checks that the world stays unready until it is
 * closed, then boots again over the same folder to see that it does not come back. The comics
 * controller's shown and dismissed events are gathered as strings in one list, so their order and
 * count are compared together. The two runs share nothing but the saved files in the fixture's
 * folder.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/comics/ComicsSceneController.h"
#include "main/PackBoot.h"
#include "main/PackRun.h"
#include "platform/engine/TempFolder.h"
#include "world/ICobbleWorld.h"

namespace Cobbleton {
namespace {

namespace Engine = Kestrel::Engine;

// The first stage's intro comic over a data folder whose terms are accepted but whose stage was
// never played: the world waits for the comic, which the screen-wide next button steps through.
struct ComicsPackTest : ::testing::Test {
    ComicsPackTest() {
        App::AttachSaveStateConverters();
        data.Write("Storage/game-state.json", R"({"privacyPolicy": {"isEulaAccepted": true}})");
        data.Write("Storage/data-version.json", R"({"dataVersion": "1"})");
    }

    // Began and Ended go out in separate frames with the same touch id, 5, so the engine sees a
    // press and then a release.
    static void Tap(Testing::PackRun& run) {
        for (const auto phase : {Engine::TouchPhase::Began, Engine::TouchPhase::Ended}) {
            run.engine.events.Enqueue(Engine::TouchEvent{5, phase, 960, 540});
            run.engine.RunFrame();
        }
    }
    // Can be asked at any frame: a container or world that is not there yet counts as not ready.
    static bool WorldReady(Testing::PackRun& run) {
        auto container = run.BootContainer();
        auto world = container ? container->TryResolve<Ecs::ICobbleWorld>() : nullptr;
        return world && world->IsWorldReady();
    }
    // A file that cannot be opened gives an empty string, which json::parse then rejects by
    // throwing.
    std::string SavedStage() const {
        std::ifstream file(data.Path() / "Storage/stages/LOC_1.json");
        return std::string(std::istreambuf_iterator<char>(file), {});
    }

    Engine::Testing::TempFolder data;
};

TEST_F(ComicsPackTest, TheIntroHoldsTheWorldUntilItsThreeStepsAreTappedThroughAndShowsOnce) {
    {
        // The inner scope destroys this run before the second one boots over the same folder.
        Testing::PackRun run(COBBLETON_ASSETS_DIR, data.Path());
        run.engine.runtime.GetSceneManager().LoadScene(0);
        std::vector<std::string> events;
        // The handlers capture events by reference, so the list is declared before the
        // subscriptions and outlives them.
        Kestrel::EventSubscription shown, dismissed;
        bool subscribed = false;
        for (int frame = 0; frame < 900 && events.empty(); ++frame) {
            run.engine.RunFrame();
            auto container = run.BootContainer();
            auto comics = container ? container->TryResolve<Content::ComicsSceneController>() : nullptr;
            if (comics && !subscribed) {
                // The controller resolves again on later frames, and without this flag the
                // handlers would be added again and the events recorded twice.
                subscribed = true;
                shown = comics->OnShown().Add([&](const std::string& id) { events.push_back("shown " + id); });
                dismissed = comics->OnDismissed().Add([&](const std::string& id, bool skipped) {
                    events.push_back((skipped ? "skipped " : "closed ") + id);
                });
            }
        }
        ASSERT_EQ(events, std::vector<std::string>{"shown CO_INTRO"});
        run.engine.RunFrames(30);
        EXPECT_FALSE(WorldReady(run));
        // Readiness is checked before each tap, so a world released after one or two steps fails
        // here with the step's number.
        for (int step = 0; step < 3; ++step) {
            EXPECT_FALSE(WorldReady(run)) << "step " << step;
            Tap(run);
            run.engine.RunFrames(20);
        }
        EXPECT_EQ(events, (std::vector<std::string>{"shown CO_INTRO", "closed CO_INTRO"}));
        run.engine.RunFrames(120);
        EXPECT_TRUE(WorldReady(run));
        run.LoseFocus();
        const auto state = nlohmann::json::parse(SavedStage())["state"];
        EXPECT_EQ(state["shownComicsId"], nlohmann::json::array({"CO_INTRO"}));
        // A missing key and a null one both pass. The contains test comes first because reading an
        // absent key through a const json object is not allowed.
        EXPECT_TRUE(!state.contains("startedComics") || state["startedComics"].is_null()) << state.dump();
    }
    // Seen once, the next boot is ready without it.
    Testing::PackRun again(COBBLETON_ASSETS_DIR, data.Path());
    ASSERT_TRUE(again.Boot());
    EXPECT_TRUE(WorldReady(again));
}

}  // namespace
}  // namespace Cobbleton
