#pragma once

namespace Cobbleton::Stages {

// The stage layer's scene components, for the pack's scene files (idempotent).
void RegisterComponents();

}  // namespace Cobbleton::Stages
