#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/math/Bounds.h"
#include "platform/engine/math/Matrix4x4.h"
#include "platform/engine/math/Plane.h"
#include "platform/engine/math/Ray.h"
#include "platform/engine/math/Rect.h"
#include "platform/engine/math/Vector3.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/TagsAndLayers.h"
#include "platform/engine/scenes/Fields.h"

namespace Kestrel::Engine {

class RenderTexture;

// A camera with the engine's conventions: it looks down its transform's forward; a perspective one
// by a vertical field of view in degrees, an orthographic one by half the height it sees; its
// viewport rectangle is a part (0..1) of the screen or of its target texture. Screen points are in
// pixels from the bottom left, with z the distance in front of the camera; viewport points run
// 0..1 across its view. Nothing is drawn.
// What a camera renders for: the game, or the editor's views and previews (which features skip).
enum class CameraType { Game = 1, SceneView = 2, Preview = 4, VR = 8, Reflection = 16 };

class Camera final : public Component {
public:
    static void DeclareFields(FieldList<Camera>& fields);

    Camera();

    // The first enabled camera of an active object tagged "MainCamera"; null when there is none.
    static Camera* Main();
    // Every enabled camera of an active object, in the order they were enabled.
    static void AllCameras(std::vector<Camera*>& cameras);

    float FieldOfView() const { return fieldOfView_; }
    void SetFieldOfView(float degrees) { fieldOfView_ = degrees; }
    float NearClipPlane() const { return near_; }
    void SetNearClipPlane(float distance) { near_ = distance; }
    float FarClipPlane() const { return far_; }
    void SetFarClipPlane(float distance) { far_ = distance; }
    bool Orthographic() const { return orthographic_; }
    void SetOrthographic(bool orthographic) { orthographic_ = orthographic; }
    float OrthographicSize() const { return orthographicSize_; }
    void SetOrthographicSize(float size) { orthographicSize_ = size; }
    float Depth() const { return depth_; }
    void SetDepth(float depth) { depth_ = depth; }
    int CullingMask() const { return cullingMask_.value; }
    void SetCullingMask(int mask) { cullingMask_.value = mask; }
    // The viewport rectangle, 0..1 of the target.
    Rect GetRect() const { return rect_; }
    void SetRect(Rect rect) { rect_ = rect; }
    const std::shared_ptr<RenderTexture>& TargetTexture() const { return target_; }
    void SetTargetTexture(std::shared_ptr<RenderTexture> texture) { target_ = std::move(texture); }

    CameraType GetCameraType() const { return cameraType_; }
    void SetCameraType(CameraType type) { cameraType_ = type; }

    // Width / height of its pixel rectangle, unless set.
    float Aspect() const;
    void SetAspect(float aspect) { aspect_ = aspect; }
    void ResetAspect() { aspect_ = 0; }
    Rect PixelRect() const;
    int PixelWidth() const;
    int PixelHeight() const;

    // World units per second the camera moved during the last frame.
    Vector3 Velocity() const { return velocity_; }

    Matrix4x4 ProjectionMatrix() const;
    // World to the camera's space (looking down -z, as the engine's).
    Matrix4x4 WorldToCameraMatrix() const;
    Matrix4x4 CameraToWorldMatrix() const { return WorldToCameraMatrix().Inverse(); }

    Vector3 WorldToViewportPoint(Vector3 position) const;
    Vector3 WorldToScreenPoint(Vector3 position) const;
    Vector3 ViewportToWorldPoint(Vector3 position) const;
    Vector3 ScreenToWorldPoint(Vector3 position) const;
    Vector3 ScreenToViewportPoint(Vector3 position) const;
    Vector3 ViewportToScreenPoint(Vector3 position) const;
    // From the near plane, through the point.
    Ray ViewportPointToRay(Vector3 position) const;
    Ray ScreenPointToRay(Vector3 position) const;

    // For the frame step: notes how far it moved since the last frame.
    void TrackVelocity(float deltaTime);

private:
    void OnEnable() override;
    void OnDisable() override;
    Vector3 TargetSize() const;

    CameraType cameraType_ = CameraType::Game;
    float fieldOfView_ = 60;
    float near_ = 0.3f;
    float far_ = 1000;
    bool orthographic_ = false;
    float orthographicSize_ = 5;
    float depth_ = 0;
    LayerMask cullingMask_{-1};
    Rect rect_{0, 0, 1, 1};
    float aspect_ = 0;
    std::shared_ptr<RenderTexture> target_;
    Vector3 velocity_;
    Vector3 lastPosition_;
    bool tracked_ = false;
    bool registered_ = false;
};

// The render pipeline's extra data of a camera.
enum class AntialiasingMode : std::uint8_t {
    None = 0,
    FastApproximateAntialiasing = 1,
    SubpixelMorphologicalAntiAliasing = 2
};

template <>
struct EnumNames<AntialiasingMode> {
    static constexpr std::array<std::pair<AntialiasingMode, std::string_view>, 3> values{
        {{AntialiasingMode::None, "None"},
         {AntialiasingMode::FastApproximateAntialiasing, "FastApproximateAntialiasing"},
         {AntialiasingMode::SubpixelMorphologicalAntiAliasing, "SubpixelMorphologicalAntiAliasing"}}};
};

class UniversalAdditionalCameraData final : public Component {
public:
    static void DeclareFields(FieldList<UniversalAdditionalCameraData>& fields) {
        fields.Add("antialiasing", &UniversalAdditionalCameraData::antialiasing_)
            .Add("renderPostProcessing", &UniversalAdditionalCameraData::renderPostProcessing_);
    }
    UniversalAdditionalCameraData() { DropAllMessages(); }

    AntialiasingMode Antialiasing() const { return antialiasing_; }
    void SetAntialiasing(AntialiasingMode mode) { antialiasing_ = mode; }
    bool RenderPostProcessing() const { return renderPostProcessing_; }
    void SetRenderPostProcessing(bool on) { renderPostProcessing_ = on; }

private:
    AntialiasingMode antialiasing_ = AntialiasingMode::None;
    bool renderPostProcessing_ = false;
};

// Frustum tests.
struct GeometryUtility {
    // The six planes of what `worldToProjection` maps into the clip box, in the engine's order: left,
    // right, bottom, top, near, far; normals point inwards.
    static std::array<Plane, 6> CalculateFrustumPlanes(const Matrix4x4& worldToProjection);
    static std::array<Plane, 6> CalculateFrustumPlanes(const Camera& camera);
    // Whether the box is at least partly on the inner side of every plane.
    static bool TestPlanesAABB(const std::array<Plane, 6>& planes, const Bounds& bounds);
};

// The runtime's enabled cameras.
class CameraRegistry {
public:
    void Add(Camera& camera);
    void Remove(Camera& camera);
    const std::vector<Camera*>& Cameras() const { return cameras_; }
    void TrackVelocities(float deltaTime);

private:
    std::vector<Camera*> cameras_;
};

}  // namespace Kestrel::Engine
