#pragma once

#include "platform/nav/NavMath.h"

namespace Kestrel::Nav {

// How the walkable mesh is built and how much work one frame may do. Lengths in world units.
struct PathFinderSettings {
    // Voxel size of the rasterized stage; smaller is finer and slower to scan.
    float cellSize = 0.2f;
    float cellHeight = 0.1f;
    // The agent the mesh is built for: walls are kept `agentRadius` away from the mesh, steps up
    // to `agentMaxClimb` and slopes up to `agentMaxSlope` degrees are walkable.
    float agentHeight = 2.0f;
    float agentRadius = 0.4f;
    float agentMaxClimb = 0.4f;
    float agentMaxSlope = 45.0f;
    float maxEdgeError = 1.3f;
    // Width of one mesh tile in cells; tiles are the unit of rebuilding.
    int tileSize = 64;
    // The grid of tiles starts here; tiles on either side of it are allowed.
    Vec3 origin{};
    int maxTiles = 4096;
    int maxPolysPerTile = 1024;

    // Work spread over frames.
    int tilesPerScanStep = 2;          // tiles rasterized anew per frame while scanning
    int tileRebuildsPerStep = 16;      // tiles rebuilt per frame for mesh cuts
    int pathIterationsPerStep = 4096;  // search nodes expanded per frame for queued paths

    int maxSearchNodes = 4096;
    int maxPathPolys = 512;
    // Nearest-point queries look at most this far.
    float maxNearestDistance = 100.0f;
};

}  // namespace Kestrel::Nav
