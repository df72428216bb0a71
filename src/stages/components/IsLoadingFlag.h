#pragma once

namespace Cobbleton::Stages {

// The entity's runtime data is still loading; the stage counts as loaded once no entity has it.
struct IsLoadingFlag {};

}  // namespace Cobbleton::Stages
