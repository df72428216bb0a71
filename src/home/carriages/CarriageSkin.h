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
}  // namespace Kestrel::Engine

namespace Cobbleton::Home {

class CarriageWorkerPlacement;

// The look of one carriage level: its renderers, the objects only an active carriage shows, and
// its worker places.
class CarriageSkin final : public Kestrel::Engine::Component {
public:
    static void DeclareFields(Kestrel::Engine::FieldList<CarriageSkin>& fields);

    // None when the skin has no workplaces.
    CarriageWorkerPlacement* WorkerPlacement() const { return workerPlacement.Get(); }
    void DisableActiveOnlyObjects();
    // Every material slot of every renderer takes `material` (the construction look).
    void SetMaterial(const std::shared_ptr<Kestrel::Engine::Material>& material);

    std::vector<Kestrel::Engine::Ref<Kestrel::Engine::Renderer>> skinRenderers;
    std::vector<Kestrel::Engine::Ref<Kestrel::Engine::GameObject>> activeOnlyObjects;
    // Where the skin's workers stand.
    Kestrel::Engine::Ref<CarriageWorkerPlacement> workerPlacement;
};

}  // namespace Cobbleton::Home
