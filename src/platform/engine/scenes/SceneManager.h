#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/base/Event.h"
#include "platform/engine/scenes/AsyncOperation.h"
#include "platform/engine/scenes/Scene.h"

namespace Kestrel::Engine {

class GameObject;
class Runtime;
class SceneData;
struct ObjectTree;

enum class LoadSceneMode { Single, Additive };

// The loaded scenes of a runtime. Scenes come from scenes/<name>.json of the content pack, or from
// text the content system hands over. Operations run one after the other in the frame loop's Content
// slot, in the order asked:
//  - LoadScene: in the next frame, at once (read, build, awake);
//  - LoadSceneAsync: first frame the file is read and checked (progress 0.9), next frame the scene is
//    built and awakened (progress 1, done);
//  - UnloadSceneAsync: in the next frame its objects are destroyed (OnDisable, OnDestroy) and it is gone.
// Single mode unloads every loaded scene (after the new one has been built without error) and makes the
// new one active; additive loads leave the active scene as it is. A scene that fails to load changes
// nothing and fails its operation (LoadScene logs the failure).
// Before the first Awake of a loaded scene, BeforeSceneAwake is raised with the scene, whose objects
// are in place but inactive: scene-wide injection runs there.
// Until a scene is loaded there is an empty scene "Untitled", so that objects can be made at once.
class SceneManager {
public:
    explicit SceneManager(Runtime& runtime);
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    static SceneManager& Current();
    Runtime& OwnerRuntime() const { return runtime_; }

    int SceneCount() const { return static_cast<int>(loaded_.size()); }
    // Throws std::out_of_range.
    Scene GetSceneAt(int index) const;
    Scene GetActiveScene() const;
    // False for a scene that is not loaded.
    bool SetActiveScene(const Scene& scene);
    Scene GetSceneByName(std::string_view name) const;
    Scene GetSceneByBuildIndex(int buildIndex) const;
    // A new empty scene, loaded at once.
    Scene CreateScene(std::string name);
    // A root object moves to another loaded scene.
    void MoveGameObjectToScene(GameObject& object, const Scene& scene);

    // The scenes of the build in order; index 0 is the one the player boots.
    void SetBuildScenes(std::vector<std::string> names) { buildScenes_ = std::move(names); }
    const std::vector<std::string>& BuildScenes() const { return buildScenes_; }
    int SceneCountInBuildSettings() const { return static_cast<int>(buildScenes_.size()); }

    std::shared_ptr<AsyncOperation> LoadScene(std::string_view name,
                                              LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<AsyncOperation> LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name,
                                                   LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex,
                                                   LoadSceneMode mode = LoadSceneMode::Single);
    // A scene from text already read, named `name`, with `sourceName` in messages.
    std::shared_ptr<AsyncOperation> LoadSceneFromTextAsync(std::string name, std::string text,
                                                           std::string sourceName, LoadSceneMode mode);
    // Unloading the only loaded scene fails.
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(const Scene& scene);
    std::size_t PendingOperationCount() const { return operations_.size(); }

    Event<Scene, LoadSceneMode>& SceneLoaded() { return sceneLoaded_; }
    Event<Scene>& SceneUnloaded() { return sceneUnloaded_; }
    Event<Scene, Scene>& ActiveSceneChanged() { return activeSceneChanged_; }
    Event<Scene>& BeforeSceneAwake() { return beforeSceneAwake_; }

    // Frame loop side (the Content slot).
    void ProcessOperations();
    // Runtime teardown: every scene's objects destroyed with their callbacks.
    void UnloadAll();

    SceneData* Find(int handle) const;
    SceneData* ActiveSceneData() const;

private:
    struct Operation {
        enum class Kind { Load, Unload } kind = Kind::Load;
        std::shared_ptr<AsyncOperation> handle;
        LoadSceneMode mode = LoadSceneMode::Single;
        bool immediate = false;
        std::string name;
        std::string text;
        std::string source;
        bool fromText = false;
        std::shared_ptr<const ObjectTree> tree;
        int unloadHandle = 0;
    };

    std::shared_ptr<AsyncOperation> Queue(Operation operation);
    std::shared_ptr<AsyncOperation> QueueLoad(std::string_view name, LoadSceneMode mode, bool immediate);
    bool Step(Operation& operation);
    void Read(Operation& operation);
    void Build(Operation& operation);
    void Unload(SceneData& scene);
    SceneData& NewScene(std::string name, std::string path);
    int BuildIndexOf(std::string_view name) const;

    Runtime& runtime_;
    std::vector<std::string> buildScenes_;
    std::unordered_map<int, std::unique_ptr<SceneData>> scenes_;
    std::vector<SceneData*> loaded_;
    SceneData* active_ = nullptr;
    int nextHandle_ = 0;
    std::deque<Operation> operations_;
    Event<Scene, LoadSceneMode> sceneLoaded_;
    Event<Scene> sceneUnloaded_;
    Event<Scene, Scene> activeSceneChanged_;
    Event<Scene> beforeSceneAwake_;
};

}  // namespace Kestrel::Engine
