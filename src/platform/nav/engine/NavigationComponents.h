#pragma once

namespace Kestrel::Nav {

// Registers the navigation components for scene and template files, once at start-up before any
// scene loads: "PathFinder", "PathFollower", "PathSeeker", "AvoidanceController" and "NavMeshCut".
// Registering again does nothing.
void RegisterNavigationComponents();

}  // namespace Kestrel::Nav
