#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/ILockable.h"
#include "platform/base/Event.h"
#include "platform/di/Inject.h"
#include "platform/di/Lifecycle.h"
#include "platform/engine/math/Ray.h"
#include "platform/engine/math/Vector3.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/Ref.h"
#include "platform/json/JsonFwd.h"

namespace Kestrel {
class ICameraUtility;
class IWorldCamera;
}  // namespace Kestrel
namespace Kestrel::Engine {
class GameObject;
}

namespace Kestrel::Input {

class TapGestureHandler;
struct TapInput;

enum class SceneRaycastType { TwoDimensions = 0, ThreeDimensions = 1 };

// Which physics taps use, and what they can reach.
struct RaycastSettings {
    SceneRaycastType raycastType = SceneRaycastType::TwoDimensions;
    std::int32_t interactableLayers = 0;
    float defaultRaycastDepth = 100;

    void ReadJson(const Json::Reader& reader);
};

struct RaycastHitInfo {
    Engine::GameObject* gameObject = nullptr;
    Engine::Vector3 point;
};

// Scene objects that react to a tap, given the world point tapped.
class IInputTapHandler {
public:
    virtual ~IInputTapHandler() = default;
    virtual void OnTap(Engine::Vector3 point) = 0;
};

// Turns a tap into an event of the object it is on.
class InputListener final : public Engine::Component, public IInputTapHandler {
public:
    InputListener() { DropAllMessages(); }
    Event<Engine::GameObject&, Engine::Vector3>& OnTapped() { return onTap_; }
    void OnTap(Engine::Vector3 point) override;

private:
    Event<Engine::GameObject&, Engine::Vector3> onTap_;
};

// The camera a scene raycast goes through.
class IRaycasterView {
public:
    virtual ~IRaycasterView() = default;
    virtual Engine::Ray ScreenPointToRay(Engine::Vector3 screenPoint) const = 0;
    virtual std::int32_t CullingMask() const = 0;
};

class CameraRaycasterView final : public IRaycasterView {
public:
    using Dependencies = Di::Inject<std::shared_ptr<IWorldCamera>, std::shared_ptr<ICameraUtility>>;
    using Interfaces = Di::Types<IRaycasterView>;

    CameraRaycasterView(std::shared_ptr<IWorldCamera> worldCamera, std::shared_ptr<ICameraUtility> cameraUtility);
    Engine::Ray ScreenPointToRay(Engine::Vector3 screenPoint) const override;
    std::int32_t CullingMask() const override;

private:
    std::shared_ptr<IWorldCamera> worldCamera;
    std::shared_ptr<ICameraUtility> cameraUtility;
};

class ISceneRaycaster {
public:
    virtual ~ISceneRaycaster() = default;
    virtual bool Raycast(Engine::Vector3 screenPoint, RaycastHitInfo& hit) = 0;
};

// A ray from the camera through the screen point, against the layers that are both interactable
// and drawn by the camera.
class BaseSceneRaycaster : public ISceneRaycaster {
public:
    BaseSceneRaycaster(std::shared_ptr<IRaycasterView> raycasterView, std::shared_ptr<RaycastSettings> raycastSettings);

    bool Raycast(Engine::Vector3 screenPoint, RaycastHitInfo& hit) override;
    virtual SceneRaycastType Type() const = 0;

protected:
    virtual bool DoRaycast(const Engine::Ray& ray, float raycastDepth, std::int32_t layerMask,
                           RaycastHitInfo& hit) = 0;

private:
    std::shared_ptr<IRaycasterView> raycasterView;
    std::shared_ptr<RaycastSettings> raycastSettings;
};

class Scene2DRaycaster final : public BaseSceneRaycaster {
public:
    using Dependencies = Di::Inject<std::shared_ptr<IRaycasterView>, std::shared_ptr<RaycastSettings>>;
    using BaseSceneRaycaster::BaseSceneRaycaster;
    SceneRaycastType Type() const override { return SceneRaycastType::TwoDimensions; }

protected:
    bool DoRaycast(const Engine::Ray& ray, float raycastDepth, std::int32_t layerMask, RaycastHitInfo& hit) override;
};

class Scene3DRaycaster final : public BaseSceneRaycaster {
public:
    using Dependencies = Di::Inject<std::shared_ptr<IRaycasterView>, std::shared_ptr<RaycastSettings>>;
    using BaseSceneRaycaster::BaseSceneRaycaster;
    SceneRaycastType Type() const override { return SceneRaycastType::ThreeDimensions; }

protected:
    bool DoRaycast(const Engine::Ray& ray, float raycastDepth, std::int32_t layerMask, RaycastHitInfo& hit) override;
};

class ISceneTappingController : public virtual ILockable {
public:
    virtual void SetRaycastType(SceneRaycastType type) = 0;
    virtual bool GetRaycastHit(Engine::Vector3 screenPoint, RaycastHitInfo& hit) = 0;
};

// Taps on scene objects: a tap's release point is cast into the scene; an object hit that carries
// an IInputTapHandler (on itself, not a parent) is told, then announced. Locked, taps are dropped.
class SceneTappingController final : public ISceneTappingController,
                                     public Di::IInitializable,
                                     public Di::IDisposable {
public:
    using Dependencies = Di::Inject<std::shared_ptr<TapGestureHandler>, std::vector<std::shared_ptr<BaseSceneRaycaster>>,
                                    std::shared_ptr<RaycastSettings>>;
    using Interfaces = Di::Types<ISceneTappingController, ILockable, Di::IInitializable, Di::IDisposable>;

    SceneTappingController(std::shared_ptr<TapGestureHandler> tapGestureHandler,
                           std::vector<std::shared_ptr<BaseSceneRaycaster>> raycasters,
                           std::shared_ptr<RaycastSettings> raycastSettings);
    ~SceneTappingController() override;

    Event<Engine::GameObject&>& OnSceneObjectTapped() { return onSceneObjectTapped_; }

    // A type with no raycaster of its kind throws an invalid operation naming the type.
    void SetRaycastType(SceneRaycastType type) override;
    bool GetRaycastHit(Engine::Vector3 screenPoint, RaycastHitInfo& hit) override;
    void Lock() override { Disable(); }
    void Unlock() override { Enable(); }
    void Enable();
    void Disable();

    void Initialize() override;
    void Dispose() override { Disable(); }

private:
    void OnTap(const TapInput& input);

    std::shared_ptr<TapGestureHandler> tapGestureHandler;
    std::vector<std::shared_ptr<BaseSceneRaycaster>> raycasters;
    std::shared_ptr<RaycastSettings> raycastSettings;
    BaseSceneRaycaster* sceneRaycaster = nullptr;
    EventSubscription tapSubscription_;
    Event<Engine::GameObject&> onSceneObjectTapped_;
};

}  // namespace Kestrel::Input
