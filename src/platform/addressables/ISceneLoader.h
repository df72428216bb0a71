#pragma once

#include <cstdint>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/addressables/ResourceLocation.h"

namespace Kestrel::Content {

enum class LoadSceneMode : std::uint8_t { Single, Additive };

// A scene the engine loaded from content; `scene` is the engine's own object for it.
struct SceneInstance {
    std::shared_ptr<void> scene;
    std::string name;
    explicit operator bool() const { return scene != nullptr; }
    friend bool operator==(const SceneInstance& a, const SceneInstance& b) { return a.scene == b.scene; }
};

// A scene load or unload running in the engine, polled by the content system once per frame.
class ISceneOperation {
public:
    virtual ~ISceneOperation() = default;
    virtual bool IsDone() const = 0;
    virtual float Progress() const = 0;
    // Set when the operation failed.
    virtual std::exception_ptr Error() const = 0;
    virtual SceneInstance Scene() const = 0;
};

// What a scene is built from: its location, the file read from its bundle and the file's text.
struct SceneSource {
    ResourceLocationPtr location;
    std::filesystem::path file;
    std::string text;
};

// The engine's side of scene content: the content system finds and reads a scene file, the engine
// builds the scene (and takes it down again) over frames.
class ISceneLoader {
public:
    virtual ~ISceneLoader() = default;
    virtual std::shared_ptr<ISceneOperation> LoadScene(const SceneSource& source, LoadSceneMode mode,
                                                       bool activateOnLoad, int priority) = 0;
    virtual std::shared_ptr<ISceneOperation> UnloadScene(const SceneInstance& scene) = 0;
};

}  // namespace Kestrel::Content
