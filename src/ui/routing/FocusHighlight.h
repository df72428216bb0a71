/*
 * Declares the parts of an on-screen highlight: the data for one look, components that fade a
 * canvas group, drive a vignette material and hold the highlight's pieces, and an interface whose
 * implementation shows the highlight on a given transform. FocusHighlightPreview reaches the
 * component through a Ref and has one reloadable cancellation source for its work. Focus targets
 * stand apart: they supply the transform to point at, receive a click promise when focus starts,
 * and say whether the usual processing is skipped. Fades and shows are tasks with a cancellation
 * token, while the Force variants return nothing to await.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "core/ReloadableCancellationTokenSource.h"
#include "platform/async/CancellationToken.h"
#include "platform/async/CompletionSource.h"
#include "platform/async/Task.h"
#include "platform/base/IDisposable.h"
#include "platform/engine/math/AnimationCurve.h"
#include "platform/engine/math/Vector2.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/scenes/Fields.h"

namespace Kestrel {
class ICameraRectTransformUtility;
}
namespace Kestrel::Engine {
class Canvas;
class CanvasGroup;
class Image;
class Material;
class RectTransform;
class ScrollRect;
class Transform;
}  // namespace Kestrel::Engine

namespace Cobbleton::Ui {

// One look of the highlight.
struct FocusVisual {
    static void DeclareFields(Kestrel::Engine::FieldList<FocusVisual>& fields);

    Kestrel::Engine::Vector2 rootOffset;
    bool showCircle = true;
    Kestrel::Engine::Vector2 circlePosition;
    bool showVignette = true;
    float vignetteSize = 1;
    bool shouldForceShow = false;
};

// Fades a canvas group in and out; a new fade, a forced state or its destruction kills the running one.
class CanvasGroupAnimator final : public Kestrel::Engine::Component {
public:
    static void DeclareFields(Kestrel::Engine::FieldList<CanvasGroupAnimator>& fields);

    Kestrel::Task<void> FadeIn(Kestrel::CancellationToken token);
    Kestrel::Task<void> FadeOut(Kestrel::CancellationToken token);
    // Returns void, so a caller cannot await or cancel it, unlike FadeIn.
    void ForceFadeIn();
    void ForceFadeOut();

    float fadeInOutTime = 1;
    bool overrideCanvasGroupFields = true;
    // A straight line from (0, 0) to (1, 1): input 0.25 gives 0.25 unless another curve is set.
    Kestrel::Engine::AnimationCurve fadeCurve = Kestrel::Engine::AnimationCurve::Linear(0, 0, 1, 1);

private:
    void Awake() override;
    void OnDestroy() override;
    void SetInteractive(bool isOn);
    Kestrel::Engine::CanvasGroup* Group();

    Kestrel::Engine::Ref<Kestrel::Engine::CanvasGroup> canvasGroup_;
};

// The clear spot of the highlight's vignette, driven by "_Offset" and "_Tiling".
class FocusVignette final : public Kestrel::Engine::Component {
public:
    static void DeclareFields(Kestrel::Engine::FieldList<FocusVignette>& fields);
    void ConfigureVignette(Kestrel::Engine::Vector2 position, float size);
    // Hands out a reference to the component's own pointer, which is empty until material_ is
    // assigned. Copy it to keep the material beyond this component's life.
    const std::shared_ptr<Kestrel::Engine::Material>& GetMaterial() const { return material_; }

    Kestrel::Engine::Ref<Kestrel::Engine::Image> vignetteImage;
    float upscaleSize = 0.003f;

private:
    void Awake() override;
    void OnDestroy() override;

    std::shared_ptr<Kestrel::Engine::Material> material_;
    Kestrel::Engine::Ref<Kestrel::Engine::Canvas> canvas_;
};

// Gathers the scene pieces of the highlight, which it holds by Ref, and offers the operations that
// place, configure, show and hide them as one unit.
class FocusHighlight final : public Kestrel::Engine::Component {
public:
    static void DeclareFields(Kestrel::Engine::FieldList<FocusHighlight>& fields);

    void ToggleCanvas(bool isActive);
    void SetParent(Kestrel::Engine::Transform* parent);
    void SetPosition(Kestrel::Engine::Vector2 position);
    void ConfigureVisual(const FocusVisual& visual);
    // A newer show is starting: an earlier one that its cancellation ends leaves the state to it.
    void BeginShow() { ++showGeneration_; }
    Kestrel::Task<void> Show(Kestrel::CancellationToken token, bool shouldForceShow);
    Kestrel::Task<void> Hide(Kestrel::CancellationToken token);
    void ForceHide();
    // Gives the container's rect, not that of `root`. The method shares its name with the engine
    // type, so inside this class the type has to be written with its full qualification.
    Kestrel::Engine::RectTransform* RectTransform() const { return rectTransformContainer.Get(); }

    Kestrel::Engine::Ref<CanvasGroupAnimator> canvasGroupAnimator;
    Kestrel::Engine::Ref<Kestrel::Engine::RectTransform> root;
    Kestrel::Engine::Ref<FocusVignette> vignette;
    Kestrel::Engine::Ref<Kestrel::Engine::RectTransform> circleRoot;
    Kestrel::Engine::Ref<Kestrel::Engine::RectTransform> rectTransformContainer;
    int sortingOrder = 1000;

private:
    void Awake() override;
    void SetCircleActive(bool isActive);

    Kestrel::Engine::Ref<Kestrel::Engine::Transform> originalParent_;
    // Goes up by one with each BeginShow: a value read earlier as 4 that now reads 5 means a newer
    // show has begun.
    std::uint64_t showGeneration_ = 0;
};

class IFocusHighlight {
public:
    virtual ~IFocusHighlight() = default;
    // The look is taken by value, so the caller may change or drop its own copy while the task
    // runs.
    virtual Kestrel::Task<void> ShowHighlight(Kestrel::Engine::Transform& transform, FocusVisual visual,
                                              Kestrel::CancellationToken token) = 0;
    virtual Kestrel::Task<void> ShowHighlight(Kestrel::Engine::Transform& transform,
                                              Kestrel::CancellationToken token) = 0;
    virtual Kestrel::Task<void> Hide(bool shouldForce, Kestrel::CancellationToken token) = 0;
    virtual void ForceHide() = 0;
    virtual void SetParent(Kestrel::Engine::Transform* parent) = 0;
    virtual void ToggleCanvas(bool isActive) = 0;
};

// Does not own the highlight component, but shares ownership of the rect utility. It can be ended
// explicitly through Dispose as well as by destruction.
class FocusHighlightPreview final : public IFocusHighlight, public Kestrel::IDisposable {
public:
    FocusHighlightPreview(FocusHighlight& highlight, std::shared_ptr<Kestrel::ICameraRectTransformUtility> utility);
    ~FocusHighlightPreview() override;

    Kestrel::Task<void> ShowHighlight(Kestrel::Engine::Transform& transform, FocusVisual visual,
                                      Kestrel::CancellationToken token) override;
    Kestrel::Task<void> ShowHighlight(Kestrel::Engine::Transform& transform, Kestrel::CancellationToken token) override;
    Kestrel::Task<void> Hide(bool shouldForce, Kestrel::CancellationToken token) override;
    void ForceHide() override;
    void SetParent(Kestrel::Engine::Transform* parent) override;
    void ToggleCanvas(bool isActive) override;
    void Dispose() override;

private:
    // Static, with its Refs and shared pointer taken by value: the running task has no `this` to
    // depend on, and the highlight and target can be looked up again through their Refs after a
    // wait.
    static Kestrel::Task<void> Track(Kestrel::Engine::Ref<FocusHighlight> highlight,
                                     Kestrel::Engine::Ref<Kestrel::Engine::Transform> target, FocusVisual visual,
                                     std::shared_ptr<Kestrel::ICameraRectTransformUtility> utility,
                                     Kestrel::CancellationToken token);

    Kestrel::Engine::Ref<FocusHighlight> highlight_;
    std::shared_ptr<Kestrel::ICameraRectTransformUtility> rectTransformUtility_;
    // One source serves the whole preview, so reloading it ends whatever still runs on its earlier
    // token.
    Kestrel::ReloadableCancellationTokenSource reloadableCancellationTokenSource_{false};
    // Starts with FocusVisual's own defaults: circle and vignette shown, vignette size 1, no
    // forced show.
    FocusVisual defaultVisual_;
};

// Where a router's highlight goes, and what it does first.
class IFocusTarget {
public:
    virtual ~IFocusTarget() = default;
    // A scroll target answers false in every case; an override target answers with its own flag.
    virtual bool ShouldSkipProcess() const = 0;
    // Copies of a completion source share one result, so a target can keep its copy and complete
    // it later.
    virtual void OnFocusStart(Kestrel::CompletionSource<void> clickPromise) = 0;
    virtual Kestrel::Engine::Transform* Transform() = 0;
};

// Scrolls its list so that the target shows.
class ScrollFocusTarget final : public Kestrel::Engine::Component, public IFocusTarget {
public:
    static void DeclareFields(Kestrel::Engine::FieldList<ScrollFocusTarget>& fields);
    bool ShouldSkipProcess() const override { return false; }
    void OnFocusStart(Kestrel::CompletionSource<void> clickPromise) override;
    Kestrel::Engine::Transform* Transform() override;

    Kestrel::Engine::Ref<Kestrel::Engine::Transform> targetTransform;
    Kestrel::Engine::Ref<Kestrel::Engine::ScrollRect> scrollRect;
};

// A target another view decides on, which may also end the step in the router's place.
class OverrideFocusTarget final : public Kestrel::Engine::Component, public IFocusTarget {
public:
    // Takes a callback rather than a transform, so the element can be looked up later and need not
    // exist yet when this is called.
    void SetOverrideTarget(std::function<Kestrel::Engine::Transform*()> transformCallback,
                           bool shouldSkipRoutingProcess);
    void ProcessViewClick();
    bool ShouldSkipProcess() const override { return shouldSkipProcess_; }
    void OnFocusStart(Kestrel::CompletionSource<void> clickPromise) override;
    Kestrel::Engine::Transform* Transform() override;

private:
    std::function<Kestrel::Engine::Transform*()> transformReceiverCallback_;
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> targetTransform_;
    // Optional because a view click can arrive before focus has started, when there is no promise
    // to complete.
    std::optional<Kestrel::CompletionSource<void>> clickPromise_;
    // False until set, so by default the router handles the step itself.
    bool shouldSkipProcess_ = false;
};

}  // namespace Cobbleton::Ui
