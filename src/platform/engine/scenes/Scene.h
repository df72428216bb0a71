#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/di/IObjectModel.h"

namespace Kestrel::Engine {

class GameObject;
class SceneData;
class SceneManager;

// A handle to a scene of the scene manager. It stays a valid value after the scene is unloaded,
// but then IsValid() is false and it has no roots. Handles must not outlive their runtime.
// (A Di::IObject, so that the container can take a scene as the root of its hierarchy bindings.)
class Scene : public Di::IObject {
public:
    Scene() = default;

    // The scene exists: it is loaded, or being loaded.
    bool IsValid() const { return Data() != nullptr; }
    bool IsLoaded() const;
    // "" for an invalid scene.
    const std::string& Name() const;
    // The file the scene came from, "" when it was made in code.
    const std::string& Path() const;
    // Its index in the build's scene list, -1 when it is not in the list.
    int BuildIndex() const;
    int Handle() const { return handle_; }

    std::size_t RootCount() const;
    // Clears `results`, then adds the root objects in root order.
    void GetRootGameObjects(std::vector<GameObject*>& results) const;
    std::vector<GameObject*> GetRootGameObjects() const;

    friend bool operator==(const Scene& a, const Scene& b) {
        return a.manager_ == b.manager_ && a.handle_ == b.handle_;
    }

private:
    friend class GameObject;
    friend class SceneManager;

    Scene(SceneManager* manager, int handle) : manager_(manager), handle_(handle) {}
    SceneData* Data() const;

    SceneManager* manager_ = nullptr;
    int handle_ = 0;
};

}  // namespace Kestrel::Engine
