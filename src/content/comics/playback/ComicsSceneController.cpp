/*
 * Owns the additively loaded comics scene and presents one comic at a time in it. LoadScene starts
 * the load, and its completion injects the scene and puts the rig away; TryPlayComics then places
 * content below the rig and hands out the task of its presentation, and EndContent takes it down
 * again. They share `loadOperation`, `scene`, the cached `rig`, `current` for the content on
 * screen and `lastTask` for the latest presentation. Music and ambience change when content starts
 * and are put back when it ends.
 */
#include "content/comics/ComicsSceneController.h"

#include <utility>
#include <vector>

#include "analytics/sender/IAnalyticEventsSender.h"
#include "audio/IAmbienceController.h"
#include "audio/IMusicPlayer.h"
#include "content/comics/playback/ComicsBehaviours.h"
#include "content/comics/playback/ComicsSceneServices.h"
#include "platform/base/Exceptions.h"
#include "platform/comics/Panel.h"
#include "platform/di/Instantiator.h"
#include "platform/engine/Debug.h"
#include "platform/engine/objects/EngineObjectModel.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/TagsAndLayers.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/scenes/AsyncOperation.h"
#include "platform/engine/scenes/SceneManager.h"

namespace Cobbleton::Content {

namespace {

using Kestrel::Engine::Debug;
using Kestrel::Engine::GameObject;

constexpr const char* NoRigMessage = "Не найден ComicsRig в корне сцены";

// Applied to the rig once per scene load and to the home position of each active panel; both use
// the same offset so that they still match.
const Kestrel::Engine::Vector3 Below{0, -1000, 0};

// Active itself and in every object up to `root`.
bool ActiveBelow(const GameObject& object, const GameObject& root) {
    // Walks up from the object and stops at `root`, which is checked too. Parents above `root` do
    // not count, so content under a switched-off rig can still be active here.
    for (const Kestrel::Engine::Transform* at = &object.GetTransform(); at != nullptr; at = at->Parent()) {
        if (!at->GetGameObject().ActiveSelf()) {
            return false;
        }
        if (&at->GetGameObject() == &root) {
            return true;
        }
    }
    return true;
}

}  // namespace

ComicsSceneController::ComicsSceneController(std::shared_ptr<Kestrel::Di::Instantiator> instantiator,
                                             std::shared_ptr<ComicsSceneServices> services)
    : instantiator(std::move(instantiator)),
      services(std::move(services)),
      comicsLayer(Kestrel::Engine::LayerMask::NameToLayer(LayerName)) {}

// Services not passed to the constructor are resolved on first use and then kept. Without an
// instantiator all of them stay empty, which is why callers test each pointer.
ComicsSceneServices& ComicsSceneController::Services() {
    if (!services) {
        services = std::make_shared<ComicsSceneServices>();
        if (instantiator) {
            Kestrel::Di::Container& container = instantiator->Container();
            services->musicPlayer = container.TryResolve<Audio::IMusicPlayer>();
            services->ambience = container.TryResolve<Audio::IAmbienceController>();
            services->analytics = container.TryResolve<Analytics::IAnalyticEventsSender>();
        }
    }
    return *services;
}

ComicsSceneController::~ComicsSceneController() { *alive = false; }

// The operation is kept after it ends, so calling this in every update starts one load; only
// UnloadScene makes a new one possible.
std::shared_ptr<Kestrel::Engine::AsyncOperation> ComicsSceneController::LoadScene() {
    if (loadOperation) {
        return loadOperation;
    }
    loadOperation = Kestrel::Engine::SceneManager::Current().LoadSceneAsync(SceneName,
                                                                             Kestrel::Engine::LoadSceneMode::Additive);
    // The load can finish after the controller is gone. The handler touches `this` only if the
    // flag still exists and still reads true, and the destructor sets it to false.
    std::weak_ptr<bool> weak = alive;
    loadOperation->Completed().Add([this, weak](Kestrel::Engine::AsyncOperation& operation) {
        if (auto living = weak.lock(); living && *living) {
            OnSceneLoaded(operation);
        }
    });
    return loadOperation;
}

void ComicsSceneController::OnSceneLoaded(Kestrel::Engine::AsyncOperation& operation) {
    if (operation.Failed()) {
        Debug::LogError("The comics scene did not load");
        Debug::LogException(operation.Error());
        return;
    }
    // From here IsSceneLoaded answers true, even if the setup below fails. A missing rig then
    // shows up again as a failed task in PlayOnLoad.
    scene = Kestrel::Engine::SceneManager::Current().GetSceneByName(SceneName);
    try {
        // The scene has no context of its own: its buttons get the world from ours.
        if (instantiator) {
            instantiator->Inject(Kestrel::Engine::EngineObjectModel::ObjectPtrOf(scene));
        }
        ComicsRig* found = LookupComicsRig();
        if (found == nullptr) {
            throw Kestrel::InvalidOperationException(NoRigMessage);
        }
        Kestrel::Engine::Transform& transform = found->GetGameObject().GetTransform();
        transform.SetPosition(transform.Position() + Below);
        found->Dismiss();
    } catch (...) {
        // Comics then never show.
        Debug::LogException(std::current_exception());
    }
}

// Forgets the operation, the content and the rig together with the scene: a kept operation would
// make LoadScene return the old load instead of starting one.
void ComicsSceneController::UnloadScene() {
    if (scene.IsValid()) {
        Kestrel::Engine::SceneManager::Current().UnloadSceneAsync(scene);
    }
    scene = {};
    loadOperation.reset();
    current.Reset();
    rig.Reset();
}

bool ComicsSceneController::IsSceneLoaded() const { return scene.IsValid(); }

ComicsRig* ComicsSceneController::LookupComicsRig() {
    if (ComicsRig* cached = rig.Get()) {
        return cached;
    }
    if (!scene.IsValid()) {
        return nullptr;
    }
    // Only root objects are searched, so the rig has to sit on one of them. A hit is cached for
    // later calls.
    for (GameObject* root : scene.GetRootGameObjects()) {
        if (auto* found = root->GetComponent<ComicsRig>()) {
            rig = found;
            return found;
        }
    }
    return nullptr;
}

ComicsRig* ComicsSceneController::Rig() { return LookupComicsRig(); }

ComicsSceneDataHolder* ComicsSceneController::CurrentContent() const { return current.Get(); }

bool ComicsSceneController::IsShowing(const std::string& comicsId) const {
    const ComicsSceneDataHolder* content = current.Get();
    return content != nullptr && content->comicsId == comicsId;
}

// Returns true if `comicsId` is on screen or was started now, with `task` as its presentation.
// Returns false while an earlier presentation is still being set up; `task` then belongs to that
// one.
bool ComicsSceneController::TryPlayComics(const std::string& comicsId, const ComicsData& data,
                                          Kestrel::Task<std::string>& task) {
    if (lastTask && !lastTask->IsCompleted()) {
        Debug::LogError("В данный момент загружается комикс для воспроизведения");
        task = *lastTask;
        return false;
    }
    // Reached only when the last task has ended. The task ends once the panels have started, long
    // before the reader is done, so a finished task and content on screen go together.
    if (ComicsSceneDataHolder* content = current.Get()) {
        if (content->comicsId == comicsId && lastTask) {
            Debug::LogWarning("Комикс уже проигрывается в данный момент");
            task = *lastTask;
            return true;
        }
        Debug::LogError("Другой комикс проигрывается в данный момент");
        // Ended as a dismissal would end it: its music and ambience come back first.
        EndContent(true, {});
    }
    // A throw inside the coroutine ends up in this task, where the caller finds it, and does not
    // leave this method.
    task = PlayOnLoad(data, comicsId);
    lastTask = task;
    shown.Raise(comicsId);
    if (auto& analytics = Services().analytics) {
        analytics->SendStartComicsEvent(comicsId);
    }
    return true;
}

// `data` and `comicsId` are taken by value because the coroutine goes on after TryPlayComics
// returns, when the caller's references may no longer hold.
Kestrel::Task<std::string> ComicsSceneController::PlayOnLoad(ComicsData data, std::string comicsId) {
    ComicsRig* target = LookupComicsRig();
    if (target == nullptr) {
        throw Kestrel::InvalidOperationException(NoRigMessage);
    }
    if (!data.comicsContentPrefab) {
        throw Kestrel::InvalidOperationException("The comic \"" + comicsId + "\" has no content");
    }
    const Kestrel::Di::ObjectPtr copy = instantiator->InstantiatePrefab(
        Kestrel::Engine::EngineObjectModel::ObjectPtrOf(*data.comicsContentPrefab),
        Kestrel::Engine::EngineObjectModel::ObjectPtrOf(target->GetGameObject()));
    GameObject* instance = Kestrel::Engine::EngineObjectModel::GameObjectOf(copy);
    if (instance == nullptr) {
        throw Kestrel::InvalidOperationException("The content of the comic \"" + comicsId + "\" made no object");
    }
    auto& holder = instance->AddComponent<ComicsSceneDataHolder>();
    holder.comicsId = comicsId;
    // Remembered on the content so that EndContent pops music only for a comic that has a cue.
    holder.hasMusic = data.musicCue != nullptr;

    const bool hasCameraTag = Kestrel::Engine::TagsAndLayers::Current().HasTag(CameraTag);
    // The rig is still off here: "active" is judged below the content's root.
    for (Kestrel::Comics::Panel* panel : instance->GetComponentsInChildren<Kestrel::Comics::Panel>(true)) {
        if (!ActiveBelow(panel->GetGameObject(), *instance)) {
            continue;
        }
        // A panel with its home at height 12 gets -988, in line with the lowered rig.
        panel->SetHomePosition(panel->HomePosition() + Below);
        if (hasCameraTag) {
            panel->GetGameObject().SetTag(CameraTag);
        }
    }
    // A negative number means the constructor found no layer of that name; the content then keeps
    // its own layers.
    if (comicsLayer >= 0) {
        for (Kestrel::Engine::Transform* transform : instance->GetComponentsInChildren<Kestrel::Engine::Transform>(true)) {
            transform->GetGameObject().SetLayer(comicsLayer);
        }
    }
    // Set before the await: IsShowing is already true while Present runs, so a dismissal can end
    // the content during the start.
    current = &holder;
    if (holder.hasMusic && Services().musicPlayer) {
        Services().musicPlayer->Play(data.musicCue, nullptr);
    }
    if (Services().ambience) {
        Services().ambience->MuteZones();
    }
    co_await target->Present(data.totalSteps);
    co_return comicsId;
}

void ComicsSceneController::DismissComics(const std::string& comicsId, bool isSkipped, Kestrel::CancellationToken token) {
    // A comic that is not on screen is ignored, so a second dismissal of the same id changes
    // nothing.
    if (!IsShowing(comicsId)) {
        return;
    }
    EndContent(isSkipped, std::move(token));
}

void ComicsSceneController::EndContent(bool isSkipped, Kestrel::CancellationToken token) {
    ComicsSceneDataHolder* content = current.Get();
    if (content == nullptr) {
        return;
    }
    // Copied now, because the holder goes away with the content and the id is still needed for the
    // analytics and the event.
    const std::string comicsId = content->comicsId;
    if (content->hasMusic && Services().musicPlayer) {
        Services().musicPlayer->Pop(nullptr, nullptr, std::move(token));
    }
    if (Services().ambience) {
        Services().ambience->ResumeZones();
    }
    Kestrel::Engine::Object::Destroy(&content->GetGameObject());
    // Cleared before the event goes out, so a handler that asks sees no comic showing.
    current.Reset();
    if (ComicsRig* found = LookupComicsRig()) {
        found->Dismiss();
    }
    if (auto& analytics = Services().analytics) {
        analytics->SendFinishComicsEvent(comicsId, isSkipped);
    }
    dismissed.Raise(comicsId, isSkipped);
}

void ComicsSceneController::SetGameplayPaused(bool paused) {
    // Listeners hear changes only: pausing twice raises one event.
    if (paused == isGameplayPaused) {
        return;
    }
    isGameplayPaused = paused;
    gameplayPaused.Raise(paused);
}

void ComicsSceneController::TrackStep(const std::string& comicsId, int step) {
    if (auto& analytics = Services().analytics) {
        analytics->SendStepCompleteComicsEvent(comicsId, step);
    }
}

}  // namespace Cobbleton::Content
