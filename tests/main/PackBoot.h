#pragma once

#include <memory>
#include <string>

#include "app/converters/SaveStateConverters.h"
#include "platform/di/Container.h"
#include "platform/engine/TempFolder.h"
#include "platform/engine/injection/SceneContextRunner.h"
#include "platform/engine/scenes/SceneManager.h"
#include "support/EngineHarness.h"
#include "world/ICobbleWorld.h"

namespace Cobbleton::Testing {

// The comics of the first stage an earlier run has seen: none of them pauses a test's walk.
inline constexpr const char* SeenComics = R"("shownComicsId": ["CO_INTRO", "CO_BRIDGE"])";

// A data folder of an earlier run: the terms accepted under the pack's data version and the first
// stage's comics seen, so the boot opens no window of its own. The save's record families are read
// as the player reads them.
inline void WriteAnEarlierRun(const Kestrel::Engine::Testing::TempFolder& data) {
    App::AttachSaveStateConverters();
    data.Write("Storage/game-state.json", R"({"privacyPolicy": {"isEulaAccepted": true}})");
    data.Write("Storage/data-version.json", R"({"dataVersion": "1"})");
    data.Write("Storage/stages/LOC_1.json",
               std::string(R"({"state": {"type": "exploration", "id": "LOC_1", )") + SeenComics + "}}");
}

// Runs frames until the boot's first stage is ready; false when it is not within the frames.
inline bool RunUntilTheFirstStageIsReady(Kestrel::Testing::EngineHarness& engine,
                                         Kestrel::Engine::SceneContextRunner& runner, int frames = 600) {
    auto& scenes = engine.runtime.GetSceneManager();
    for (int frame = 0; frame < frames; ++frame) {
        if (scenes.SceneCount() > 0) {
            if (auto container = runner.ContainerOf(scenes.GetSceneAt(0))) {
                auto world = container->TryResolve<Ecs::ICobbleWorld>();
                if (world && world->IsWorldReady()) {
                    return true;
                }
            }
        }
        engine.RunFrame();
    }
    return false;
}

// The boot's world goes as a reload takes it down, so that no system of it outlives the test's
// engine (the world is the process's default one while it lives).
inline void DisposeTheBootWorld(Kestrel::Testing::EngineHarness& engine,
                                Kestrel::Engine::SceneContextRunner& runner) {
    auto& scenes = engine.runtime.GetSceneManager();
    if (scenes.SceneCount() == 0) {
        return;
    }
    if (auto container = runner.ContainerOf(scenes.GetSceneAt(0))) {
        if (auto world = container->TryResolve<Ecs::ICobbleWorld>()) {
            world->Dispose();
        }
    }
}

}  // namespace Cobbleton::Testing
