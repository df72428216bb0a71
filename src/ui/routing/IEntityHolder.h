#pragma once

#include "platform/ecs/Entity.h"

namespace Cobbleton::Ui {

// A page or router that stands for an ECS entity (a carriage).
class IEntityHolder {
public:
    virtual ~IEntityHolder() = default;
    virtual Kestrel::Ecs::Entity Entity() const = 0;
};

}  // namespace Cobbleton::Ui
