#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/camera/Camera.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/scenes/Fields.h"

namespace Kestrel::Engine {

class RectTransform;

enum class RenderMode : std::uint8_t { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

template <>
struct EnumNames<RenderMode> {
    static constexpr std::array<std::pair<RenderMode, std::string_view>, 3> values{
        {{RenderMode::ScreenSpaceOverlay, "ScreenSpaceOverlay"},
         {RenderMode::ScreenSpaceCamera, "ScreenSpaceCamera"},
         {RenderMode::WorldSpace, "WorldSpace"}}};
};

// Where UI is drawn. A root canvas (no enabled canvas above it) in a screen-space mode is placed and
// sized by the engine at every canvas update (after LateUpdate): over the whole screen (overlay, and
// camera mode without a camera), or `planeDistance` in front of its camera, filling its view. Its
// rectangle is the screen's size divided by `scaleFactor`. A world-space canvas is where its transform
// and rectangle put it. Nested canvases draw with their root unless they override the sorting. The
// canvas update also runs the layout pass (LayoutRebuilder) over every root canvas.
// A canvas needs a RectTransform on its object; one is added when it wakes without one.
class Canvas final : public Component {
public:
    static void DeclareFields(FieldList<Canvas>& fields);

    Canvas();

    RenderMode GetRenderMode() const { return renderMode_; }
    void SetRenderMode(RenderMode mode) { renderMode_ = mode; }
    // The camera of a screen-space camera canvas, the event camera of a world-space one.
    Camera* WorldCamera() const { return worldCamera_.Get(); }
    void SetWorldCamera(Camera* camera) { worldCamera_ = camera; }
    float PlaneDistance() const { return planeDistance_; }
    void SetPlaneDistance(float distance) { planeDistance_ = distance; }
    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    bool OverrideSorting() const { return overrideSorting_; }
    void SetOverrideSorting(bool override) { overrideSorting_ = override; }
    const std::string& SortingLayerName() const { return sortingLayerName_; }
    void SetSortingLayerName(std::string name) { sortingLayerName_ = std::move(name); }
    float ScaleFactor() const { return scaleFactor_; }
    void SetScaleFactor(float factor);

    bool IsRootCanvas() const;
    Canvas& RootCanvas();
    // The sorting order it draws with: its own when root or overriding, else its root's.
    int EffectiveSortingOrder();
    // The camera events reach it through: none for overlay canvases.
    Camera* EventCamera();
    // The order root overlay canvases are drawn in (ascending sorting order, then enabling order).
    int RenderOrder() const;

    RectTransform& GetRectTransform();

    // Places the root canvases and runs the layout pass now.
    static void ForceUpdateCanvases();
    void PlaceRoot();

private:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera_;
    float planeDistance_ = 100;
    int sortingOrder_ = 0;
    bool overrideSorting_ = false;
    std::string sortingLayerName_ = "Default";
    float scaleFactor_ = 1;
    bool registered_ = false;
};

// Fades a UI hierarchy and switches its interaction and raycasting off, with the groups above it
// unless it ignores them.
class CanvasGroup final : public Component {
public:
    static void DeclareFields(FieldList<CanvasGroup>& fields) {
        fields.Add("alpha", &CanvasGroup::alpha_)
            .Add("interactable", &CanvasGroup::interactable_)
            .Add("blocksRaycasts", &CanvasGroup::blocksRaycasts_)
            .Add("ignoreParentGroups", &CanvasGroup::ignoreParentGroups_);
    }
    CanvasGroup() { DropAllMessages(); }

    float Alpha() const { return alpha_; }
    void SetAlpha(float alpha);
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool interactable) { interactable_ = interactable; }
    bool BlocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool blocks) { blocksRaycasts_ = blocks; }
    bool IgnoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool ignore) { ignoreParentGroups_ = ignore; }

    // What the enabled groups on and above `object` allow (up to one that ignores its parents).
    static bool AllowsRaycasts(const GameObject& object);
    static bool AllowsInteraction(const GameObject& object);
    // Their alphas multiplied.
    static float EffectiveAlpha(const GameObject& object);

private:
    float alpha_ = 1;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

}  // namespace Kestrel::Engine
