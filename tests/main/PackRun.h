/*
 * Hosts one complete run of the game inside a test and offers the actions and questions the pack
 * tests share. The constructor builds the engine, web, content and scene services, registers the
 * component types and connects localization, but loads no scene. Boot then loads the first scene
 * and steps frames until its world is ready. The helpers that go through the boot container need
 * that to have happened. Input is queued as platform events and takes effect as frames run, while
 * the tile and floor queries read the live scene objects directly.
 */
#pragma once

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "analytics/logging/LoggingComponents.h"
#include "app/demo/InputDemo.h"
#include "app/errors/ErrorComponents.h"
#include "app/startup/BootInstallers.h"
#include "audio/AudioCueSource.h"
#include "core/lifecycle/LifecycleComponents.h"
#include "core/storage/DataStorageMonoInstaller.h"
#include "main/PackBoot.h"
#include "main/Player.h"
#include "platform/addressables/ContentSystem.h"
#include "platform/di/Container.h"
#include "platform/engine/LogCapture.h"
#include "platform/engine/PlatformEvents.h"
#include "platform/engine/content/ContentStringTableProvider.h"
#include "platform/engine/content/EngineSceneLoader.h"
#include "platform/engine/injection/Context.h"
#include "platform/engine/injection/SceneContextRunner.h"
#include "platform/engine/localization/LocalizationSettings.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/scenes/SceneManager.h"
#include "platform/engine/services/PlatformServices.h"
#include "platform/engine/ui/Selectable.h"
#include "platform/nav/engine/PathFinderComponent.h"
#include "platform/tween/TweenManager.h"
#include "platform/web/FakeWebTransport.h"
#include "stages/tiles/BuildingZoneContainer.h"
#include "stages/tiles/TileView.h"
#include "support/EngineHarness.h"
#include "ui/UIInstallers.h"
#include "world/ICobbleWorld.h"

namespace Cobbleton::Testing {

namespace Engine = Kestrel::Engine;

// Presses the object's button as a tap on it would: its click listeners run.
inline void Click(Engine::GameObject* object) {
    // A fatal assertion leaves only this function. The test is marked as failed, but the caller
    // carries on with its next line.
    ASSERT_NE(object, nullptr);
    auto* button = object->GetComponent<Engine::Button>();
    ASSERT_NE(button, nullptr) << object->Name();
    button->OnClick().Invoke();
}

// The object at the path below the component's object; null without one.
inline Engine::GameObject* Child(Engine::Component& root, const char* path) {
    Engine::Transform* found = root.GetTransform().Find(path);
    return found != nullptr ? &found->GetGameObject() : nullptr;
}

// One run of the bundled pack (or a copy of it) over a data folder, as the player runs it.
struct PackRun {
    // Members are built in the order they are declared below, not in the order of this list. Web
    // and content use the engine's frame loop, and content takes a raw pointer to web, so the
    // engine must come first and web before content.
    PackRun(const std::filesystem::path& content, const std::filesystem::path& data)
        : engine{Engine::RuntimeOptions{content, data}},
          web(std::make_shared<Engine::WebRequestService>(engine.frames.loop,
                                                          std::make_shared<Engine::FakeWebTransport>())),
          contentSystem(std::make_shared<Kestrel::Content::ContentSystem>(
              engine.frames.loop, Kestrel::Content::ContentSettings{content, {}, data / "content", 0}, web.get(),
              std::make_shared<Engine::EngineSceneLoader>(engine.runtime))),
          services{&engine.runtime, web, contentSystem},
          scope{services},
          runner{engine.runtime},
          tweens{engine.frames.loop} {
        // The component types are registered before any scene is loaded, since the scenes of the
        // pack are built from them.
        App::RegisterStartupComponents();
        Kestrel::RegisterStorageComponents();
        Engine::RegisterContextComponents();
        Kestrel::RegisterLifecycleComponents();
        Kestrel::RegisterLoggingComponents();
        Engine::RegisterPlatformServicesComponents();
        Kestrel::Ui::RegisterUiComponents();
        App::RegisterErrorComponents();
        App::Demo::RegisterInputDemoComponents();
        Player::RegisterComponents();
        Player::SetBootEditorData(engine.runtime, content);
        Engine::RegisterEngineAssetProviders(contentSystem->Providers());
        engine.runtime.GetLocalization().SetTableProvider(
            std::make_shared<Engine::ContentStringTableProvider>(contentSystem));
        // A scene context that throws while it is being set up becomes a test failure with the
        // scene's name. Otherwise the test would only see a stage that never gets ready.
        contextFailed = runner.ContextFailed().Add([](Engine::Scene scene, std::exception_ptr error) {
            ADD_FAILURE() << "the context of " << scene.Name() << " failed: " << Engine::DescribeException(error);
        });
    }
    // The body runs before the members are destroyed, so the engine and the runner are still there
    // while the world is disposed of.
    ~PackRun() { DisposeTheBootWorld(engine, runner); }

    // Boots into the first stage and lets the player's unit arrive on its spawn point.
    ::testing::AssertionResult Boot() {
        // The load is followed by one frame, and then the world is polled for up to 600 more. The
        // 30 frames at the end are a fixed settling time.
        engine.runtime.GetSceneManager().LoadScene(0);
        engine.RunFrame();
        if (!RunUntilTheFirstStageIsReady(engine, runner)) {
            return ::testing::AssertionFailure() << "no first stage";
        }
        engine.RunFrames(30);
        return ::testing::AssertionSuccess();
    }

    // Runs frames until `done` holds (checked after each); false when it does not within `frames`.
    bool RunUntil(const std::function<bool()>& done, int frames = 600) {
        for (int frame = 0; frame < frames; ++frame) {
            engine.RunFrame();
            if (done()) {
                return true;
            }
        }
        return false;
    }

    // Looked up on each call through the scene at index 0, so a scene must already be loaded.
    std::shared_ptr<Kestrel::Di::Container> BootContainer() {
        return runner.ContainerOf(engine.runtime.GetSceneManager().GetSceneAt(0));
    }
    // Can be null while the player's unit does not exist, so code that runs early in a stage
    // checks the result first.
    Engine::Transform* PlayerTransform() { return BootContainer()->Resolve<Ecs::ICobbleWorld>()->GetPlayerTransform().Get(); }

    // Holds the stick west until the player stands on the neighbour tile (west of x = -4), then lets go.
    ::testing::AssertionResult WalkOntoTheNeighbour() {
        // The stick is sent once and stays pushed until another event replaces it, so the loop
        // only has to run frames.
        engine.events.Enqueue(Engine::StickEvent{"left", -1, 0});
        for (int frame = 0; frame < 600; ++frame) {
            engine.RunFrame();
            // The limit is one unit past the tile's edge at -4, so the unit is clearly on the
            // neighbour and not on the border: -4.5 does not count yet, -5.1 does.
            if (auto* player = PlayerTransform(); player != nullptr && player->Position().x < -5) {
                engine.events.Enqueue(Engine::StickEvent{"left", 0, 0});
                engine.RunFrame();
                return ::testing::AssertionSuccess();
            }
        }
        return ::testing::AssertionFailure() << "the player never left the start tile";
    }

    // Both events are queued in the order focus, then pause, and one frame delivers them together.
    void LoseFocus() {
        engine.events.Enqueue(Engine::FocusEvent{false});
        engine.events.Enqueue(Engine::PauseEvent{true});
        engine.RunFrame();
    }

    // Throws for an unknown id instead of returning null. The tile queries below rely on this, so
    // a mistyped id stops the test with a message naming it.
    Stages::TileView& Tile(const std::string& id) {
        std::vector<Stages::TileView*> tiles;
        Engine::GameObject::FindObjectsOfType(tiles, true);
        const auto found = std::find_if(tiles.begin(), tiles.end(),
                                        [&](const Stages::TileView* tile) { return tile->Id() == id; });
        if (found == tiles.end()) {
            throw std::runtime_error("no tile " + id);
        }
        return **found;
    }
    // How often the tile's opening sound played: once per animated opening.
    int OpeningsPlayed(const std::string& id) {
        return Tile(id).GetGameObject().GetComponent<Audio::AudioCueSourceComponent>()->played;
    }
    bool GroundShown(const std::string& id) { return Tile(id).skin->ActiveInHierarchy(); }
    bool PriceZoneShown(const std::string& id) {
        const auto& zones = Tile(id).buildingZoneRoot->zones;
        // Only the first zone is looked at, and a tile without zones counts as showing no price.
        return !zones.empty() && zones.front()->ActiveSelf();
    }
    // Whether the walkable floor reaches the point.
    bool Walkable(Engine::Vector3 point) {
        auto* finder = Engine::GameObject::FindObjectOfType<Kestrel::Nav::PathFinderComponent>();
        const auto nearest = finder != nullptr ? finder->GetNearest(point) : std::nullopt;
        // The nearest floor point must lie less than 0.5 away: 0.3 passes, exactly 0.5 does not.
        // Without a path finder or a nearest point the answer is false.
        return nearest && Engine::Vector3::Distance(*nearest, point) < 0.5f;
    }

    // Declared first, so it is built before the engine and destroyed after it, and covers what is
    // logged at both ends of the run.
    Engine::Testing::LogCapture console;
    Kestrel::Testing::EngineHarness engine;
    std::shared_ptr<Engine::WebRequestService> web;
    std::shared_ptr<Kestrel::Content::ContentSystem> contentSystem;
    Engine::PlatformServices services;
    Engine::PlatformServices::Scope scope;
    Engine::SceneContextRunner runner;
    Kestrel::Tween::TweenManager tweens;
    // Declared last and so released first, before the runner whose event it is subscribed to.
    Kestrel::EventSubscription contextFailed;
};

}  // namespace Cobbleton::Testing
