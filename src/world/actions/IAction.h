#pragma once

#include <memory>
#include <string>

#include "platform/async/CancellationToken.h"
#include "platform/async/Task.h"
#include "platform/ecs/Entity.h"
#include "platform/json/JsonFwd.h"

namespace Kestrel {
class IAssetLoader;
}

namespace Kestrel::Di {
class Instantiator;
}

namespace Kestrel::Ecs {
class World;
}

namespace Cobbleton::Ecs::Actions {

// What a handler does once its conditions are met (also run by inhabitants, choices and comics).
class IAction {
public:
    virtual ~IAction() = default;
    // Acts on the entity (for handlers, the owner object).
    virtual void DoAction(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity entity) = 0;
};

// Editor data of one action, a record of a family told apart by its "type" (the data class's
// registered name, see ActionDataTypes).
class IActionData {
public:
    using JsonConverterBase = IActionData;

    virtual ~IActionData() = default;

    virtual Kestrel::Task<std::shared_ptr<IAction>> CreateAsync(
        std::shared_ptr<Kestrel::Di::Instantiator> instantiator,
        std::shared_ptr<Kestrel::IAssetLoader> assetLoader, Kestrel::CancellationToken token) const = 0;

    // Reads the record's members (the "type" included).
    virtual void ReadJson(const Kestrel::Json::Reader& reader) = 0;

    // The "type" it was read with.
    std::string type;
};

}  // namespace Cobbleton::Ecs::Actions
