#pragma once

#include <string>

#include "platform/ecs/Entity.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/Ref.h"

namespace Cobbleton::Units {

// The object of the player's model that takes skins; the skin in force is `CurrentSkinGuid`
// (empty: the model's own). (Its renderers and overrides come with the skins.)
// Scene files: {"type": "PlayerSkin"}.
class PlayerSkin final : public Kestrel::Engine::Component {
public:
    const std::string& CurrentSkinGuid() const { return currentSkinGuid; }

private:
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
