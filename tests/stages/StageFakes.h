/*
 * Provides the doubles that stage tests put in place of the loading screen, analytics, scene
 * loading, comics, quests and music. Those that record append plain text lines to one Journal,
 * which lets a test compare the order of calls made on different doubles. Each keeps a raw pointer
 * to that journal, so it must outlive them. The scene loader and the comics also control time: the
 * first needs engine frames to finish, the second waits for the test to complete it.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "support/QuietAnalyticEventsSender.h"
#include "support/RecordingServices.h"
#include "app/ISceneLoader.h"
#include "audio/IAmbienceController.h"
#include "audio/IMusicPlayer.h"
#include "content/comics/ComicsAwaiter.h"
#include "content/comics/ShowComicsActionData.h"
#include "platform/async/CompletionSource.h"
#include "platform/async/FrameWaits.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/scenes/SceneManager.h"
#include "quests/IQuestService.h"
#include "ui/loading/ILoadingUIController.h"

namespace Cobbleton::Testing {

// What the doubles were told, in order, shared by all of them in one test.
using Journal = std::vector<std::string>;

// One object plays the controller, its segments and the progress of each segment, so a test has a
// single place to look.
class FakeLoadingUI final : public Ui::ILoadingUIController, public Ui::ILoadingSegments {
public:
    explicit FakeLoadingUI(Journal& journal) : journal(&journal) {}

    // `held` counts screens shown and not yet disposed: two shows and one Dispose leave 1. Letting
    // the guard go without calling Dispose keeps the count up, so a forgotten release shows in a
    // test. The guard points back here and must not be disposed after this object is gone.
    std::shared_ptr<Kestrel::IDisposable> ShowLoadingScreen() override {
        ++held;
        auto self = this;
        return std::make_shared<Guard>([self] { --self->held; });
    }
    void UpdateText(const std::string& text) override { journal->push_back("text " + text); }
    std::shared_ptr<Ui::ILoadingSegments> GetLoadingSegments() override {
        // The shared pointer is built on an empty owner, so it points here but owns nothing.
        // Dropping it never deletes this object, and holding it does not keep this object alive.
        return std::shared_ptr<Ui::ILoadingSegments>(std::shared_ptr<Ui::ILoadingSegments>(), this);
    }
    std::shared_ptr<Ui::ILoadingProgress> GetSegment(int index) override {
        lastSegment = index;
        return std::shared_ptr<Ui::ILoadingProgress>(std::shared_ptr<Ui::ILoadingProgress>(), this);
    }
    void SetProgress(float) override {}
    Kestrel::Task<> AnimateProgress(float) override { co_return; }
    void ShowLoadingBar() override {}
    void HideLoadingBar() override {}
    Kestrel::Task<> AnimateFakeProgress() override { co_return; }
    void Report(Kestrel::Content::AsyncOperationHandle<void>, Kestrel::CancellationToken) override {}

    int held = 0;
    // Stays -1 until a segment is asked for; later requests overwrite it.
    int lastSegment = -1;

private:
    class Guard final : public Kestrel::IDisposable {
    public:
        explicit Guard(std::function<void()> release) : release(std::move(release)) {}
        void Dispose() override {
            if (release) {
                // The callback is emptied before it runs, so a second Dispose does nothing and
                // `held` cannot drop twice for one screen.
                std::exchange(release, nullptr)();
            }
        }

    private:
        std::function<void()> release;
    };
    Journal* journal;
};

class RecordingAnalytics final : public QuietAnalyticEventsSender {
public:
    explicit RecordingAnalytics(Journal& journal) : journal(&journal) {}
    void SendLocationLoading(std::string id, std::string step) override {
        journal->push_back("loading " + id + " " + step);
    }
    void SendLocationOpen(std::string id) override { journal->push_back("open " + id); }
    void SendMovingToLocation(std::string id, float seconds) override {
        // The fraction is cut off, so 2.9 seconds is recorded as 2 and the line does not depend on
        // float formatting.
        journal->push_back("moving " + id + " " + std::to_string(static_cast<int>(seconds)));
    }

private:
    Journal* journal;
};

// Loads a stage "scene" as an empty engine scene with one root object, which `populate` fills
// (a stage view and its model), taking one frame as a real load would.
class FakeSceneLoader final : public App::ISceneLoader {
public:
    using Populate = std::function<void(Kestrel::Engine::GameObject& root, const std::string& key)>;
    FakeSceneLoader(Kestrel::Engine::SceneManager& scenes, Journal& journal, Populate populate)
        : scenes(&scenes), journal(&journal), populate(std::move(populate)) {}

    Kestrel::Task<Kestrel::Content::SceneInstance> LoadSceneAsync(
        const Kestrel::Engine::AssetReference& reference, std::shared_ptr<Ui::ILoadingProgress>,
        Kestrel::CancellationToken token) override {
        // Written before the wait, so a load that ends early during that frame is still in the
        // journal.
        journal->push_back("load scene " + reference.key);
        // Copied before the first suspension, because `reference` belongs to the caller and may be
        // gone when the coroutine resumes.
        const std::string key = reference.key;
        co_await Kestrel::NextFrame(token);
        auto scene = std::make_shared<Kestrel::Engine::Scene>(scenes->CreateScene(key));
        auto& root = Kestrel::Engine::GameObject::Create(key, *scene);
        // Runs before the task returns its scene, so the caller finds the root already filled. An
        // exception thrown by `populate` fails the load.
        populate(root, key);
        co_return Kestrel::Content::SceneInstance{scene, key};
    }
    Kestrel::Task<> UnloadSceneAsync(Kestrel::Content::SceneInstance scene,
                                     std::shared_ptr<Ui::ILoadingProgress>,
                                     Kestrel::CancellationToken token) override {
        journal->push_back("unload scene " + scene.name);
        co_await Kestrel::NextFrame(token);
        // The handle is untyped and the cast is unchecked. It holds because LoadSceneAsync puts an
        // engine Scene into each instance it returns; an instance made elsewhere must do the same.
        auto handle = std::static_pointer_cast<Kestrel::Engine::Scene>(scene.scene);
        // The engine's own unload is not awaited. One more frame passes instead before this task
        // ends, so an unload takes two frames where a load takes one.
        auto unload = scenes->UnloadSceneAsync(*handle);
        (void)unload;
        co_await Kestrel::NextFrame(token);
    }

private:
    Kestrel::Engine::SceneManager* scenes;
    Journal* journal;
    Populate populate;
};

// A comics that ends (or fails) when the test says.
class FakeComics final : public Content::ComicsAwaiter, public Content::ComicsAwaiter::IFactory {
public:
    explicit FakeComics(Journal& journal) : journal(&journal) {}

    std::shared_ptr<Content::ComicsAwaiter> Create(const std::string& comicsId,
                                                   std::shared_ptr<Content::ShowComicsAction>) override {
        journal->push_back("create comics " + comicsId);
        // Each call hands out this same object without ownership, so the double must outlive
        // whoever plays the comics.
        return std::shared_ptr<Content::ComicsAwaiter>(std::shared_ptr<Content::ComicsAwaiter>(), this);
    }

    Kestrel::Task<std::shared_ptr<Content::ComicsAwaiter>> CreateAsync(const std::string& comicsId,
                                                                       const Content::ShowComicsActionData&,
                                                                       Kestrel::CancellationToken) override {
        journal->push_back("create comics " + comicsId);
        // Already complete when returned, so awaiting it costs no frame. The journal line equals
        // the one from Create, so a count covers both ways of creating comics.
        return Kestrel::Task<std::shared_ptr<Content::ComicsAwaiter>>::FromResult(
            std::shared_ptr<Content::ComicsAwaiter>(std::shared_ptr<Content::ComicsAwaiter>(), this));
    }
    Kestrel::Task<> PlayComics(Kestrel::CancellationToken token) override {
        journal->push_back("play comics");
        auto ended = playing.Task();
        // Ends when the test completes `playing` or when the token is cancelled. A failure or
        // cancellation leaves by exception, so "comics over" is recorded only after a normal end.
        co_await ended.WithCancellation(token);
        journal->push_back("comics over");
    }

    // Public so that the test decides the outcome: a result, an exception, or nothing while it
    // checks the state during play.
    Kestrel::CompletionSource<> playing;

private:
    Journal* journal;
};

// Notes only the stage id; the initial state passed in is ignored.
class RecordingQuests final : public QuietQuestService {
public:
    explicit RecordingQuests(Journal& journal) : journal(&journal) {}
    void Initialize(const std::shared_ptr<Quest::QuestLocationInitialState>&,
                    const std::string& id) override {
        journal->push_back("quests " + id);
    }
    void Dispose() override { journal->push_back("quests disposed"); }

private:
    Journal* journal;
};

// Serves as music player and ambience controller at once, so both write to the same journal.
// Loading, unloading, enabling and disabling leave a line; muting, cues and zones are accepted
// silently.
class RecordingMusic final : public Audio::IMusicPlayer, public Audio::IAmbienceController {
public:
    explicit RecordingMusic(Journal& journal) : journal(&journal) {}
    Kestrel::Task<> LoadAndPlay(const Kestrel::Engine::AssetReference& reference,
                                std::shared_ptr<Audio::CrossfadeTransition>, Kestrel::CancellationToken) override {
        journal->push_back("music " + reference.key);
        // Complete at once, so starting music never delays a stage by a frame.
        return Kestrel::Task<>::CompletedTask();
    }
    void Unload() override { journal->push_back("music unloaded"); }
    void Mute() override {}
    void Resume() override {}
    void Play(std::shared_ptr<Audio::MusicCue>, std::shared_ptr<Audio::CrossfadeTransition>) override {}
    void Pop(std::shared_ptr<Audio::MusicCue>, std::shared_ptr<Audio::CrossfadeTransition>,
             Kestrel::CancellationToken) override {}
    void MuteZones() override {}
    void ResumeZones() override {}
    void RegisterZone(Audio::IAmbienceZone&) override {}
    void UnregisterZone(Audio::IAmbienceZone&) override {}
    void ClearZones() override {}
    void Enable() override { journal->push_back("ambience on"); }
    void Disable() override { journal->push_back("ambience off"); }

private:
    Journal* journal;
};

}  // namespace Cobbleton::Testing
