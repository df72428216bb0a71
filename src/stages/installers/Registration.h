#pragma once

namespace Cobbleton::Stages {

// The gameplay, settings, loading, map and stage installers, for the pack's scene files.
void RegisterStageInstallers();

}  // namespace Cobbleton::Stages
