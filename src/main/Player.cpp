#include "main/Player.h"

#include <cstdlib>

#include <fmt/format.h>

#include "app/ContentBoot.h"
#include "platform/engine/Debug.h"
#include "platform/engine/app/Application.h"
#include "platform/engine/content/EngineSceneLoader.h"
#include "platform/engine/math/Random.h"
#include "platform/engine/scenes/SceneManager.h"

#ifndef COBBLETON_VERSION
#define COBBLETON_VERSION "0.0.0"
#endif

namespace Cobbleton::Player {

using namespace Kestrel::Engine;

std::filesystem::path DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
        return std::filesystem::path(xdg) / "cobbleton";
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return std::filesystem::path(home) / ".local" / "share" / "cobbleton";
    }
    return std::filesystem::current_path() / ".cobbleton";
}

Player::Player(PlayerOptions options) : options_(std::move(options)) {
    if (options_.fixedStep) {
        manualClock_ = std::make_shared<ManualClock>();
        loop_ = std::make_unique<FrameLoop>(manualClock_);
        driver_ = std::make_unique<FrameDriver>(*loop_, manualClock_, options_.deltaTime);
    } else {
        loop_ = std::make_unique<FrameLoop>(std::make_shared<SystemClock>());
        driver_ = std::make_unique<FrameDriver>(*loop_, FrameDriver::DefaultTargetFrameRate);
    }
    events_ = std::make_unique<PlatformEvents>(*loop_);
    events_->OnEvent().Add([this](const PlatformEvent& event) { OnPlatformEvent(event); });
    if (options_.script) {
        script_ = InputScript::Load(*options_.script);
    }
    std::filesystem::create_directories(options_.dataDir);
    Random::InitState(static_cast<std::int32_t>(options_.seed));
    runtime_ = std::make_unique<Runtime>(
        *loop_, RuntimeOptions{options_.contentDir, options_.dataDir, COBBLETON_VERSION}, events_.get());
    runtime_->GetApplication().TargetFrameRateChanged().Add(
        [this](int framesPerSecond) { driver_->SetTargetFrameRate(framesPerSecond); });
    auto& scenes = runtime_->GetSceneManager();
    boot_ = scenes.SceneCountInBuildSettings() > 0 ? scenes.LoadScene(0) : scenes.LoadScene("Boot");
    // The pack is read where it lies; bundles fetched from a content server would be cached here.
    content_ = std::make_shared<Kestrel::Content::ContentSystem>(
        *loop_, Kestrel::Content::ContentSettings{options_.contentDir, {}, options_.dataDir / "content", 0},
        nullptr, std::make_shared<EngineSceneLoader>(*runtime_));
}

Player::~Player() = default;

void Player::OnPlatformEvent(const PlatformEvent& event) {
    std::visit(
        [this](const auto& e) {
            using T = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<T, QuitEvent>) {
                quitRequested_ = true;
            } else if constexpr (std::is_same_v<T, FocusEvent>) {
                Debug::Log(e.hasFocus ? "focus gained" : "focus lost");
            } else if constexpr (std::is_same_v<T, PauseEvent>) {
                Debug::Log(e.paused ? "paused" : "resumed");
            }
        },
        event);
}

bool Player::LimitReached() const {
    const auto& time = loop_->Time();
    if (options_.frames && time.FrameCount() >= *options_.frames) {
        return true;
    }
    return options_.seconds && time.RealtimeSinceStartup() >= *options_.seconds;
}

int Player::Run(const std::atomic<bool>& stopRequested) {
    Debug::Log(fmt::format("cobbleton: content \"{}\", data \"{}\", seed {}", options_.contentDir.string(),
                           options_.dataDir.string(), options_.seed));
    auto& application = runtime_->GetApplication();
    auto content = App::BootContentAsync(content_, *runtime_, {});
    bool contentReported = false;
    while (!quitRequested_ && !application.IsQuitRequested() && !LimitReached()) {
        if (stopRequested.load()) {
            // Lose focus first, so that what the game saves on focus loss is saved, then quit.
            events_->Enqueue(FocusEvent{false});
            driver_->RunFrame();
            break;
        }
        if (script_) {
            script_->QueueDue(loop_->Time().RealtimeSinceStartup(), *events_);
        }
        driver_->RunFrame();
        if (!contentReported && content.IsCompleted()) {
            contentReported = true;
            if (content.IsCompletedSuccessfully()) {
                Debug::Log("cobbleton: content ready");
            } else {
                Debug::LogException(content.Exception());
            }
        }
        if (boot_ && boot_->IsDone()) {
            if (boot_->Failed()) {
                // Logged by the scene manager already.
                return 1;
            }
            Debug::Log(fmt::format("cobbleton: scene \"{}\" loaded", boot_->GetScene().Name()));
            boot_.reset();
        }
    }
    application.NotifyQuitting();
    Debug::Log(fmt::format("cobbleton: stopped after {} frames", loop_->Time().FrameCount()));
    return application.IsQuitRequested() ? application.ExitCode() : 0;
}

}  // namespace Cobbleton::Player
