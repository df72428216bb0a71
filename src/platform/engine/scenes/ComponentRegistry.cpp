/*
 * Maps component names and C++ types to the descriptions used to read components from data. The
 * shared registry is built on first use with the engine's own components already in it, and
 * further types join through Add. Each description is owned once and indexed twice, by name and by
 * type, so both lookups return the same object. A name belongs to one type and a type to one name;
 * Add enforces both.
 */
#include "platform/engine/scenes/ComponentRegistry.h"

#include <fmt/format.h>

#include "platform/base/Exceptions.h"
#include "platform/engine/animation/Animation.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/camera/Camera.h"
#include "platform/engine/input/OnScreenControl.h"
#include "platform/engine/localization/LocalizeStringEvent.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/TypeName.h"
#include "platform/engine/particles/ParticleSystem.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Collider2D.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/splines/Spline.h"
#include "platform/engine/rendering/Renderer.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/InputField.h"
#include "platform/engine/ui/Layout.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/engine/ui/Selectable.h"
#include "platform/engine/ui/SlicedFilledImage.h"
#include "platform/engine/ui/Text.h"

namespace Kestrel::Engine {

// fieldsOf yields the object that the field table fills in, so the values in the data land in that
// object rather than in the description.
void ComponentType::ReadFields(Component& component, const FieldValue& value) const {
    fields.ReadObject(fieldsOf(component), value);
}

// The local static is built once, on the first call, even if several threads arrive together. The
// constructor must not call Global() itself, as that would re-enter the unfinished initialisation.
ComponentRegistry& ComponentRegistry::Global() {
    static ComponentRegistry registry;
    return registry;
}

// The strings are the names that Find looks up, so renaming one breaks data that uses the old
// name. A new engine component needs a line here to be found by name without further registration.
ComponentRegistry::ComponentRegistry() {
    Register<BoxCollider>("BoxCollider");
    Register<SplineContainer>("SplineContainer");
    Register<SplineAnimate>("SplineAnimate");
    Register<Rigidbody>("Rigidbody");
    Register<SphereCollider>("SphereCollider");
    Register<CapsuleCollider>("CapsuleCollider");
    Register<BoxCollider2D>("BoxCollider2D");
    Register<CircleCollider2D>("CircleCollider2D");
    Register<MeshRenderer>("MeshRenderer");
    Register<SkinnedMeshRenderer>("SkinnedMeshRenderer");
    Register<SpriteRenderer>("SpriteRenderer");
    Register<LineRenderer>("LineRenderer");
    Register<SpriteMask>("SpriteMask");
    Register<SortingGroup>("SortingGroup");
    Register<Animator>("Animator");
    Register<Animation>("Animation");
    Register<LocalizeStringEvent>("LocalizeStringEvent");
    Register<ParticleSystem>("ParticleSystem");
    Register<ParticleSystemRenderer>("ParticleSystemRenderer");
    Register<AudioSource>("AudioSource");
    Register<AudioListener>("AudioListener");
    Register<Camera>("Camera");
    Register<UniversalAdditionalCameraData>("UniversalAdditionalCameraData");
    Register<RectTransform>("RectTransform");
    Register<Canvas>("Canvas");
    Register<CanvasGroup>("CanvasGroup");
    Register<Image>("Image");
    Register<RawImage>("RawImage");
    Register<SlicedFilledImage>("SlicedFilledImage");
    Register<Text>("Text");
    Register<Button>("Button");
    Register<Toggle>("Toggle");
    Register<ToggleGroup>("ToggleGroup");
    Register<Slider>("Slider");
    Register<ScrollRect>("ScrollRect");
    Register<InputField>("InputField");
    Register<LayoutElement>("LayoutElement");
    Register<HorizontalLayoutGroup>("HorizontalLayoutGroup");
    Register<VerticalLayoutGroup>("VerticalLayoutGroup");
    Register<GridLayoutGroup>("GridLayoutGroup");
    Register<ContentSizeFitter>("ContentSizeFitter");
    Register<GraphicRaycaster>("GraphicRaycaster");
    Register<PhysicsRaycaster>("PhysicsRaycaster");
    Register<EventSystem>("EventSystem");
    Register<OnScreenStick>("OnScreenStick");
}

// Takes ownership of the description and returns the registered one, which may be an earlier
// object than the one passed in.
const ComponentType& ComponentRegistry::Add(std::unique_ptr<ComponentType> type) {
    const auto byName = byName_.find(type->name);
    if (byName != byName_.end()) {
        // Registering the same type again under the same name is harmless: the first description
        // stays and the new one is discarded. The same name for another type throws below.
        if (byName->second->type == type->type) {
            return *byName->second;
        }
        throw ArgumentException(fmt::format("The component type name \"{}\" is already taken by {}",
                                            type->name, TypeName(byName->second->type)));
    }
    // Here the name is free, but the type may already have a different one. A second name is
    // refused, since NameOf could then not give a single answer.
    if (const auto byType = byType_.find(type->type); byType != byType_.end()) {
        throw ArgumentException(
            fmt::format("{} is already registered as \"{}\"", TypeName(type->type), byType->second->name));
    }
    // The raw pointer is taken before ownership moves away, as `type` is null afterwards. Both
    // indexes point at the heap object, whose address does not change when it is moved into
    // types_.
    ComponentType* added = type.get();
    types_.push_back(std::move(type));
    byName_.emplace(added->name, added);
    byType_.emplace(added->type, added);
    return *added;
}

// Gives null for an unknown name, so callers must check. The match is exact, including case.
const ComponentType* ComponentRegistry::Find(std::string_view name) const {
    const auto at = byName_.find(std::string(name));
    return at != byName_.end() ? at->second : nullptr;
}

const ComponentType* ComponentRegistry::Find(std::type_index type) const {
    const auto at = byType_.find(type);
    return at != byType_.end() ? at->second : nullptr;
}

// Looks up the component's exact type, so a class derived from a registered one is not found under
// its base's name. Unregistered types fall back to the name of the C++ type, which Find may not
// know.
std::string ComponentRegistry::NameOf(const Component& component) const {
    const std::type_index type(typeid(component));
    if (const ComponentType* found = Find(type)) {
        return found->name;
    }
    return TypeName(typeid(component));
}

}  // namespace Kestrel::Engine
