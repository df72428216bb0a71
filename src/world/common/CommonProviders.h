#pragma once

#include "platform/engine/entities/ComponentProvider.h"
#include "world/common/CommonTags.h"
#include "world/common/activation/ActivationTags.h"

namespace Cobbleton::Ecs::Common {

// Scene sides of the shared tags: {"type": "IsActiveProvider"} lets a placed object start active,
// {"type": "ShouldUpdateFlagProvider"} makes a view refresh once it is set up.
class IsActiveProvider final : public Kestrel::Ecs::ComponentProvider<Activation::IsActive> {};
class ShouldUpdateFlagProvider final : public Kestrel::Ecs::ComponentProvider<ShouldUpdateFlag> {};

}  // namespace Cobbleton::Ecs::Common
