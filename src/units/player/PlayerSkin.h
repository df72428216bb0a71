#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ecs/Entity.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/scenes/Fields.h"

namespace Kestrel::Engine {
class GameObject;
class SkinnedMeshRenderer;
}  // namespace Kestrel::Engine

namespace Cobbleton::Units {

// The skinned parts of the player's model.
enum class PlayerSkinType { Main = 0, Brows = 1, Cloth = 2, Glass = 3, Hair = 4, Head = 5 };

}  // namespace Cobbleton::Units

template <>
struct Kestrel::Engine::EnumNames<Cobbleton::Units::PlayerSkinType> {
    static constexpr std::array<std::pair<Cobbleton::Units::PlayerSkinType, std::string_view>, 6> values{{
        {Cobbleton::Units::PlayerSkinType::Main, "Main"},
        {Cobbleton::Units::PlayerSkinType::Brows, "Brows"},
        {Cobbleton::Units::PlayerSkinType::Cloth, "Cloth"},
        {Cobbleton::Units::PlayerSkinType::Glass, "Glass"},
        {Cobbleton::Units::PlayerSkinType::Hair, "Hair"},
        {Cobbleton::Units::PlayerSkinType::Head, "Head"},
    }};
};

namespace Cobbleton::Units {

// One entry of a skin's part map: the renderer of that part.
struct PlayerSkinPart {
    PlayerSkinType type = PlayerSkinType::Main;
    Kestrel::Engine::Ref<Kestrel::Engine::SkinnedMeshRenderer> renderer;

    // "type" (a PlayerSkinType name or number), "renderer".
    static void DeclareFields(Kestrel::Engine::FieldList<PlayerSkinPart>& fields);
};

// The skinned parts of the player's model, or of an override skin asset (there: the renderers that
// replace those parts and the extra objects to add). The worn model dresses in an override by
// showing copies of its renderers, bound to the model's own skeleton, in place of its own, and
// undresses by switching its own back on and destroying the copies.
// Scene files: {"type": "PlayerSkin", "fields": {"renderers": [{"type": "Hair", "renderer": {"ref": 3}}],
// "auxiliaryParts": [{"ref": 7}]}}.
class PlayerSkin final : public Kestrel::Engine::Component {
public:
    static void DeclareFields(Kestrel::Engine::FieldList<PlayerSkin>& fields);

    // The key of the override in force; empty while the model shows its own parts.
    const std::string& CurrentSkinGuid() const { return currentSkinGuid; }
    // Takes off any override, then wears `overrideSkin` under `skinGuid`: each part the override
    // provides is replaced, the rest stay; its extra objects are copied onto the model. None
    // undresses and clears the key.
    void SetOverrideSkin(const std::string& skinGuid, const std::shared_ptr<PlayerSkin>& overrideSkin);
    void SetOverrideSkin(const std::string& skinGuid, const PlayerSkin* overrideSkin);
    // Shows the own parts again and destroys the copies; the key stays.
    void ResetSkin();

    // The own renderer of a part (null when the model has none).
    Kestrel::Engine::SkinnedMeshRenderer* Renderer(PlayerSkinType type) const;
    // The copy shown for a part (null when the part is not overridden).
    Kestrel::Engine::SkinnedMeshRenderer* OverrideRenderer(PlayerSkinType type) const;
    const std::vector<Kestrel::Engine::Ref<Kestrel::Engine::GameObject>>& AuxiliaryParts() const {
        return auxiliaryParts;
    }

private:
    std::vector<PlayerSkinPart> renderers;
    std::vector<Kestrel::Engine::Ref<Kestrel::Engine::GameObject>> auxiliaryParts;
    std::map<PlayerSkinType, Kestrel::Engine::Ref<Kestrel::Engine::SkinnedMeshRenderer>> overrideRenderers;
    std::string currentSkinGuid;
};

// The skin object that receives skins.
struct SkinWearerComponent {
    Kestrel::Engine::Ref<PlayerSkin> skin;
};

// Request: put the saved skin back on the player once its asset is loaded.
struct RestoreSkinRequest {
    std::string skinGuid;
};

// The player's skin object and the entity of its preview (none until the preview is made).
struct PlayerPreviewReference {
    Kestrel::Engine::Ref<PlayerSkin> skin;
    Kestrel::Ecs::Entity preview;
};

}  // namespace Cobbleton::Units
