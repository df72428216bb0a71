#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Kestrel::Engine {

class GameObject;

// What the scene manager keeps of one scene; code reaches it through Scene handles.
class SceneData {
public:
    SceneData(int handle, std::string name, std::string path, int buildIndex)
        : handle_(handle), name_(std::move(name)), path_(std::move(path)), buildIndex_(buildIndex) {}

    int Handle() const { return handle_; }
    const std::string& Name() const { return name_; }
    const std::string& Path() const { return path_; }
    int BuildIndex() const { return buildIndex_; }
    void SetBuildIndex(int buildIndex) { buildIndex_ = buildIndex; }
    bool IsLoaded() const { return loaded_; }
    void SetLoaded(bool loaded) { loaded_ = loaded; }

    const std::vector<std::shared_ptr<GameObject>>& Roots() const { return roots_; }
    std::vector<std::shared_ptr<GameObject>>& MutableRoots() { return roots_; }
    void AddRoot(std::shared_ptr<GameObject> object);
    // The scene's ownership of the object, or null when it is not one of its roots.
    std::shared_ptr<GameObject> RemoveRoot(const GameObject& object);
    int RootIndex(const GameObject& object) const;

private:
    int handle_;
    std::string name_;
    std::string path_;
    int buildIndex_;
    bool loaded_ = false;
    std::vector<std::shared_ptr<GameObject>> roots_;
};

}  // namespace Kestrel::Engine
