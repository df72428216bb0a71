/*
 * Converts points between world, viewport and screen space, keeps the list of enabled cameras and
 * tests boxes against a view. World points go through the view and projection matrices to 0..1
 * viewport coordinates, then through the pixel rectangle to the screen; the way back is computed
 * from the field of view or the orthographic size. Both directions share Aspect and PixelRect, so
 * a change of target, rectangle or screen size takes effect on the next call. Velocity is separate
 * state, advanced by a call per frame.
 */
#include "platform/engine/camera/Camera.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/app/Runtime.h"
#include "platform/engine/camera/Screen.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/rendering/Texture.h"

namespace Kestrel::Engine {

// The aspect override, target texture and camera type are not declared here; they are set only
// through code.
void Camera::DeclareFields(FieldList<Camera>& fields) {
    fields.Add("fieldOfView", &Camera::fieldOfView_)
        .Add("nearClipPlane", &Camera::near_)
        .Add("farClipPlane", &Camera::far_)
        .Add("orthographic", &Camera::orthographic_)
        .Add("orthographicSize", &Camera::orthographicSize_)
        .Add("depth", &Camera::depth_)
        .Add("cullingMask", &Camera::cullingMask_)
        .Add("rect", &Camera::rect_);
}

Camera::Camera() {
    DropAllMessages();
}

void Camera::OnEnable() {
    OwnerRuntime().GetCameras().Add(*this);
    registered_ = true;
    // Forgets the earlier position, so that movement while disabled does not show up as a burst of
    // speed.
    tracked_ = false;
    velocity_ = {};
}

void Camera::OnDisable() {
    if (registered_) {
        OwnerRuntime().GetCameras().Remove(*this);
        registered_ = false;
    }
}

Camera* Camera::Main() {
    for (Camera* camera : Runtime::Current().GetCameras().Cameras()) {
        if (camera->CompareTag("MainCamera")) {
            return camera;
        }
    }
    return nullptr;
}

// Replaces what the caller's vector held.
void Camera::AllCameras(std::vector<Camera*>& cameras) {
    cameras = Runtime::Current().GetCameras().Cameras();
}

// A target texture takes precedence over the screen. Only x and y are used; z is 0.
Vector3 Camera::TargetSize() const {
    if (target_) {
        return {static_cast<float>(target_->Width()), static_cast<float>(target_->Height()), 0};
    }
    const auto& screen = OwnerRuntime().GetScreen();
    return {static_cast<float>(screen.Width()), static_cast<float>(screen.Height()), 0};
}

// Clamps the edges rather than the size: a rectangle at x 0.5 with width 1 on an 800 pixel target
// runs from 400 to 800. One wholly outside collapses to zero size, which the divisions by its size
// have to guard against.
Rect Camera::PixelRect() const {
    const Vector3 size = TargetSize();
    const float xMin = std::clamp(rect_.XMin(), 0.0f, 1.0f) * size.x;
    const float yMin = std::clamp(rect_.YMin(), 0.0f, 1.0f) * size.y;
    const float xMax = std::clamp(rect_.XMax(), 0.0f, 1.0f) * size.x;
    const float yMax = std::clamp(rect_.YMax(), 0.0f, 1.0f) * size.y;
    return Rect::MinMaxRect(xMin, yMin, xMax, yMax);
}

int Camera::PixelWidth() const {
    return static_cast<int>(std::lround(PixelRect().width));
}

int Camera::PixelHeight() const {
    return static_cast<int>(std::lround(PixelRect().height));
}

// Zero or less in `aspect_` means derive it from the pixels. An empty rectangle gives 1 rather
// than a division by zero.
float Camera::Aspect() const {
    if (aspect_ > 0) {
        return aspect_;
    }
    const Rect pixels = PixelRect();
    return pixels.height > 0 ? pixels.width / pixels.height : 1.0f;
}

// The orthographic size is half the height: 5 with an aspect of 2 shows -10..10 by -5..5.
Matrix4x4 Camera::ProjectionMatrix() const {
    if (orthographic_) {
        const float halfHeight = orthographicSize_;
        const float halfWidth = halfHeight * Aspect();
        return Matrix4x4::Ortho(-halfWidth, halfWidth, -halfHeight, halfHeight, near_, far_);
    }
    return Matrix4x4::Perspective(fieldOfView_, Aspect(), near_, far_);
}

Matrix4x4 Camera::WorldToCameraMatrix() const {
    const auto& transform = GetTransform();
    // Uses a scale of one in place of the transform's, so that scaling the object does not distort
    // the view.
    const Matrix4x4 cameraToWorld =
        Matrix4x4::TRS(transform.Position(), transform.Rotation(), Vector3::One());
    // The flip applies after the inverse: a point 10 units ahead has z 10 in the camera's local
    // space and -10 in view space.
    return Matrix4x4::Scale({1, 1, -1}) * cameraToWorld.Inverse();
}

Vector3 Camera::WorldToViewportPoint(Vector3 position) const {
    const Vector3 view = WorldToCameraMatrix().MultiplyPoint3x4(position);
    const Vector4 clip = ProjectionMatrix() * Vector4(view, 1);
    const float w = std::fabs(clip.w) > 1e-20f ? clip.w : 1e-20f;
    // Maps -1..1 to 0..1, so the centre is 0.5. z is the distance ahead along the view direction,
    // negative behind the camera, and not a depth buffer value.
    return {(clip.x / w + 1) * 0.5f, (clip.y / w + 1) * 0.5f, -view.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 position) const {
    const Rect pixels = PixelRect();
    return {pixels.x + position.x * pixels.width, pixels.y + position.y * pixels.height, position.z};
}

// Undoes ViewportToScreenPoint: in a rectangle from 400 to 800, x 600 becomes 0.5. An empty
// rectangle gives 0 on that axis.
Vector3 Camera::ScreenToViewportPoint(Vector3 position) const {
    const Rect pixels = PixelRect();
    return {pixels.width > 0 ? (position.x - pixels.x) / pixels.width : 0,
            pixels.height > 0 ? (position.y - pixels.y) / pixels.height : 0, position.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 position) const {
    return ViewportToScreenPoint(WorldToViewportPoint(position));
}

// Works from the distance in z instead of inverting the projection, so it takes back what
// WorldToViewportPoint returns.
Vector3 Camera::ViewportToWorldPoint(Vector3 position) const {
    const float ndcX = position.x * 2 - 1;
    const float ndcY = position.y * 2 - 1;
    const float depth = position.z;
    Vector3 view;
    if (orthographic_) {
        // Without perspective the depth does not widen the view, so only z depends on it.
        view = {ndcX * orthographicSize_ * Aspect(), ndcY * orthographicSize_, -depth};
    } else {
        // Half the visible height at distance 1. At 90 degrees it is 1, so the top edge at depth
        // 10 lies 10 units up.
        const float halfHeight = std::tan(fieldOfView_ * Mathf::Deg2Rad * 0.5f);
        view = {ndcX * depth * halfHeight * Aspect(), ndcY * depth * halfHeight, -depth};
    }
    return CameraToWorldMatrix().MultiplyPoint3x4(view);
}

Vector3 Camera::ScreenToWorldPoint(Vector3 position) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(position));
}

// The z of the given point is ignored. Orthographic rays all run parallel to forward, while
// perspective rays spread out from the camera's position through the near plane.
Ray Camera::ViewportPointToRay(Vector3 position) const {
    const Vector3 nearPoint = ViewportToWorldPoint({position.x, position.y, near_});
    if (orthographic_) {
        return Ray(nearPoint, GetTransform().Forward());
    }
    return Ray(nearPoint, nearPoint - GetTransform().Position());
}

Ray Camera::ScreenPointToRay(Vector3 position) const {
    return ViewportPointToRay(ScreenToViewportPoint(position));
}

void Camera::TrackVelocity(float deltaTime) {
    const Vector3 position = GetTransform().Position();
    velocity_ = tracked_ && deltaTime > 0 ? (position - lastPosition_) / deltaTime : Vector3{};
    lastPosition_ = position;
    tracked_ = true;
}

// A point is in view when each clip coordinate lies within -w..w. The test x >= -w is the same as
// (r3 + r0) times the point being at least 0, so sums and differences of rows are the planes
// themselves. The near plane from r3 + r2 relies on clip z starting at -w.
std::array<Plane, 6> GeometryUtility::CalculateFrustumPlanes(const Matrix4x4& m) {
    const Vector4 r0 = m.GetRow(0);
    const Vector4 r1 = m.GetRow(1);
    const Vector4 r2 = m.GetRow(2);
    const Vector4 r3 = m.GetRow(3);
    const auto make = [](Vector4 v) {
        const Vector3 normal{v.x, v.y, v.z};
        const float length = normal.Magnitude();
        Plane plane;
        plane.normal = length > 0 ? normal / length : Vector3::Up();
        // Divided by the same length as the normal, so that distances to the plane come out in
        // world units. A row without direction becomes an upward plane through the origin.
        plane.distance = length > 0 ? v.w / length : 0;
        return plane;
    };
    return {make(r3 + r0), make(r3 - r0), make(r3 + r1), make(r3 - r1), make(r3 + r2), make(r3 - r2)};
}

std::array<Plane, 6> GeometryUtility::CalculateFrustumPlanes(const Camera& camera) {
    // The view matrix must be on the right, since it is applied to the point first.
    return CalculateFrustumPlanes(camera.ProjectionMatrix() * camera.WorldToCameraMatrix());
}

bool GeometryUtility::TestPlanesAABB(const std::array<Plane, 6>& planes, const Bounds& bounds) {
    for (const Plane& plane : planes) {
        const Vector3 e = bounds.extents;
        // How far the box reaches along the plane's normal. With extents of 1 and a normal along x
        // it is 1: a centre 0.5 behind the plane still passes, one 1.5 behind fails.
        const float radius = std::fabs(plane.normal.x) * e.x + std::fabs(plane.normal.y) * e.y +
                             std::fabs(plane.normal.z) * e.z;
        if (plane.GetDistanceToPoint(bounds.center) < -radius) {
            return false;
        }
    }
    // No single plane rejects the box. Near a corner of the frustum this can be true of a box that
    // lies just outside, so the result suits culling and not exact overlap.
    return true;
}

// Ignores a camera already listed, and appends others, which keeps the order of enabling that Main
// searches in.
void CameraRegistry::Add(Camera& camera) {
    if (std::find(cameras_.begin(), cameras_.end(), &camera) == cameras_.end()) {
        cameras_.push_back(&camera);
    }
}

// Keeps the order of the remaining cameras; one that is not listed changes nothing.
void CameraRegistry::Remove(Camera& camera) {
    std::erase(cameras_, &camera);
}

void CameraRegistry::TrackVelocities(float deltaTime) {
    for (Camera* camera : cameras_) {
        camera->TrackVelocity(deltaTime);
    }
}

}  // namespace Kestrel::Engine
