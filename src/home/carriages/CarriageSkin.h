#pragma once

#include <memory>
#include <vector>

#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/scenes/Fields.h"

namespace Kestrel::Engine {
class GameObject;
class Material;
class Renderer;
class Transform;
}  // namespace Kestrel::Engine

namespace Cobbleton::Home {

// The look of one carriage level: its renderers, the objects only an active carriage shows, and
// its worker places.
class CarriageSkin final : public Kestrel::Engine::Component {
public:
    static void DeclareFields(Kestrel::Engine::FieldList<CarriageSkin>& fields);

    const std::vector<Kestrel::Engine::Ref<Kestrel::Engine::Transform>>& WorkerPlacement() const {
        return workerPlacement;
    }
    void DisableActiveOnlyObjects();
    // Every material slot of every renderer takes `material` (the construction look).
    void SetMaterial(const std::shared_ptr<Kestrel::Engine::Material>& material);

    std::vector<Kestrel::Engine::Ref<Kestrel::Engine::Renderer>> skinRenderers;
    std::vector<Kestrel::Engine::Ref<Kestrel::Engine::GameObject>> activeOnlyObjects;
    // Where the skin's workers stand.
    std::vector<Kestrel::Engine::Ref<Kestrel::Engine::Transform>> workerPlacement;
};

}  // namespace Cobbleton::Home
