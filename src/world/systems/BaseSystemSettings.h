#pragma once

namespace Cobbleton::Ecs::Systems {

// The base of the settings records some systems receive (editor data, one per type).
class BaseSystemSettings {
public:
    virtual ~BaseSystemSettings() = default;
};

}  // namespace Cobbleton::Ecs::Systems
