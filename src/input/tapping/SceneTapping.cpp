/*
 * Turns a tap into a call on the scene object under it. Initialize picks the raycaster of the
 * configured type and then subscribes to taps. Each release point becomes a camera ray and a layer
 * mask, which go to the 2D or 3D physics query. Layers and depth are read from the shared settings
 * at every cast, but the type only in Initialize, so changing it later needs SetRaycastType.
 * Locking only removes the tap subscription: GetRaycastHit still answers.
 */
#include "input/tapping/SceneTapping.h"

#include <fmt/format.h>

#include "camera/CameraInterfaces.h"
#include "input/handlers/GestureHandlers.h"
#include "platform/base/Exceptions.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Collider2D.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/physics/Physics2D.h"
#include "platform/json/Reader.h"

namespace Kestrel::Input {

using Engine::Vector3;

void RaycastSettings::ReadJson(const Json::Reader& reader) {
    // The enum is read through an int that starts at the current value, so if the reader leaves it
    // untouched, the cast back restores the same type.
    int type = static_cast<int>(raycastType);
    reader("raycastType", type);
    raycastType = static_cast<SceneRaycastType>(type);
    reader("interactableLayers", interactableLayers);
    reader("defaultRaycastDepth", defaultRaycastDepth);
}

void InputListener::OnTap(Vector3 point) {
    onTap_.Raise(GetGameObject(), point);
}

CameraRaycasterView::CameraRaycasterView(std::shared_ptr<IWorldCamera> worldCamera,
                                         std::shared_ptr<ICameraUtility> cameraUtility)
    : worldCamera(std::move(worldCamera)), cameraUtility(std::move(cameraUtility)) {}

// The ray comes from cameraUtility but the mask from worldCamera, so both must stand for the same
// camera if hits are to match what is drawn.
Engine::Ray CameraRaycasterView::ScreenPointToRay(Vector3 screenPoint) const {
    return cameraUtility->ScreenPointToRay(screenPoint);
}

std::int32_t CameraRaycasterView::CullingMask() const {
    return worldCamera->CullingMask();
}

BaseSceneRaycaster::BaseSceneRaycaster(std::shared_ptr<IRaycasterView> raycasterView,
                                       std::shared_ptr<RaycastSettings> raycastSettings)
    : raycasterView(std::move(raycasterView)), raycastSettings(std::move(raycastSettings)) {}

bool BaseSceneRaycaster::Raycast(Vector3 screenPoint, RaycastHitInfo& hit) {
    // Cleared first, so a caller that reuses its hit never sees the previous object after a miss.
    hit = RaycastHitInfo{};
    const Engine::Ray ray = raycasterView->ScreenPointToRay(screenPoint);
    // A layer must be set in both masks. With interactable layers 6 (binary 110) and a culling
    // mask of 3 (011), the result is 2 (010), so only layer 1 is tested. The default of 0 leaves
    // no layer to hit.
    const std::int32_t mask = raycastSettings->interactableLayers & raycasterView->CullingMask();
    return DoRaycast(ray, raycastSettings->defaultRaycastDepth, mask, hit);
}

bool Scene3DRaycaster::DoRaycast(const Engine::Ray& ray, float raycastDepth, std::int32_t layerMask,
                                 RaycastHitInfo& hit) {
    Engine::RaycastHit found;
    if (!Engine::Physics::Raycast(ray, found, raycastDepth, layerMask) || found.collider == nullptr) {
        hit = RaycastHitInfo{};
        return false;
    }
    hit.gameObject = found.GetGameObject();
    hit.point = found.point;
    return true;
}

bool Scene2DRaycaster::DoRaycast(const Engine::Ray& ray, float raycastDepth, std::int32_t layerMask,
                                 RaycastHitInfo& hit) {
    const Engine::RaycastHit2D found = Engine::Physics2D::GetRayIntersection(ray, raycastDepth, layerMask);
    if (!found) {
        hit = RaycastHitInfo{};
        return false;
    }
    hit.gameObject = &found.collider->GetGameObject();
    // A 2D hit has no depth, so the reported point lies on the plane z = 0 whatever the object's
    // own z.
    hit.point = Vector3{found.point.x, found.point.y, 0};
    return true;
}

SceneTappingController::SceneTappingController(std::shared_ptr<TapGestureHandler> tapGestureHandler,
                                               std::vector<std::shared_ptr<BaseSceneRaycaster>> raycasters,
                                               std::shared_ptr<RaycastSettings> raycastSettings)
    : tapGestureHandler(std::move(tapGestureHandler)),
      raycasters(std::move(raycasters)),
      raycastSettings(std::move(raycastSettings)) {}

SceneTappingController::~SceneTappingController() {
    // The tap listener captures this, so it must be removed before the controller goes, or the
    // next tap would call into a destroyed object.
    Disable();
}

void SceneTappingController::Initialize() {
    // Selecting comes before subscribing: if no raycaster matches, the exception leaves the
    // controller without a tap listener.
    SetRaycastType(raycastSettings->raycastType);
    Enable();
}

void SceneTappingController::SetRaycastType(SceneRaycastType type) {
    for (const auto& raycaster : raycasters) {
        if (raycaster->Type() == type) {
            // The first match wins. The raw pointer stays valid because the raycasters vector
            // shares ownership of the object. When nothing matches, the earlier choice is left as
            // it was.
            sceneRaycaster = raycaster.get();
            return;
        }
    }
    throw InvalidOperationException(
        fmt::format("SetRaycastType: no scene raycaster of the type {}",
                    type == SceneRaycastType::TwoDimensions ? "TwoDimensions" : "ThreeDimensions"));
}

bool SceneTappingController::GetRaycastHit(Vector3 screenPoint, RaycastHitInfo& hit) {
    // Until a type has been selected, a query is answered as a miss with an empty hit.
    if (sceneRaycaster == nullptr) {
        hit = RaycastHitInfo{};
        return false;
    }
    return sceneRaycaster->Raycast(screenPoint, hit);
}

void SceneTappingController::Enable() {
    // Dropping the old subscription first keeps it to one at most. Initialize followed by Unlock
    // would otherwise subscribe twice and tell the handler twice per tap.
    Disable();
    tapSubscription_ = tapGestureHandler->OnTap().Add([this](const TapInput& input) { OnTap(input); });
}

void SceneTappingController::Disable() {
    // An empty subscription means not listening, so Lock, Dispose and the destructor can follow
    // one another without removing twice.
    if (tapSubscription_) {
        tapGestureHandler->OnTap().Remove(tapSubscription_);
        tapSubscription_ = {};
    }
}

void SceneTappingController::OnTap(const TapInput& input) {
    RaycastHitInfo hit;
    if (!GetRaycastHit(Vector3{input.ReleasePosition.x, input.ReleasePosition.y, 0}, hit) ||
        hit.gameObject == nullptr) {
        return;
    }
    // Only the one hit returned is examined, so an object without a handler hides a tappable one
    // behind it, and nothing is announced.
    auto* handler = hit.gameObject->GetComponent<IInputTapHandler>();
    if (handler == nullptr) {
        return;
    }
    // The handler may destroy the object; keep what the announcement needs.
    Engine::GameObject& tapped = *hit.gameObject;
    handler->OnTap(hit.point);
    onSceneObjectTapped_.Raise(tapped);
}

}  // namespace Kestrel::Input
