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

// What the mesh builder accepts; a scene's path finder fields are checked against these as the
// scene loads, and the builder checks them again (and what they make together) before it
// converts or allocates anything.
namespace PathFinderLimits {
inline constexpr float MinCellSize = 0.01f;  // cellSize and cellHeight
inline constexpr float MaxCellSize = 10.0f;
inline constexpr float MaxAgentLength = 100.0f;  // agentHeight, agentRadius and agentMaxClimb
inline constexpr float MaxSlope = 90.0f;
inline constexpr float MaxEdgeError = 100.0f;
inline constexpr int MaxTileSize = 255;
inline constexpr int MaxTiles = 65536;
inline constexpr int MaxPolysPerTile = 65536;
// Polygon references are 32 bits with at least 10 of salt: the tile count and the polygons per
// tile, each rounded up to a power of two, share the other 22.
inline constexpr int MaxTileAndPolygonBits = 22;
inline constexpr int MaxWorkPerStep = 1 << 20;  // tilesPerScanStep, tileRebuildsPerStep, pathIterationsPerStep
inline constexpr int MaxSearchNodes = 65535;     // the search's node pool indexes with 16 bits
inline constexpr int MaxPathPolys = 65536;
inline constexpr float MaxDistance = 1.0e6f;  // maxNearestDistance and each coordinate of origin
}  // namespace PathFinderLimits

}  // namespace Kestrel::Nav
