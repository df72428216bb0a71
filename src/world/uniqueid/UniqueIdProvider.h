#pragma once

#include <string>

#include "app/models/IObjectIdProvider.h"
#include "platform/engine/entities/ComponentProvider.h"
#include "world/uniqueid/UniqueIdComponent.h"

namespace Cobbleton::Ecs::UniqueId {

// Scene side of UniqueIdComponent ({"type": "UniqueIdProvider", "fields": {"id": "..."}}); its id
// is also the object's id for whoever asks for IObjectIdProvider.
class UniqueIdProvider final : public Kestrel::Ecs::ComponentProvider<UniqueIdComponent>,
                               public App::IObjectIdProvider {
public:
    // The id on the entity once it has one, the edited id before.
    const std::string& Id() const override;
};

}  // namespace Cobbleton::Ecs::UniqueId
