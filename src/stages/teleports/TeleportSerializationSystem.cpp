/*
 * Supplies the teleport-specific parts of the shared serialization: which entities it covers and
 * how a new record is made.
 */
#include "stages/teleports/TeleportSerializationSystem.h"

#include "stages/teleports/TeleportComponents.h"

namespace Cobbleton::Stages {

Kestrel::Ecs::FilterBuilder& TeleportSerializationSystem::OnPrepareMainFilter(
    Kestrel::Ecs::FilterBuilder& builder) {
    return builder.With<TeleportComponent>();
}

// Nothing to copy: a TeleportComponent is built from the model at spawn, so the record needs no
// teleport fields refreshed here.
void TeleportSerializationSystem::UpdateState(Kestrel::Ecs::Entity, TeleportState&) {}

std::shared_ptr<TeleportState> TeleportSerializationSystem::CreateState(Kestrel::Ecs::Entity,
                                                                        const std::string& modelId,
                                                                        const std::string& uniqueId) {
    return std::make_shared<TeleportState>(modelId, uniqueId);
}

}  // namespace Cobbleton::Stages
