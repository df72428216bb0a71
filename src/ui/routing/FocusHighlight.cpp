/*
 * Puts a highlight over a target transform, keeps it there while the target moves, and fades it in
 * and out. FocusHighlightPreview drives this: a show cancels the one before, launches Track to
 * follow the target each frame, and awaits the fade that FocusHighlight runs through
 * CanvasGroupAnimator. Its cancellation source is shared by Track and the fade-in, so hiding or a
 * newer show ends both. Refs are tested again after waits, because scene objects may be destroyed
 * meanwhile. The focus targets at the end supply the transform to highlight and, in one case,
 * complete a promise on a click.
 */
#include "ui/routing/FocusHighlight.h"

#include "camera/CameraInterfaces.h"
#include "platform/async/FrameWaits.h"
#include "platform/async/OperationCanceledException.h"
#include "platform/engine/Debug.h"
#include "platform/engine/math/Vector4.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/rendering/Material.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/tween/TweenAwait.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/Tweens.h"

namespace Cobbleton::Ui {

using namespace Kestrel;
using Engine::Vector2;
using Engine::Vector3;

void FocusVisual::DeclareFields(Engine::FieldList<FocusVisual>& fields) {
    fields.Add("rootOffset", &FocusVisual::rootOffset)
        .Add("showCircle", &FocusVisual::showCircle)
        .Add("circlePosition", &FocusVisual::circlePosition)
        .Add("showVignette", &FocusVisual::showVignette)
        .Add("vignetteSize", &FocusVisual::vignetteSize)
        .Add("shouldForceShow", &FocusVisual::shouldForceShow);
}

// --- CanvasGroupAnimator

void CanvasGroupAnimator::DeclareFields(Engine::FieldList<CanvasGroupAnimator>& fields) {
    fields.Add("fadeInOutTime", &CanvasGroupAnimator::fadeInOutTime)
        .Add("overrideCanvasGroupFields", &CanvasGroupAnimator::overrideCanvasGroupFields)
        .Add("fadeCurve", &CanvasGroupAnimator::fadeCurve);
}

void CanvasGroupAnimator::Awake() { canvasGroup_ = GetGameObject().GetComponent<Engine::CanvasGroup>(); }

void CanvasGroupAnimator::OnDestroy() {
    // Objects torn down with their runtime may outlive the tween manager.
    if (Tween::TweenManager::TryCurrent()) {
        Tween::Kill(this);
    }
}

// Looks the group up again when Awake has not run yet or the stored one is gone; the result may
// still be null.
Engine::CanvasGroup* CanvasGroupAnimator::Group() {
    if (!canvasGroup_) {
        canvasGroup_ = GetGameObject().GetComponent<Engine::CanvasGroup>();
    }
    return canvasGroup_.Get();
}

void CanvasGroupAnimator::SetInteractive(bool isOn) {
    // Without overrideCanvasGroupFields the raycast and interactable flags stay as they are, and
    // fades change just the alpha.
    if (Engine::CanvasGroup* group = Group(); group && overrideCanvasGroupFields) {
        group->SetBlocksRaycasts(isOn);
        group->SetInteractable(isOn);
    }
}

Task<void> CanvasGroupAnimator::FadeIn(CancellationToken token) {
    // Both fades carry this as their tween id, so the kill stops one in either direction before
    // the new one starts from the current alpha.
    Tween::Kill(this);
    Engine::Ref<Engine::CanvasGroup> group = Group();
    Engine::Ref<CanvasGroupAnimator> self(*this);
    // Speed is alpha per second: a time of 0.5 gives 2, so a fade from 0 takes 0.5 s and one
    // resumed at 0.5 takes half that. A time of 0 or less gets a speed so high that the fade is
    // over practically at once.
    const float speed = fadeInOutTime > 0 ? 1 / fadeInOutTime : 1e6f;
    auto tween = Tween::To([group] { return group ? group->Alpha() : 0.0f; },
                           [group](float alpha) {
                               if (group) {
                                   group->SetAlpha(alpha);
                               }
                           },
                           1.0f, speed)
                     .SetSpeedBased()
                     .SetEase(fadeCurve)
                     .SetId(this)
                     .OnComplete([self] {
                         if (self) {
                             self->SetInteractive(true);
                         }
                     });
    // Cancelling ends the wait and leaves the tween running, so the caller has to settle the
    // alpha; FocusHighlight does that through ForceHide.
    auto done = Tween::AwaitEnd(tween, token, Tween::TokenBehaviour::LeaveTween);
    co_await done;
}

Task<void> CanvasGroupAnimator::FadeOut(CancellationToken token) {
    Tween::Kill(this);
    // Switched off before the fade, where FadeIn switches on after it, so a group on its way out
    // takes no input.
    SetInteractive(false);
    Engine::Ref<Engine::CanvasGroup> group = Group();
    const float speed = fadeInOutTime > 0 ? 1 / fadeInOutTime : 1e6f;
    auto tween = Tween::To([group] { return group ? group->Alpha() : 0.0f; },
                           [group](float alpha) {
                               if (group) {
                                   group->SetAlpha(alpha);
                               }
                           },
                           0.0f, speed)
                     .SetSpeedBased()
                     .SetEase(fadeCurve)
                     .SetId(this);
    auto done = Tween::AwaitEnd(tween, token, Tween::TokenBehaviour::LeaveTween);
    co_await done;
}

void CanvasGroupAnimator::ForceFadeIn() {
    // A fade still running would overwrite the alpha set here on its next step.
    Tween::Kill(this);
    if (Engine::CanvasGroup* group = Group()) {
        group->SetAlpha(1);
    }
    SetInteractive(true);
}

void CanvasGroupAnimator::ForceFadeOut() {
    Tween::Kill(this);
    Engine::CanvasGroup* group = Group();
    if (!group) {
        return;
    }
    group->SetAlpha(0);
    SetInteractive(false);
}

// --- FocusVignette

void FocusVignette::DeclareFields(Engine::FieldList<FocusVignette>& fields) {
    fields.Add("vignetteImage", &FocusVignette::vignetteImage).Add("upscaleSize", &FocusVignette::upscaleSize);
}

void FocusVignette::Awake() {
    if (Engine::Image* image = vignetteImage.Get(); image && image->GetMaterial()) {
        // Works on a copy, so that the tiling and offset set later do not change a material other
        // images may share.
        material_ = std::make_shared<Engine::Material>(*image->GetMaterial());
        image->SetMaterial(material_);
    }
    canvas_ = GetComponentInParent<Engine::Canvas>(true);
}

void FocusVignette::OnDestroy() { material_.reset(); }

void FocusVignette::ConfigureVignette(Vector2 position, float size) {
    if (!canvas_) {
        canvas_ = GetComponentInParent<Engine::Canvas>(true);
    }
    if (material_) {
        const float planeDistance = canvas_ ? canvas_->PlaneDistance() : 100.0f;
        if (size > 0 && planeDistance > 0) {
            // A larger spot needs less tiling: size 2 with upscaleSize 1 gives 0.5 at plane
            // distance 100 and 1 at distance 50. Without a canvas the distance counts as 100,
            // which makes the last divisor 1.
            material_->SetFloat("_Tiling", (1 / size) * upscaleSize / (planeDistance / 100));
        } else {
            // A spot of no size, or a canvas on its camera, has no tiling: keep the last one.
            Engine::Debug::LogWarning("FocusVignette " + GetGameObject().Name() + ": vignette size " +
                                      std::to_string(size) + " and plane distance " + std::to_string(planeDistance) +
                                      " must be above 0, tiling kept");
        }
        material_->SetVector("_Offset", Engine::Vector4{position.x, position.y, 0, 0});
    }
}

// --- FocusHighlight

void FocusHighlight::DeclareFields(Engine::FieldList<FocusHighlight>& fields) {
    fields.Add("canvasGroupAnimator", &FocusHighlight::canvasGroupAnimator)
        .Add("root", &FocusHighlight::root)
        .Add("vignette", &FocusHighlight::vignette)
        .Add("circleRoot", &FocusHighlight::circleRoot)
        .Add("rectTransformContainer", &FocusHighlight::rectTransformContainer)
        .Add("sortingOrder", &FocusHighlight::sortingOrder);
}

void FocusHighlight::Awake() {
    ToggleCanvas(true);
    // Remembered for ForceHide, which moves the highlight back here after SetParent has put it
    // elsewhere.
    originalParent_ = GetTransform().Parent();
}

void FocusHighlight::ToggleCanvas(bool isActive) {
    auto* canvas = GetGameObject().GetComponent<Engine::Canvas>();
    if (isActive) {
        if (!canvas) {
            canvas = &GetGameObject().AddComponent<Engine::Canvas>();
        }
        // Override sorting lets this canvas draw at its own sortingOrder instead of the order of
        // the canvas above it. Calling with true again just reapplies both values.
        canvas->SetOverrideSorting(true);
        canvas->SetSortingOrder(sortingOrder);
    } else if (canvas) {
        Engine::Object::Destroy(canvas);
    }
}

void FocusHighlight::SetParent(Engine::Transform* parent) { GetTransform().SetParent(parent, true); }

void FocusHighlight::SetPosition(Vector2 position) {
    if (Engine::RectTransform* rect = root.Get()) {
        rect->SetAnchoredPosition(position);
    }
}

void FocusHighlight::SetCircleActive(bool isActive) {
    if (Engine::RectTransform* circle = circleRoot.Get()) {
        circle->GetGameObject().SetActive(isActive);
    }
}

void FocusHighlight::ConfigureVisual(const FocusVisual& visual) {
    SetCircleActive(visual.showCircle);
    if (Engine::RectTransform* circle = circleRoot.Get()) {
        circle->SetAnchoredPosition(visual.circlePosition);
    }
    if (FocusVignette* spot = vignette.Get()) {
        spot->GetGameObject().SetActive(visual.showVignette);
        // Read from the root after it was moved, so SetPosition has to come before this call, as
        // it does in Track.
        const Vector3 position = root ? root->GetTransform().Position() : Vector3{};
        spot->ConfigureVignette({position.x, position.y}, visual.vignetteSize);
    }
}

Task<void> FocusHighlight::Show(CancellationToken token, bool shouldForceShow) {
    Engine::Ref<FocusHighlight> self(*this);
    // Compared after the wait: if the number has changed, a newer show owns the highlight, and
    // this cancelled one must not hide it.
    const std::uint64_t generation = showGeneration_;
    CanvasGroupAnimator* animator = canvasGroupAnimator.Get();
    if (shouldForceShow) {
        if (animator) {
            animator->ForceFadeIn();
        }
    } else if (animator) {
        auto fade = animator->FadeIn(token);
        const bool cancelled = co_await fade.SuppressCancellation();
        if (cancelled && self && self->showGeneration_ == generation) {
            self->ForceHide();
        }
    }
    if (token.IsCancellationRequested()) {
        if (!animator && self && self->showGeneration_ == generation) {
            self->ForceHide();
        }
        // The suppressed cancellation is raised again here so that the caller learns of it; the
        // check also catches a token cancelled before a forced show or just after the fade.
        throw OperationCanceledException(token);
    }
    if (self) {
        self->SetCircleActive(true);
    }
}

Task<void> FocusHighlight::Hide(CancellationToken token) {
    Engine::Ref<FocusHighlight> self(*this);
    if (CanvasGroupAnimator* animator = canvasGroupAnimator.Get()) {
        auto fade = animator->FadeOut(token);
        const bool cancelled = co_await fade.SuppressCancellation();
        // A cancelled hide jumps to the hidden state instead of stopping half-faded, then throws.
        if (cancelled && self) {
            self->ForceHide();
        }
    }
    if (token.IsCancellationRequested()) {
        throw OperationCanceledException(token);
    }
    if (self) {
        self->SetCircleActive(false);
        self->ToggleCanvas(true);
    }
}

void FocusHighlight::ForceHide() {
    if (CanvasGroupAnimator* animator = canvasGroupAnimator.Get()) {
        animator->ForceFadeOut();
    }
    SetCircleActive(false);
    GetTransform().SetParent(originalParent_.Get(), true);
    ToggleCanvas(true);
}

// --- FocusHighlightPreview

FocusHighlightPreview::FocusHighlightPreview(FocusHighlight& highlight,
                                             std::shared_ptr<ICameraRectTransformUtility> utility)
    : highlight_(highlight), rectTransformUtility_(std::move(utility)) {}

FocusHighlightPreview::~FocusHighlightPreview() { reloadableCancellationTokenSource_.Cancel(); }

void FocusHighlightPreview::Dispose() { reloadableCancellationTokenSource_.Cancel(); }

Task<void> FocusHighlightPreview::ShowHighlight(Engine::Transform& transform, CancellationToken token) {
    return ShowHighlight(transform, defaultVisual_, std::move(token));
}

Task<void> FocusHighlightPreview::ShowHighlight(Engine::Transform& transform, FocusVisual visual,
                                                CancellationToken token) {
    FocusHighlight* highlight = highlight_.Get();
    if (!highlight) {
        co_return;
    }
    // Called before the cancel below, since cancelling can let the older Show continue, and that
    // one compares showGeneration_ to decide whether to hide.
    highlight->BeginShow();
    reloadableCancellationTokenSource_.CancelAndReload(token);
    const CancellationToken showToken = reloadableCancellationTokenSource_.Token();
    // Launched ahead of the fade, because its first step places the highlight and sets its
    // visuals.
    Track(highlight_, Engine::Ref<Engine::Transform>(transform), visual, rectTransformUtility_, showToken).Forget();
    auto show = highlight->Show(showToken, visual.shouldForceShow);
    co_await show;
}

// Works on its parameters alone, which the coroutine keeps, so it does not depend on the preview
// staying alive. It ends when the token is cancelled or when the target or the highlight is gone.
Task<void> FocusHighlightPreview::Track(Engine::Ref<FocusHighlight> highlight, Engine::Ref<Engine::Transform> target,
                                        FocusVisual visual, std::shared_ptr<ICameraRectTransformUtility> utility,
                                        CancellationToken token) {
    // The first step always places it, even on a target at the world origin.
    std::optional<Vector3> last;
    while (!token.IsCancellationRequested() && target && highlight) {
        const Vector3 position = target->Position();
        // The limit is a squared distance, so 1e-10 stands for a move of 0.00001. The last
        // position changes just on an update, so slow drift adds up until it passes the limit.
        if (!last || (*last - position).SqrMagnitude() >= 1e-10f) {
            if (Engine::RectTransform* container = highlight->RectTransform()) {
                const Vector2 local = utility->WorldToLocalInRectangle(*container, position);
                highlight->SetPosition(local + visual.rootOffset);
            }
            highlight->ConfigureVisual(visual);
            last = position;
        }
        const bool cancelled = co_await NextFrame(token).SuppressCancellation();
        if (cancelled) {
            co_return;
        }
    }
}

Task<void> FocusHighlightPreview::Hide(bool shouldForce, CancellationToken token) {
    // Ends Track and a pending Show first, so that neither works against the hide.
    reloadableCancellationTokenSource_.Cancel();
    FocusHighlight* highlight = highlight_.Get();
    if (!highlight) {
        co_return;
    }
    if (shouldForce) {
        highlight->ForceHide();
        co_return;
    }
    auto hide = highlight->Hide(token);
    co_await hide;
}

void FocusHighlightPreview::ForceHide() {
    reloadableCancellationTokenSource_.Cancel();
    if (FocusHighlight* highlight = highlight_.Get()) {
        highlight->ForceHide();
    }
}

void FocusHighlightPreview::SetParent(Engine::Transform* parent) {
    if (FocusHighlight* highlight = highlight_.Get()) {
        highlight->SetParent(parent);
    }
}

void FocusHighlightPreview::ToggleCanvas(bool isActive) {
    if (FocusHighlight* highlight = highlight_.Get()) {
        highlight->ToggleCanvas(isActive);
    }
}

// --- focus targets

void ScrollFocusTarget::DeclareFields(Engine::FieldList<ScrollFocusTarget>& fields) {
    fields.Add("targetTransform", &ScrollFocusTarget::targetTransform).Add("scrollRect", &ScrollFocusTarget::scrollRect);
}

void ScrollFocusTarget::OnFocusStart(CompletionSource<void>) {
    if (!scrollRect) {
        scrollRect = GetComponentInParent<Engine::ScrollRect>(true);
    }
    Engine::ScrollRect* list = scrollRect.Get();
    if (!list || !list->Content()) {
        return;
    }
    // The index is this object's place among its siblings, so it matches the count below when the
    // object is a direct child of the content.
    const int index = GetTransform().GetSiblingIndex();
    const int count = list->Content()->GetTransform().ChildCount();
    // Position 1 is the top and 0 the bottom: of 5 items, index 0 gives 1, index 2 gives 0.6, and
    // the last gives 0. The condition also keeps a count of 0 away from the division.
    list->SetVerticalNormalizedPosition(index < count - 1 ? 1 - static_cast<float>(index) / static_cast<float>(count)
                                                          : 0.0f);
}

Engine::Transform* ScrollFocusTarget::Transform() { return targetTransform.Get(); }

void OverrideFocusTarget::SetOverrideTarget(std::function<Engine::Transform*()> transformCallback,
                                            bool shouldSkipRoutingProcess) {
    transformReceiverCallback_ = std::move(transformCallback);
    shouldSkipProcess_ = shouldSkipRoutingProcess;
}

void OverrideFocusTarget::OnFocusStart(CompletionSource<void> clickPromise) {
    clickPromise_ = std::move(clickPromise);
    // The callback is asked at each focus start, so it can name an object that did not exist when
    // it was set.
    targetTransform_ = transformReceiverCallback_ ? transformReceiverCallback_() : nullptr;
}

Engine::Transform* OverrideFocusTarget::Transform() {
    // Falls back to the object itself without a callback, after a null answer, or once the target
    // is destroyed.
    return targetTransform_ ? targetTransform_.Get() : &GetTransform();
}

void OverrideFocusTarget::ProcessViewClick() {
    if (clickPromise_) {
        CompletionSource<void> click = *clickPromise_;
        // Cleared before the result is set, because completing may start the next focus, whose new
        // promise must not be wiped. A second click finds nothing to complete.
        clickPromise_.reset();
        click.TrySetResult();
    }
}

}  // namespace Cobbleton::Ui
