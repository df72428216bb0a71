#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include "platform/nav/NavGeometry.h"
#include "platform/nav/NavMath.h"
#include "platform/nav/PathFinderSettings.h"

class dtNavMesh;
class rcContext;

namespace Kestrel::Nav::Detail {

struct TileCoord {
    int x = 0;
    int y = 0;
    friend bool operator==(TileCoord, TileCoord) = default;
};

// A volume cut out of the walkable mesh, already widened by the agent radius.
struct CutVolume {
    bool cylinder = false;
    Vec3 center;       // box centre, or the centre of the cylinder's base
    Vec3 halfExtents;  // box only
    float yawRadians = 0;
    float radius = 0;  // cylinder only
    float height = 0;  // cylinder only
    Vec3 boundsMin;
    Vec3 boundsMax;
};

// The stage's mesh in tiles. Each tile column keeps the rasterized layers of the stage geometry,
// so that cutting or uncutting a tile rebuilds it from them without rasterizing again.
class TiledNavMesh {
public:
    explicit TiledNavMesh(const PathFinderSettings& settings);
    ~TiledNavMesh();
    TiledNavMesh(const TiledNavMesh&) = delete;
    TiledNavMesh& operator=(const TiledNavMesh&) = delete;

    dtNavMesh* Mesh() { return mesh_; }
    const dtNavMesh* Mesh() const { return mesh_; }
    // Goes up whenever a tile of the mesh changes.
    std::uint64_t Version() const { return version_; }

    // Takes the geometry for the next rasterizations and returns the columns to rasterize: those
    // whose share of the geometry differs from when they were last rasterized (columns that lost
    // all their geometry included).
    std::vector<TileCoord> SetGeometry(const NavGeometry& geometry);
    // Rasterizes one column from the current geometry and rebuilds its mesh tiles.
    void RasterizeColumn(TileCoord tile, std::span<const CutVolume> cuts);
    // Rebuilds the mesh tiles of a column from its stored layers.
    void BuildColumn(TileCoord tile, std::span<const CutVolume> cuts);
    // Columns with stored layers whose (border-widened) area meets the box.
    void ColumnsTouching(Vec3 boundsMin, Vec3 boundsMax, std::vector<TileCoord>& out) const;

private:
    struct LayerBlob {
        unsigned char* data = nullptr;
        int size = 0;
    };
    struct Column {
        std::vector<LayerBlob> layers;
    };

    static std::int64_t Key(TileCoord tile) {
        return (static_cast<std::int64_t>(tile.x) << 32) ^ static_cast<std::uint32_t>(tile.y);
    }
    float TileWidth() const { return static_cast<float>(settings_.tileSize) * settings_.cellSize; }
    void TileRange(Vec3 boundsMin, Vec3 boundsMax, float margin, TileCoord& from, TileCoord& to) const;
    void RemoveMeshTiles(TileCoord tile);
    static void FreeColumn(Column& column);

    PathFinderSettings settings_;
    int walkableHeightCells_ = 0;
    int walkableClimbCells_ = 0;
    int walkableRadiusCells_ = 0;
    int borderCells_ = 0;
    dtNavMesh* mesh_ = nullptr;
    std::unique_ptr<rcContext> context_;
    std::uint64_t version_ = 0;

    std::vector<float> triangles_;
    std::vector<unsigned char> areas_;
    Vec3 geometryMin_;
    Vec3 geometryMax_;
    std::unordered_map<std::int64_t, std::vector<int>> buckets_;
    // Per column, a hash of the triangles it was last rasterized from.
    std::unordered_map<std::int64_t, std::uint64_t> bucketHashes_;
    std::unordered_map<std::int64_t, std::uint64_t> rasterizedHashes_;
    std::unordered_map<std::int64_t, Column> columns_;
};

}  // namespace Kestrel::Nav::Detail
