#pragma once

#include "platform/ecs/Filter.h"
#include "world/systems/SimpleInitializer.h"

namespace Cobbleton::Ecs::Common::Destroy {

// Ties entities to a stage's system group: bound among the group's initializers, it makes the
// world dispose AlsoDestroy components (so destroying an owner destroys its members) and, when the
// group is removed, disposes every entity that carries DestroyOnDisposeFlag.
class DestroyOnDisposeSystem final : public Systems::SimpleInitializer {
public:
    void OnAwake() override;
    void Dispose() override;

private:
    Kestrel::Ecs::Filter* filter_ = nullptr;
};

}  // namespace Cobbleton::Ecs::Common::Destroy
