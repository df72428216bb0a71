/*
 * Fades a material property up when the unit touches an XRayLight collider and down when it
 * leaves. Start collects the renderers, the trigger callbacks choose the goal, and one tween at a
 * time feeds Apply, which records the value and writes it to every material.
 */
#include "world/decor/XRay.h"

#include "platform/engine/objects/GameObject.h"
#include "platform/engine/rendering/Material.h"
#include "platform/engine/rendering/Renderer.h"
#include "platform/engine/rendering/Shader.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/scenes/Fields.h"
#include "platform/tween/Tweens.h"

namespace Cobbleton::Gameplay::XRay {

XRayVisibilityController::XRayVisibilityController() {
    // Trigger callbacks and Start only.
    DropAllMessages();
}

int XRayVisibilityController::XRayOpacity() {
    // The property id is looked up on the first call and reused afterwards.
    static const int id = Kestrel::Engine::Shader::PropertyToID("_XRayOpacity");
    return id;
}

void XRayVisibilityController::DeclareFields(Kestrel::Engine::FieldList<XRayVisibilityController>& fields) {
    fields.Add("xRayTransitionDuration", &XRayVisibilityController::xRayTransitionDuration)
        .Add("skin", &XRayVisibilityController::skin);
}

void XRayVisibilityController::Start() {
    characterMeshes.clear();
    if (auto* root = skin.Get()) {
        std::vector<Kestrel::Engine::SkinnedMeshRenderer*> found;
        // The true argument takes in inactive children too, so parts of the skin shown later are
        // also faded.
        root->GetComponentsInChildren(found, true);
        characterMeshes.assign(found.begin(), found.end());
    }
}

void XRayVisibilityController::OnTriggerEnter(Kestrel::Engine::Collider& other) {
    if (other.GetComponent<XRayLight>() != nullptr) {
        Transition(1);
    }
}

void XRayVisibilityController::OnTriggerExit(Kestrel::Engine::Collider& other) {
    if (other.GetComponent<XRayLight>() != nullptr) {
        Transition(0);
    }
}

void XRayVisibilityController::Transition(float value) {
    // Two running tweens would both write xRayValue, so the old one has to stop first.
    xRayTween.Kill();
    // From where the last transition stood, so that leaving halfway fades back from there.
    xRayTween = Kestrel::Tween::Float(xRayValue, value, xRayTransitionDuration, [this](float current) { Apply(current); });
    // A fade always takes the full duration, however short the way: leaving at 0.5 goes from 0.5
    // to 0 in the same 0.3 s. The link ties the tween to the game object's lifetime.
    xRayTween.SetLink(GetGameObject());
}

void XRayVisibilityController::Apply(float value) {
    xRayValue = value;
    for (auto& mesh : characterMeshes) {
        if (auto* renderer = mesh.Get()) {
            if (auto material = renderer->GetMaterial()) {
                material->SetFloat(XRayOpacity(), value);
            }
        }
    }
}

void XRayVisibilityController::OnDestroy() {
    // The tween's callback captures this object, so it must not outlive it.
    xRayTween.Kill();
}

}  // namespace Cobbleton::Gameplay::XRay
