/*
 * Dresses the player model in an override skin and takes it off again. Dressing always undresses
 * first, then copies the override's renderers and extra objects onto the model, switches the
 * replaced parts off and remembers the copies. Undressing works from those remembered copies: it
 * switches the parts back on and destroys what was added.
 */
#include "units/player/PlayerSkin.h"

#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/rendering/Renderer.h"
#include "platform/engine/scenes/Template.h"

namespace Cobbleton::Units {

using Kestrel::Engine::GameObject;
using Kestrel::Engine::SkinnedMeshRenderer;

void PlayerSkinPart::DeclareFields(Kestrel::Engine::FieldList<PlayerSkinPart>& fields) {
    fields.Add("type", &PlayerSkinPart::type).Add("renderer", &PlayerSkinPart::renderer);
}

void PlayerSkin::DeclareFields(Kestrel::Engine::FieldList<PlayerSkin>& fields) {
    fields.Add("renderers", &PlayerSkin::renderers).Add("auxiliaryParts", &PlayerSkin::auxiliaryParts);
}

// The first entry of a type wins; a later one of the same type is not looked at.
SkinnedMeshRenderer* PlayerSkin::Renderer(PlayerSkinType type) const {
    for (const PlayerSkinPart& part : renderers) {
        if (part.type == type) {
            return part.renderer.Get();
        }
    }
    return nullptr;
}

SkinnedMeshRenderer* PlayerSkin::OverrideRenderer(PlayerSkinType type) const {
    const auto found = overrideRenderers.find(type);
    return found != overrideRenderers.end() ? found->second.Get() : nullptr;
}

void PlayerSkin::SetOverrideSkin(const std::string& skinGuid, const std::shared_ptr<PlayerSkin>& overrideSkin) {
    SetOverrideSkin(skinGuid, overrideSkin.get());
}

void PlayerSkin::SetOverrideSkin(const std::string& skinGuid, const PlayerSkin* overrideSkin) {
    // Must come first: a part still in overrideRenderers would be skipped by the contains test
    // below, and the old copy would stay on.
    ResetSkin();
    if (overrideSkin == nullptr) {
        // The empty key is what makes PlayerSerializationSystem save no skin.
        currentSkinGuid.clear();
        return;
    }
    currentSkinGuid = skinGuid;
    for (const PlayerSkinPart& part : renderers) {
        SkinnedMeshRenderer* own = part.renderer.Get();
        SkinnedMeshRenderer* replacement = overrideSkin->Renderer(part.type);
        // A part listed twice is dressed once; a second copy would replace the first in the map,
        // and ResetSkin could no longer destroy the first.
        if (own == nullptr || replacement == nullptr || overrideRenderers.contains(part.type)) {
            continue;
        }
        GameObject& copyObject =
            Kestrel::Engine::Instantiate(replacement->GetGameObject(), own->GetTransform().Parent(), false);
        auto* copy = copyObject.GetComponent<SkinnedMeshRenderer>();
        if (copy == nullptr) {
            // The own part has not been switched off yet, so it simply stays as it was.
            Kestrel::Engine::Object::Destroy(&copyObject);
            continue;
        }
        // Named as the own part, so that lookups by name find it, and deformed by this skeleton.
        copyObject.SetName(own->GetGameObject().Name());
        copy->SetRootBone(own->RootBone());
        copy->SetBones(own->Bones());
        overrideRenderers[part.type] = copy;
        own->GetGameObject().SetActive(false);
    }
    for (const auto& extra : overrideSkin->auxiliaryParts) {
        if (const GameObject* original = extra.Get()) {
            auxiliaryParts.emplace_back(&Kestrel::Engine::Instantiate(*original, &GetTransform(), false));
        }
    }
}

void PlayerSkin::ResetSkin() {
    for (const PlayerSkinPart& part : renderers) {
        const auto found = overrideRenderers.find(part.type);
        if (found == overrideRenderers.end()) {
            continue;
        }
        if (SkinnedMeshRenderer* own = part.renderer.Get()) {
            // Only parts with an entry in overrideRenderers are switched on; others keep their
            // state.
            own->GetGameObject().SetActive(true);
        }
        if (SkinnedMeshRenderer* copy = found->second.Get()) {
            Kestrel::Engine::Object::Destroy(&copy->GetGameObject());
        }
    }
    overrideRenderers.clear();
    for (const auto& extra : auxiliaryParts) {
        Kestrel::Engine::Object::Destroy(extra.Get());
    }
    auxiliaryParts.clear();
}

}  // namespace Cobbleton::Units
