#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/base/IDestroyable.h"
#include "platform/di/IObjectModel.h"

namespace Kestrel::Engine {

class Runtime;

// The base of everything the engine owns in a scene: game objects and their components.
// Objects are owned by their scene (or template) and parent; code keeps them through Ref<T>, which
// knows when the object has been destroyed. A raw pointer or reference to an object is valid only
// until the end of the current frame's destruction step.
// Every object is also a Di::IObject, the root the dependency-injection container holds the object
// model's things by (EngineObjectModel).
class Object : public std::enable_shared_from_this<Object>, public IDestroyable, public Di::IObject {
public:
    // Something kept with an object and told once, when the object's destruction begins (before its
    // OnDisable and OnDestroy): the lifetime layer keeps the object's destroy token this way.
    class LifetimeAttachment {
    public:
        virtual ~LifetimeAttachment() = default;
        virtual void OnDestroying() noexcept = 0;
    };

    ~Object() override = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // A component's name is its game object's name.
    virtual const std::string& Name() const = 0;
    virtual void SetName(std::string name) = 0;
    std::int64_t GetInstanceID() const { return instanceId_; }

    // True once the object is gone: after the end of the frame in which Destroy was called, after
    // DestroyImmediate, or when its scene was unloaded.
    bool IsDestroyed() const override { return destroyed_; }
    // Destroy was called and the object goes at the end of this frame.
    bool IsDestroyPending() const { return destroyPending_ && !destroyed_; }
    // Its (or its parent's) destruction is running: OnDisable and OnDestroy are being called.
    bool IsBeingDestroyed() const { return destroying_; }

    // Destroys the object at the end of the current frame (the frame loop's DestroyObjects slot):
    // a game object with all its children and components, or one component. Harmless on a null,
    // destroyed or already pending object. A transform cannot be destroyed on its own.
    static void Destroy(Object* object);
    // Destroys at once, running the same callbacks.
    static void DestroyImmediate(Object* object);

    // The runtime the object lives in.
    virtual Runtime& OwnerRuntime() const = 0;

    LifetimeAttachment* GetLifetimeAttachment() const { return attachment_.get(); }
    void SetLifetimeAttachment(std::unique_ptr<LifetimeAttachment> attachment) {
        attachment_ = std::move(attachment);
    }

protected:
    Object();

private:
    friend class Lifecycle;

    std::int64_t instanceId_;
    bool destroyed_ = false;
    bool destroyPending_ = false;
    // Set while the object's OnDisable/OnDestroy run: it takes part in no new lifecycle.
    bool destroying_ = false;
    std::unique_ptr<LifetimeAttachment> attachment_;
};

}  // namespace Kestrel::Engine
