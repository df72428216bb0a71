/*
 * Runs scene loads and unloads as a queue, one step per ProcessOperations call, and reports each
 * result through the operation's handle. Requests only add to the queue; Step later reads and
 * builds a scene or unloads one. `scenes_` owns the data of every scene that exists, while
 * `loaded_` and `active_` point into it, so a scene must leave both before it is erased. Callbacks
 * run in the middle of building and unloading and may call back into the manager, which is why
 * lists are copied before they are walked.
 */
#include "platform/engine/scenes/SceneManager.h"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "platform/base/Exceptions.h"
#include "platform/engine/Debug.h"
#include "platform/engine/app/Runtime.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Lifecycle.h"
#include "platform/engine/scenes/ComponentRegistry.h"
#include "platform/engine/scenes/ContentFiles.h"
#include "platform/engine/scenes/ObjectTree.h"
#include "platform/engine/scenes/ObjectTreeBuilder.h"
#include "platform/engine/scenes/SceneData.h"

namespace Kestrel::Engine {

// The state is set before the event is raised, so listeners see the operation done. On failure the
// progress stays where it was, for example at 0.9 when an asynchronous load was read but could not
// be built.
void AsyncOperation::Finish(std::exception_ptr error) {
    done_ = true;
    error_ = std::move(error);
    if (!error_) {
        progress_ = 1;
    }
    completed_.Raise(*this);
}

// The first scene is set up directly, without raising an event.
SceneManager::SceneManager(Runtime& runtime) : runtime_(runtime) {
    SceneData& untitled = NewScene("Untitled", "");
    untitled.SetLoaded(true);
    loaded_.push_back(&untitled);
    active_ = &untitled;
}

SceneManager::~SceneManager() = default;

SceneManager& SceneManager::Current() {
    return Runtime::Current().GetSceneManager();
}

// Registers the scene in `scenes_` only; the caller adds it to `loaded_` and marks it loaded.
// Handles start at 1, so the 0 of a default Scene matches nothing. The data sits behind a
// unique_ptr, so pointers to it stay valid when the map rehashes.
SceneData& SceneManager::NewScene(std::string name, std::string path) {
    const int handle = ++nextHandle_;
    auto data = std::make_unique<SceneData>(handle, std::move(name), std::move(path), -1);
    SceneData& result = *data;
    scenes_.emplace(handle, std::move(data));
    return result;
}

// Null once the scene is erased, which is what makes its Scene handles invalid.
SceneData* SceneManager::Find(int handle) const {
    const auto at = scenes_.find(handle);
    return at != scenes_.end() ? at->second.get() : nullptr;
}

// Never returns null: when the last scene has been unloaded, the next call makes a fresh
// \"Untitled\" scene. A plain query can therefore add a scene to `loaded_`, even during teardown.
SceneData* SceneManager::ActiveSceneData() const {
    if (active_ == nullptr) {
        auto* self = const_cast<SceneManager*>(this);
        SceneData& untitled = self->NewScene("Untitled", "");
        untitled.SetLoaded(true);
        self->loaded_.push_back(&untitled);
        self->active_ = &untitled;
    }
    return active_;
}

Scene SceneManager::GetSceneAt(int index) const {
    if (index < 0 || index >= SceneCount()) {
        throw std::out_of_range(fmt::format("Scene index {} is out of range", index));
    }
    return Scene(const_cast<SceneManager*>(this), loaded_[static_cast<std::size_t>(index)]->Handle());
}

Scene SceneManager::GetActiveScene() const {
    return Scene(const_cast<SceneManager*>(this), ActiveSceneData()->Handle());
}

// Membership in `loaded_` decides, not IsLoaded(), so a scene whose objects are just being
// awakened can already be made active. Choosing the scene that is active already returns true and
// raises nothing.
bool SceneManager::SetActiveScene(const Scene& scene) {
    SceneData* data = scene.manager_ == this ? Find(scene.handle_) : nullptr;
    if (data == nullptr || std::find(loaded_.begin(), loaded_.end(), data) == loaded_.end()) {
        return false;
    }
    if (data != active_) {
        const Scene previous = GetActiveScene();
        active_ = data;
        activeSceneChanged_.Raise(previous, scene);
    }
    return true;
}

// The first match in load order. Loads don't check for duplicate names, so several loaded scenes
// may share one.
Scene SceneManager::GetSceneByName(std::string_view name) const {
    for (SceneData* data : loaded_) {
        if (data->Name() == name) {
            return Scene(const_cast<SceneManager*>(this), data->Handle());
        }
    }
    return {};
}

Scene SceneManager::GetSceneByBuildIndex(int buildIndex) const {
    for (SceneData* data : loaded_) {
        // Scenes outside the build list carry -1; without the lower bound, asking for -1 would
        // return one of them.
        if (buildIndex >= 0 && data->BuildIndex() == buildIndex) {
            return Scene(const_cast<SceneManager*>(this), data->Handle());
        }
    }
    return {};
}

// The new scene does not become active, and no event is raised for it.
Scene SceneManager::CreateScene(std::string name) {
    if (GetSceneByName(name).IsValid()) {
        throw ArgumentException(fmt::format("A scene named \"{}\" is already loaded", name));
    }
    SceneData& data = NewScene(std::move(name), "");
    data.SetLoaded(true);
    loaded_.push_back(&data);
    return Scene(this, data.Handle());
}

void SceneManager::MoveGameObjectToScene(GameObject& object, const Scene& scene) {
    SceneData* target = scene.manager_ == this ? Find(scene.handle_) : nullptr;
    if (target == nullptr || !target->IsLoaded()) {
        throw ArgumentException("The target scene is not loaded");
    }
    if (object.parent_ != nullptr || object.scene_ == nullptr) {
        throw ArgumentException("Only root objects of a loaded scene can move to another scene");
    }
    if (object.scene_ == target) {
        return;
    }
    // The old scene's ownership is taken over here, which keeps the object alive between the two
    // root lists.
    auto owned = object.scene_->RemoveRoot(object);
    if (!owned) {
        // A root of a scene that is unloading, no longer listed there.
        owned = std::static_pointer_cast<GameObject>(object.shared_from_this());
    }
    object.scene_ = target;
    target->AddRoot(std::move(owned));
    // The lifecycle is told last, when the object's scene pointer and the target's root list
    // already agree.
    runtime_.GetLifecycle().RefreshHierarchy(object);
}

int SceneManager::BuildIndexOf(std::string_view name) const {
    const auto at = std::find(buildScenes_.begin(), buildScenes_.end(), name);
    return at == buildScenes_.end() ? -1 : static_cast<int>(at - buildScenes_.begin());
}

// The handle is copied before the operation is moved into the queue, because the moved-from
// operation no longer holds it.
std::shared_ptr<AsyncOperation> SceneManager::Queue(Operation operation) {
    operation.handle = std::make_shared<AsyncOperation>();
    auto handle = operation.handle;
    operations_.push_back(std::move(operation));
    return handle;
}

std::shared_ptr<AsyncOperation> SceneManager::QueueLoad(std::string_view name, LoadSceneMode mode,
                                                        bool immediate) {
    Operation operation;
    operation.kind = Operation::Kind::Load;
    operation.mode = mode;
    operation.immediate = immediate;
    operation.name = std::string(name);
    return Queue(std::move(operation));
}

std::shared_ptr<AsyncOperation> SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
    return QueueLoad(name, mode, true);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    return QueueLoad(name, mode, false);
}

// A bad index is not queued: the returned operation has already failed. With three build scenes,
// index 3 gives \"out of range 0..2\". It is logged here because ProcessOperations logs only what
// passes through the queue.
std::shared_ptr<AsyncOperation> SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
    if (buildIndex < 0 || buildIndex >= SceneCountInBuildSettings()) {
        auto failed = std::make_shared<AsyncOperation>();
        failed->Finish(std::make_exception_ptr(ArgumentOutOfRangeException(fmt::format(
            "Scene build index {} is out of range 0..{}", buildIndex, SceneCountInBuildSettings() - 1))));
        Debug::LogException(failed->Error());
        return failed;
    }
    return QueueLoad(buildScenes_[static_cast<std::size_t>(buildIndex)], mode, true);
}

// Fails like LoadScene on a bad index, but leaves the error to the caller, unlogged.
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    if (buildIndex < 0 || buildIndex >= SceneCountInBuildSettings()) {
        auto failed = std::make_shared<AsyncOperation>();
        failed->Finish(std::make_exception_ptr(ArgumentOutOfRangeException(fmt::format(
            "Scene build index {} is out of range 0..{}", buildIndex, SceneCountInBuildSettings() - 1))));
        return failed;
    }
    return QueueLoad(buildScenes_[static_cast<std::size_t>(buildIndex)], mode, false);
}

// `immediate` stays false, so this takes two steps like LoadSceneAsync, with the given text in
// place of a file.
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneFromTextAsync(std::string name, std::string text,
                                                                     std::string sourceName,
                                                                     LoadSceneMode mode) {
    Operation operation;
    operation.kind = Operation::Kind::Load;
    operation.mode = mode;
    operation.name = std::move(name);
    operation.text = std::move(text);
    operation.source = std::move(sourceName);
    operation.fromText = true;
    return Queue(std::move(operation));
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(const Scene& scene) {
    Operation operation;
    operation.kind = Operation::Kind::Unload;
    // A scene of another manager becomes handle 0, which Find cannot match, so the operation fails
    // when its turn comes instead of throwing here.
    operation.unloadHandle = scene.manager_ == this ? scene.handle_ : 0;
    return Queue(std::move(operation));
}

void SceneManager::ProcessOperations() {
    if (operations_.empty()) {
        return;
    }
    // Callbacks run by Step may queue more operations; appending to a std::deque leaves this
    // reference valid.
    Operation& operation = operations_.front();
    bool finished = true;
    try {
        finished = Step(operation);
    } catch (...) {
        auto error = std::current_exception();
        if (operation.immediate) {
            Debug::LogException(error);
        }
        // The handle is copied out and the operation removed before Finish, so listeners no longer
        // see it as pending and may queue the next one.
        auto handle = operation.handle;
        operations_.pop_front();
        handle->Finish(error);
        return;
    }
    if (finished) {
        auto handle = operation.handle;
        operations_.pop_front();
        handle->Finish();
    }
}

bool SceneManager::Step(Operation& operation) {
    if (operation.kind == Operation::Kind::Unload) {
        SceneData* scene = Find(operation.unloadHandle);
        if (scene == nullptr || !scene->IsLoaded()) {
            throw ArgumentException("The scene to unload is not loaded");
        }
        if (loaded_.size() == 1) {
            throw InvalidOperationException(
                fmt::format("Unloading the last loaded scene \"{}\" is not supported", scene->Name()));
        }
        // Set before unloading, while the scene can still be found; once the operation is done,
        // this handle is invalid.
        operation.handle->scene_ = Scene(this, scene->Handle());
        Unload(*scene);
        return true;
    }
    // An existing tree marks the second step. An asynchronous load reads in the first call,
    // reports 0.9 and stays at the front by returning false; the next call skips to Build. An
    // immediate load does both in one call.
    if (!operation.tree) {
        Read(operation);
        if (!operation.immediate) {
            operation.handle->progress_ = 0.9f;
            return false;
        }
    }
    Build(operation);
    return true;
}

void SceneManager::Read(Operation& operation) {
    if (!operation.fromText) {
        auto file = ReadContentFile(runtime_.Options().contentDir, "scenes", operation.name);
        if (!file) {
            throw KeyNotFoundException(fmt::format("No scene \"{}\" (scenes/{}.json) in the content pack",
                                                   operation.name, operation.name));
        }
        operation.text = std::move(file->text);
        operation.source = std::move(file->displayName);
    }
    operation.tree = ObjectTree::Parse(operation.text, operation.source, ObjectTree::Kind::Scene,
                                       runtime_.GetTagsAndLayers(), ComponentRegistry::Global());
    // The parsed tree replaces the text, which need not wait in memory for the build.
    operation.text.clear();
}

void SceneManager::Build(Operation& operation) {
    ObjectTreeBuilder builder(runtime_, *operation.tree);
    for (const ObjectNode& node : operation.tree->roots) {
        builder.Add(node);
    }
    // Must come before any unloading: if a field cannot be read, this throws while the old scenes
    // are still untouched.
    builder.Finish();
    // A copy with shared ownership, so the roots outlive the builder and any callback that
    // destroys one of them.
    const std::vector<std::shared_ptr<GameObject>> roots = builder.Roots();

    if (operation.mode == LoadSceneMode::Single) {
        // Unload erases from `loaded_`, so the loop walks a copy.
        const std::vector<SceneData*> previous = loaded_;
        for (SceneData* scene : previous) {
            Unload(*scene);
        }
    }
    SceneData& data = NewScene(operation.name, operation.source);
    const Scene scene(this, data.Handle());
    operation.handle->scene_ = scene;
    data.SetBuildIndex(BuildIndexOf(operation.name));
    auto& lifecycle = runtime_.GetLifecycle();
    for (const auto& root : roots) {
        // Suspended before the root joins the scene, so that this refresh puts it in place without
        // awakening it. All roots are in the scene before the first one awakes.
        root->suspended_ = true;
        root->scene_ = &data;
        data.AddRoot(root);
        lifecycle.RefreshHierarchy(*root);
    }
    loaded_.push_back(&data);
    if (operation.mode == LoadSceneMode::Single || active_ == nullptr) {
        // In Single mode the old scenes are normally gone by now, so listeners get an invalid
        // Scene as the previous one.
        const Scene previous = active_ != nullptr ? Scene(this, active_->Handle()) : Scene();
        active_ = &data;
        activeSceneChanged_.Raise(previous, scene);
    }
    beforeSceneAwake_.Raise(scene);
    for (const auto& root : roots) {
        // The listeners above or the Awake of an earlier root may have destroyed this one.
        if (root->IsDestroyed()) {
            continue;
        }
        root->suspended_ = false;
        lifecycle.RefreshHierarchy(*root);
    }
    // Set only after the awakening, so until then IsLoaded() is false and MoveGameObjectToScene
    // refuses this scene as a target.
    data.SetLoaded(true);
    sceneLoaded_.Raise(scene, operation.mode);
}

void SceneManager::Unload(SceneData& scene) {
    auto& lifecycle = runtime_.GetLifecycle();
    // The scene lets go of its roots before they are destroyed in order: taking each out of the
    // front of the list as it goes made a teardown quadratic. Objects made meanwhile in the scene
    // go with it, in the next round.
    while (!scene.Roots().empty()) {
        const std::vector<std::shared_ptr<GameObject>> roots = std::exchange(scene.MutableRoots(), {});
        for (const auto& root : roots) {
            lifecycle.DestroyNow(*root);
        }
    }
    // Taken out of `loaded_` before a successor is chosen, so the scene cannot succeed itself. The
    // earliest loaded scene left becomes active; with none left, `active_` is null and no change
    // is raised.
    std::erase(loaded_, &scene);
    const int handle = scene.Handle();
    scene.SetLoaded(false);
    if (active_ == &scene) {
        active_ = loaded_.empty() ? nullptr : loaded_.front();
        if (active_ != nullptr) {
            activeSceneChanged_.Raise(Scene(this, handle), Scene(this, active_->Handle()));
        }
    }
    // Raised before the erase, so listeners can still read the scene's name and path, though
    // IsLoaded() is already false. After the erase `scene` is a dangling reference.
    sceneUnloaded_.Raise(Scene(this, handle));
    scenes_.erase(handle);
}

void SceneManager::UnloadAll() {
    // Operations still queued are dropped without finishing their handles.
    operations_.clear();
    // OnDestroy callbacks may make objects in a fresh scene; go on until nothing is left.
    for (int round = 0; round < 8 && !loaded_.empty(); ++round) {
        const std::vector<SceneData*> scenes = loaded_;
        for (SceneData* scene : scenes) {
            Unload(*scene);
        }
    }
    active_ = nullptr;
}

}  // namespace Kestrel::Engine
