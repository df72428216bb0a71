#pragma once

#include <string>

#include "platform/engine/scenes/Fields.h"

namespace Cobbleton::Ecs::UniqueId {

// The unique id of a placed object (set in the editor through UniqueIdProvider).
struct UniqueIdComponent {
    std::string id;

    static void DeclareFields(Kestrel::Engine::FieldList<UniqueIdComponent>& fields) {
        fields.Add("id", &UniqueIdComponent::id);
    }
};

}  // namespace Cobbleton::Ecs::UniqueId
