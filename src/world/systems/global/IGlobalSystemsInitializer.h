#pragma once

namespace Cobbleton::Ecs::Systems::Global {

// Pushes the two global groups (pre-stage, then post-stage). Start-up calls it once, after the
// stage entry is restored and before the first stage is loaded; the groups are never removed.
class IGlobalSystemsInitializer {
public:
    virtual ~IGlobalSystemsInitializer() = default;
    virtual void Initialize() = 0;
};

}  // namespace Cobbleton::Ecs::Systems::Global
