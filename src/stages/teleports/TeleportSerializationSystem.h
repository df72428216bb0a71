/*
 * Binds the generic serialization of world objects with handlers to TeleportState, leaving the
 * base class to drive the three overrides.
 */
#pragma once

#include <memory>
#include <string>

#include "stages/records/TeleportState.h"
#include "world/handlers/WorldObjectWithHandlerSerializationSystem.h"

namespace Cobbleton::Stages {

// Late: a dirty teleport's record with its activation handler's state.
class TeleportSerializationSystem final
    : public Ecs::Handlers::WorldObjectWithHandlerSerializationSystem<TeleportState> {
protected:
    // Narrows the base filter to entities with a TeleportComponent.
    Kestrel::Ecs::FilterBuilder& OnPrepareMainFilter(Kestrel::Ecs::FilterBuilder& builder) override;
    void UpdateState(Kestrel::Ecs::Entity owner, TeleportState& state) override;
    // The new record starts from the two ids alone.
    std::shared_ptr<TeleportState> CreateState(Kestrel::Ecs::Entity owner, const std::string& modelId,
                                               const std::string& uniqueId) override;
};

}  // namespace Cobbleton::Stages
