#pragma once

namespace Kestrel {

// Registers the lifecycle's scene components and installers for scene files:
// "AppLifecycleDispatcher" and "ProjectCommonInstaller". Once at start-up, before any scene loads.
void RegisterLifecycleComponents();

}  // namespace Kestrel
