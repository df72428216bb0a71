/*
 * Declares a single object that stands behind the reading, steering, event and conversion
 * interfaces of the world camera, so their users share one current virtual camera. Initialize must
 * run before the events of the brain and the fidelity service reach it, and Dispose cuts them off
 * again. In between, brain activations update the state that the pose calls use, and LateTick
 * tells listeners when to read it.
 */
#pragma once

#include <memory>
#include <optional>

#include "camera/BaseCameraAdapter.h"
#include "camera/CameraValues.h"
#include "platform/di/Inject.h"
#include "platform/di/Lifecycle.h"
#include "platform/engine/objects/Ref.h"

namespace Kestrel::VCam {
class CameraBrain;
class VirtualCamera;
}  // namespace Kestrel::VCam

namespace Kestrel {

// Forward declarations are enough here, as the header only holds pointers to these types; the
// source file includes the full definitions.
class IGraphicsFidelity;
struct GraphicsFidelitySettings;

// The world camera and its brain: conversions through the engine camera, poses of the virtual
// camera the brain shows. Values set while no virtual camera is current wait for the next one.
class GameCameraAdapter final : public BaseCameraAdapter,
                                public IWorldCamera,
                                public IWorldCameraController,
                                public IWorldCameraEvents,
                                public ICameraUtility,
                                public Di::IInitializable,
                                public Di::IDisposable,
                                public Di::ILateTickable {
public:
    using Dependencies = Di::Inject<std::shared_ptr<Engine::Camera>, std::shared_ptr<VCam::CameraBrain>,
                                    std::shared_ptr<GraphicsFidelitySettings>, std::shared_ptr<IGraphicsFidelity>>;
    using Interfaces = Di::Types<IWorldCamera, IBaseCamera, IWorldCameraController, IWorldCameraEvents,
                                 ICameraUtility, Di::IInitializable, Di::IDisposable, Di::ILateTickable>;

    // Takes the same types in the same order as Dependencies above, so a change to one needs the
    // same change in the other.
    GameCameraAdapter(std::shared_ptr<Engine::Camera> camera, std::shared_ptr<VCam::CameraBrain> cameraBrain,
                      std::shared_ptr<GraphicsFidelitySettings> graphicsFidelitySettings,
                      std::shared_ptr<IGraphicsFidelity> graphicsFidelity);
    // Runs Dispose, so dropping the object also ends its subscriptions.
    ~GameCameraAdapter() override;

    // The current virtual camera's; without one zero, (0, 0, 1) and (0, 1, 0).
    Engine::Vector3 Position() const override;
    Engine::Vector3 Forward() const override;
    Engine::Vector3 Up() const override;

    void SetEnabled(bool isEnabled) override;
    // Writes to the lens of the current virtual camera, not to the engine camera; throws when
    // there is none.
    void SetFieldOfView(float fieldOfView) override;
    void SetPositionAndRotation(Engine::Vector3 position, Engine::Vector3 rotation) override;
    void SwitchFiltration(bool isEnabled) override;
    void SetValues(const CameraValues& values) override;
    // Uses the current virtual camera's orientation and throws without one, unlike the getters
    // above.
    Engine::Vector3 TransformDirection(Engine::Vector3 direction) const override;
    void ForceCameraPosition(Engine::Vector3 position) override;
    // Raised on each LateTick while a virtual camera is current, whether or not the pose has
    // changed.
    Event<>& OnTransformUpdated() override { return onTransformUpdated_; }
    // Raised after every brain activation, even if no virtual camera is current afterwards, so
    // listeners must allow for the fallback pose.
    Event<>& OnCameraSet() override { return onCameraSet_; }
    bool IsWorldPointOnScreenBounds(Engine::Vector3 worldPosition, float screenOffset) const override;
    bool IsScreenPointOnScreenBounds(Engine::Vector2 screenPosition, float screenOffset) const override;

    // This and the next five overrides pass the call to the base class. The qualified name is
    // needed: an unqualified call would dispatch back to the override and recurse without end.
    Engine::Vector3 ViewportToWorldPoint(Engine::Vector3 position) const override {
        return BaseCameraAdapter::ViewportToWorldPoint(position);
    }
    Engine::Vector3 WorldToScreenPoint(Engine::Vector3 position) const override {
        return BaseCameraAdapter::WorldToScreenPoint(position);
    }
    Engine::Vector3 WorldToViewportPoint(Engine::Vector3 position) const override {
        return BaseCameraAdapter::WorldToViewportPoint(position);
    }
    Engine::Vector3 ScreenToWorldPoint(Engine::Vector3 position) const override {
        return BaseCameraAdapter::ScreenToWorldPoint(position);
    }
    Engine::Ray ScreenPointToRay(Engine::Vector3 position) const override {
        return BaseCameraAdapter::ScreenPointToRay(position);
    }
    bool IsBoundsVisible(const Engine::Bounds& bounds, Engine::Vector3 modifier) const override {
        return BaseCameraAdapter::IsBoundsVisible(bounds, modifier);
    }

    // Call once before use: every run adds new subscriptions and overwrites the stored handles,
    // which Dispose needs to remove them.
    void Initialize() override;
    void Dispose() override;
    // Does nothing but raise the transform event, and stays silent while no virtual camera is
    // current.
    void LateTick() override;

    // For tests and callers that need the camera the brain shows (null for none).
    VCam::VirtualCamera* CurrentVirtualCamera() const { return currentVirtualCamera.Get(); }

private:
    void UpdateVirtualCamera(VCam::VirtualCamera* incoming, VCam::VirtualCamera* outgoing);
    // Handler for the fidelity event, also called directly by Initialize; it alters the engine
    // camera's culling mask.
    void OnFidelityChanged(bool isLowFidelityMode);
    // The current virtual camera, or an invalid-operation error naming the operation.
    VCam::VirtualCamera& RequireCamera(const char* operation) const;

    Engine::Ref<VCam::CameraBrain> cameraBrain;
    std::shared_ptr<GraphicsFidelitySettings> graphicsFidelitySettings;
    std::shared_ptr<IGraphicsFidelity> graphicsFidelity;
    // Can turn null between activations when the virtual camera is destroyed, so each use checks
    // it again through Get.
    Engine::Ref<VCam::VirtualCamera> currentVirtualCamera;
    // Holds at most one set of values; empty means nothing is waiting.
    std::optional<CameraValues> cachedValues;
    Event<> onTransformUpdated_;
    Event<> onCameraSet_;
    // An empty handle means not subscribed, which is what Dispose tests.
    EventSubscription brainSubscription_;
    EventSubscription fidelitySubscription_;
};

}  // namespace Kestrel
