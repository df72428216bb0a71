#pragma once

#include <memory>

#include "platform/async/CancellationToken.h"
#include "platform/async/Task.h"
#include "platform/ecs/Entity.h"

namespace Cobbleton::Stages {
class CarriageDataModel;
}

namespace Cobbleton::Home {

// Adds one carriage kind's template component to a carriage model's template entity.
class ICarriageLoaderDelegate {
public:
    virtual ~ICarriageLoaderDelegate() = default;
    virtual bool CanHandle(const Stages::CarriageDataModel& model) const = 0;
    virtual Kestrel::Task<> LoadTemplate(Kestrel::Ecs::Entity entity, std::shared_ptr<Stages::CarriageDataModel> model,
                                         Kestrel::CancellationToken token) = 0;
};

}  // namespace Cobbleton::Home
