/*
 * Switches a carriage skin's look through references declared as fields, skipping any that are
 * empty so the rest still change.
 */
#include "home/carriages/CarriageSkin.h"

#include "home/reception/CarriageWorkerPlacement.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/rendering/Material.h"
#include "platform/engine/rendering/Renderer.h"

namespace Cobbleton::Home {

void CarriageSkin::DeclareFields(Kestrel::Engine::FieldList<CarriageSkin>& fields) {
    fields.Add("skinRenderers", &CarriageSkin::skinRenderers)
        .Add("activeOnlyObjects", &CarriageSkin::activeOnlyObjects)
        .Add("workerPlacement", &CarriageSkin::workerPlacement);
}

// Only hides: no method of this class shows the objects again.
void CarriageSkin::DisableActiveOnlyObjects() {
    for (const auto& object : activeOnlyObjects) {
        if (object) {
            object->SetActive(false);
        }
    }
}

void CarriageSkin::SetMaterial(const std::shared_ptr<Kestrel::Engine::Material>& material) {
    for (const auto& renderer : skinRenderers) {
        if (renderer) {
            // The new list is as long as the current one, so each slot is covered: a renderer with
            // three materials gets `material` three times.
            renderer->SetMaterials(
                std::vector<std::shared_ptr<Kestrel::Engine::Material>>(renderer->SharedMaterials().size(), material));
        }
    }
}

}  // namespace Cobbleton::Home
