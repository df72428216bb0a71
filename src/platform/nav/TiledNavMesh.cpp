/*
 * Builds a tiled Detour navigation mesh from stage triangles and keeps it current one tile column
 * at a time. SetGeometry sorts the triangles into a bucket per column and reports the columns
 * whose content hash changed; RasterizeColumn turns a bucket into stored height layers;
 * BuildColumn marks the cuts in working copies of those layers and adds the resulting polygons to
 * the mesh. Buckets hold indexes into triangles_ and areas_, so SetGeometry has to run before
 * RasterizeColumn, while BuildColumn needs just the stored layers and can be repeated with other
 * cuts. Buckets, hashes and layers share one packed column key.
 */
#include "platform/nav/TiledNavMesh.h"

#include <recastnavigation/DetourAlloc.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourTileCacheBuilder.h>
#include <recastnavigation/Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <string>
#include <string_view>

#include "platform/base/Exceptions.h"
#include "platform/engine/Debug.h"

namespace Kestrel::Nav::Detail {

namespace {

// Layers are kept as they are: they are small, and a copy is all the "compression" costs.
struct PlainLayerCodec final : dtTileCacheCompressor {
    // A copy never grows, so Detour can size its output buffer by the input; a smaller answer here
    // would make compress refuse the data.
    int maxCompressedSize(const int bufferSize) override { return bufferSize; }
    dtStatus compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed,
                      const int maxCompressedSize, int* compressedSize) override {
        if (bufferSize > maxCompressedSize) {
            return DT_FAILURE | DT_BUFFER_TOO_SMALL;
        }
        std::memcpy(compressed, buffer, static_cast<std::size_t>(bufferSize));
        *compressedSize = bufferSize;
        return DT_SUCCESS;
    }
    dtStatus decompress(const unsigned char* compressed, const int compressedSize, unsigned char* buffer,
                        const int maxBufferSize, int* bufferSize) override {
        if (compressedSize > maxBufferSize) {
            return DT_FAILURE | DT_BUFFER_TOO_SMALL;
        }
        std::memcpy(buffer, compressed, static_cast<std::size_t>(compressedSize));
        *bufferSize = compressedSize;
        return DT_SUCCESS;
    }
};

// Stateless, so one instance serves all meshes. RasterizeColumn packs the layers with it and
// BuildColumn has to unpack them with the same codec.
PlainLayerCodec codec;
// Every temporary tile cache object in BuildColumn comes from this allocator, and the deleters
// below hand it back to the same one.
dtTileCacheAlloc tempAlloc;

// Set on walkable polygons by BuildColumn; the rest get 0. Detour's standard query filter accepts
// a polygon only if it shares a flag with the filter, so a polygon with 0 is never walked on.
constexpr unsigned short WalkableFlag = 1;
// Bounds both the layers RasterizeColumn stores and the arrays in RemoveMeshTiles. The two must
// agree, or a rebuild could leave some of a column's old tiles in the mesh.
constexpr int MaxLayersPerColumn = 32;

struct HeightfieldDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct LayerSetDeleter {
    void operator()(rcHeightfieldLayerSet* p) const { rcFreeHeightfieldLayerSet(p); }
};
struct CacheLayerDeleter {
    void operator()(dtTileCacheLayer* p) const { dtFreeTileCacheLayer(&tempAlloc, p); }
};
struct ContourSetDeleter {
    void operator()(dtTileCacheContourSet* p) const { dtFreeTileCacheContourSet(&tempAlloc, p); }
};
struct PolyMeshDeleter {
    void operator()(dtTileCachePolyMesh* p) const { dtFreeTileCachePolyMesh(&tempAlloc, p); }
};

// Closed intervals, so boxes that merely touch count as overlapping. It is a cheap first test;
// Detour's marking functions decide cell by cell.
bool Overlaps(const float* amin, const float* amax, Vec3 bmin, Vec3 bmax) {
    return amin[0] <= bmax.x && amax[0] >= bmin.x && amin[1] <= bmax.y && amax[1] >= bmin.y &&
           amin[2] <= bmax.z && amax[2] >= bmin.z;
}

}  // namespace

namespace {

// Throws at once, so with several bad settings the order of the calls in CheckSettings decides
// which one is reported.
void Require(bool ok, std::string_view setting, const std::string& range) {
    if (!ok) {
        throw ArgumentOutOfRangeException("Navigation setting " + std::string(setting) + " must be " + range);
    }
}

// False for NaN as well.
bool Within(float value, float min, float max) {
    return value >= min && value <= max;
}

std::string Span(float min, float max) {
    return "from " + std::to_string(min) + " to " + std::to_string(max);
}

// Bits Detour gives a count: the log2 of the next power of two.
int BitsFor(int count) {
    // For example 1 gives 0, 4 gives 2 and 5 gives 3. The limit of 31 is tested before the shift,
    // so the shift never reaches the sign bit.
    int bits = 0;
    while (bits < 31 && (1 << bits) < count) {
        ++bits;
    }
    return bits;
}

void CheckSettings(const PathFinderSettings& s) {
    namespace L = PathFinderLimits;
    Require(Within(s.cellSize, L::MinCellSize, L::MaxCellSize), "cellSize", Span(L::MinCellSize, L::MaxCellSize));
    Require(Within(s.cellHeight, L::MinCellSize, L::MaxCellSize), "cellHeight",
            Span(L::MinCellSize, L::MaxCellSize));
    // Zero passes here. The lower limit depends on cellHeight as well, so the constructor checks
    // it after converting to cells.
    Require(Within(s.agentHeight, 0, L::MaxAgentLength), "agentHeight", Span(0, L::MaxAgentLength));
    Require(Within(s.agentRadius, 0, L::MaxAgentLength), "agentRadius", Span(0, L::MaxAgentLength));
    Require(Within(s.agentMaxClimb, 0, L::MaxAgentLength), "agentMaxClimb", Span(0, L::MaxAgentLength));
    Require(Within(s.agentMaxSlope, 0, L::MaxSlope), "agentMaxSlope", Span(0, L::MaxSlope));
    Require(Within(s.maxEdgeError, 0, L::MaxEdgeError), "maxEdgeError", Span(0, L::MaxEdgeError));
    Require(s.tileSize >= 1 && s.tileSize <= L::MaxTileSize, "tileSize", "from 1 to 255");
    Require(Within(s.origin.x, -L::MaxDistance, L::MaxDistance) &&
                Within(s.origin.y, -L::MaxDistance, L::MaxDistance) &&
                Within(s.origin.z, -L::MaxDistance, L::MaxDistance),
            "origin", "within " + std::to_string(L::MaxDistance) + " of zero on each axis");
    Require(s.maxTiles >= 1 && s.maxTiles <= L::MaxTiles, "maxTiles", "from 1 to " + std::to_string(L::MaxTiles));
    Require(s.maxPolysPerTile >= 1 && s.maxPolysPerTile <= L::MaxPolysPerTile, "maxPolysPerTile",
            "from 1 to " + std::to_string(L::MaxPolysPerTile));
    // Detour packs the tile index and the polygon index into one reference, each in whole bits, so
    // the sum of bits counts and not the product. 1000 tiles and 4096 polygons take 10 + 12 = 22
    // bits; 1025 tiles would already take 11 + 12 = 23.
    Require(BitsFor(s.maxTiles) + BitsFor(s.maxPolysPerTile) <= L::MaxTileAndPolygonBits, "maxTiles",
            "such that maxTiles x maxPolysPerTile, each rounded up to a power of two, is at most 2^22 (" +
                std::to_string(s.maxTiles) + " x " + std::to_string(s.maxPolysPerTile) + ")");
    const std::string work = "from 1 to " + std::to_string(L::MaxWorkPerStep);
    Require(s.tilesPerScanStep >= 1 && s.tilesPerScanStep <= L::MaxWorkPerStep, "tilesPerScanStep", work);
    Require(s.tileRebuildsPerStep >= 1 && s.tileRebuildsPerStep <= L::MaxWorkPerStep, "tileRebuildsPerStep", work);
    Require(s.pathIterationsPerStep >= 1 && s.pathIterationsPerStep <= L::MaxWorkPerStep, "pathIterationsPerStep",
            work);
    Require(s.maxSearchNodes >= 1 && s.maxSearchNodes <= L::MaxSearchNodes, "maxSearchNodes",
            "from 1 to " + std::to_string(L::MaxSearchNodes));
    Require(s.maxPathPolys >= 1 && s.maxPathPolys <= L::MaxPathPolys, "maxPathPolys",
            "from 1 to " + std::to_string(L::MaxPathPolys));
    Require(Within(s.maxNearestDistance, 0, L::MaxDistance), "maxNearestDistance", Span(0, L::MaxDistance));
}

// A mesh whose init failed. Out of memory, Detour's destructor would walk a tile array that is
// null or was never cleared, so only what was allocated is freed: the tile array (getTile(0) is
// its start, null when it failed) and the mesh; the tile lookup comes after the array and is what
// failed when the array did not. Any other failure leaves a mesh its destructor can free.
void FreeFailedMesh(dtNavMesh* mesh, dtStatus status) {
    if (!dtStatusDetail(status, DT_OUT_OF_MEMORY)) {
        dtFreeNavMesh(mesh);
        return;
    }
    // The cast to const selects the public getTile; the non-const overload is private in Detour.
    dtFree(const_cast<dtMeshTile*>(static_cast<const dtNavMesh*>(mesh)->getTile(0)));
    dtFree(mesh);
}

}  // namespace

TiledNavMesh::TiledNavMesh(const PathFinderSettings& settings)
    : settings_(settings), context_(std::make_unique<rcContext>(false)) {
    // Before any conversion: a zero cell height or a huge radius would not fit an int.
    CheckSettings(settings);
    // Rounded against the agent: height and radius up, climb down. With cells 0.3 wide and 0.2
    // high, a height of 1.9 becomes 10 cells, a climb of 0.5 becomes 2 and a radius of 0.5 becomes
    // 2.
    walkableHeightCells_ = static_cast<int>(std::ceil(settings.agentHeight / settings.cellHeight));
    walkableClimbCells_ = static_cast<int>(std::floor(settings.agentMaxClimb / settings.cellHeight));
    walkableRadiusCells_ = static_cast<int>(std::ceil(settings.agentRadius / settings.cellSize));
    // Each tile is rasterized with this margin of its neighbours' ground. Without it, erosion
    // would treat the tile's edge as a wall and neighbouring tiles would not meet.
    borderCells_ = walkableRadiusCells_ + 3;
    // The border counts on both sides: with a radius of 2 cells the border is 5, so a tile size of
    // 245 just fits and 246 does not. As the border is at least 3, no tile size above 249 gets
    // past this check.
    if (settings.tileSize + 2 * borderCells_ > 255) {
        throw ArgumentOutOfRangeException("Navigation tile size " + std::to_string(settings.tileSize) +
                                          " leaves no room for the agent border within 255 cells");
    }
    if (walkableHeightCells_ < 3) {
        throw ArgumentOutOfRangeException("Agent height must be at least three cell heights");
    }
    mesh_ = dtAllocNavMesh();
    if (mesh_ == nullptr) {
        throw std::bad_alloc();
    }
    dtNavMeshParams params{};
    params.orig[0] = settings.origin.x;
    params.orig[1] = settings.origin.y;
    params.orig[2] = settings.origin.z;
    // The width without the border: tiles lie edge to edge in the mesh, and only their rasterized
    // areas overlap.
    params.tileWidth = TileWidth();
    params.tileHeight = TileWidth();
    params.maxTiles = settings.maxTiles;
    params.maxPolys = settings.maxPolysPerTile;
    if (const dtStatus status = mesh_->init(&params); dtStatusFailed(status)) {
        // The destructor does not run when a constructor throws, so the mesh has to be released
        // here.
        FreeFailedMesh(mesh_, status);
        mesh_ = nullptr;
        throw InvalidOperationException("The navigation mesh cannot hold " +
                                        std::to_string(settings.maxTiles) + " tiles of " +
                                        std::to_string(settings.maxPolysPerTile) + " polygons");
    }
}

// Stored layers are raw Detour allocations that Column does not free itself. The tile data inside
// the mesh goes with the mesh, because BuildColumn adds it with DT_TILE_FREE_DATA.
TiledNavMesh::~TiledNavMesh() {
    for (auto& [key, column] : columns_) {
        FreeColumn(column);
    }
    dtFreeNavMesh(mesh_);
}

// Both ends are inclusive, and the tile's y comes from the world's z axis. With tiles 10 wide,
// origin 0 and margin 1, a box from 9.5 to 12 gives 0 to 1, since 8.5 and 13 are what gets
// divided. Rounding is by floor, so -0.5 lands in tile -1 and not in tile 0.
void TiledNavMesh::TileRange(Vec3 boundsMin, Vec3 boundsMax, float margin, TileCoord& from,
                             TileCoord& to) const {
    // Clamped, so that far-away or non-finite geometry cannot overflow the conversion.
    constexpr double Limit = 1 << 30;
    const double width = TileWidth();
    const auto index = [&](float value, float origin) {
        const double cell = std::floor((static_cast<double>(value) - origin) / width);
        // The comparison with -Limit comes first and is false for NaN, which therefore ends up at
        // -Limit and never reaches the int conversion.
        return static_cast<int>(cell > -Limit ? (cell < Limit ? cell : Limit) : -Limit);
    };
    from.x = index(boundsMin.x - margin, settings_.origin.x);
    from.y = index(boundsMin.z - margin, settings_.origin.z);
    to.x = index(boundsMax.x + margin, settings_.origin.x);
    to.y = index(boundsMax.z + margin, settings_.origin.z);
}

// Only sorts and compares; stored layers and mesh tiles stay as they are until RasterizeColumn is
// called. The comparison is with what was last rasterized, so a column that is not rasterized in
// between is reported again by the next call with the same geometry.
std::vector<TileCoord> TiledNavMesh::SetGeometry(const NavGeometry& geometry) {
    triangles_ = geometry.TriangleVertices();
    geometryMin_ = geometry.BoundsMin();
    geometryMax_ = geometry.BoundsMax();
    const std::size_t count = geometry.TriangleCount();
    // One entry per triangle, also for those skipped below, so that a triangle's index fits both
    // areas_ and triangles_.
    areas_.assign(count, RC_NULL_AREA);
    buckets_.clear();

    const float walkableNormalY = std::cos(settings_.agentMaxSlope * 3.14159265f / 180.0f);
    // Triangles go into every column whose bordered area their box meets, so one near an edge sits
    // in several buckets. This has to be the same border RasterizeColumn uses, or the margin would
    // lack geometry.
    const float border = static_cast<float>(borderCells_) * settings_.cellSize;
    const auto maxColumns = static_cast<std::size_t>(settings_.maxTiles);
    bool full = false;
    for (std::size_t i = 0; i < count; ++i) {
        const float* v = &triangles_[i * 9];
        if (!std::all_of(v, v + 9, [](float f) { return std::isfinite(f); })) {
            continue;
        }
        const Vec3 a{v[0], v[1], v[2]};
        const Vec3 b{v[3], v[4], v[5]};
        const Vec3 c{v[6], v[7], v[8]};
        const Vec3 e0 = b - a;
        const Vec3 e1 = c - a;
        const Vec3 normal{e0.y * e1.z - e0.z * e1.y, e0.z * e1.x - e0.x * e1.z, e0.x * e1.y - e0.y * e1.x};
        const float length = normal.Magnitude();
        // The length test keeps a degenerate triangle from dividing by zero. Otherwise the
        // normal's y is the cosine of the slope: at a limit of 45 degrees it must exceed about
        // 0.707. Winding matters, since a triangle facing down has a negative y. Triangles that
        // fail stay in the buckets as solid, unwalkable obstacles.
        if (length > 0 && normal.y / length > walkableNormalY) {
            areas_[i] = RC_WALKABLE_AREA;
        }
        TileCoord from;
        TileCoord to;
        TileRange(ComponentMin(ComponentMin(a, b), c), ComponentMax(ComponentMax(a, b), c), border, from, to);
        // The mesh holds at most maxTiles tiles, so the scan keeps at most that many columns: a
        // stage larger than that would otherwise be scanned in full only to be thrown away. Each
        // triangle visits at most twice maxTiles columns, however large it is.
        bool stopped = false;
        for (int y = from.y; y <= to.y && !stopped; ++y) {
            for (int x = from.x; x <= to.x; ++x) {
                const auto key = Key({x, y});
                auto bucket = buckets_.find(key);
                if (bucket == buckets_.end()) {
                    // The limit applies to new buckets only; columns that already have one go on
                    // receiving triangles.
                    if (buckets_.size() >= maxColumns) {
                        stopped = true;
                        break;
                    }
                    bucket = buckets_.emplace(key, std::vector<int>{}).first;
                }
                bucket->second.push_back(static_cast<int>(i));
            }
        }
        // The walk ended early, so columns later in the range may have a bucket that missed this
        // triangle. Going through the existing buckets instead keeps the cost bounded by maxTiles.
        // Triangles are added in rising order, so a bucket that already has this one holds it
        // last, and comparing with back() is enough to avoid a duplicate.
        if (stopped) {
            full = true;
            for (auto& [key, triangles] : buckets_) {
                // Reverses Key: x is the upper half and y the lower. The step through an unsigned
                // 32-bit value brings a negative y back: for x = 2, y = -1 the lower half is
                // 0xFFFFFFFF, which becomes -1 again, while the upper half stays 2.
                const int x = static_cast<int>(key >> 32);
                const int y = static_cast<int>(static_cast<std::uint32_t>(key));
                if (x >= from.x && x <= to.x && y >= from.y && y <= to.y &&
                    (triangles.empty() || triangles.back() != static_cast<int>(i))) {
                    triangles.push_back(static_cast<int>(i));
                }
            }
        }
    }
    if (full) {
        Engine::Debug::LogWarning("Navigation: the stage needs more than " + std::to_string(settings_.maxTiles) +
                                  " tiles; the scan builds " + std::to_string(settings_.maxTiles) +
                                  " of them (raise the maximum tile count)");
    }

    bucketHashes_.clear();
    for (const auto& [key, triangles] : buckets_) {
        std::uint64_t hash = 14695981039346656037ull;
        // The vertices are hashed and not the indexes, so triangles added elsewhere in the stage
        // do not make this column look changed. The order within the bucket does count: the same
        // triangles in another order cause a rebuild.
        for (const int triangle : triangles) {
            const auto* bytes =
                reinterpret_cast<const unsigned char*>(&triangles_[static_cast<std::size_t>(triangle) * 9]);
            for (std::size_t b = 0; b < 9 * sizeof(float); ++b) {
                hash = (hash ^ bytes[b]) * 1099511628211ull;
            }
            // The area belongs in the hash because it is rasterized along with the shape.
            hash = (hash ^ areas_[static_cast<std::size_t>(triangle)]) * 1099511628211ull;
        }
        bucketHashes_[key] = hash;
    }
    std::vector<TileCoord> tiles;
    const auto decode = [](std::int64_t key) {
        return TileCoord{static_cast<int>(key >> 32), static_cast<int>(static_cast<std::uint32_t>(key))};
    };
    for (const auto& [key, hash] : bucketHashes_) {
        const auto done = rasterizedHashes_.find(key);
        if (done == rasterizedHashes_.end() || done->second != hash) {
            tiles.push_back(decode(key));
        }
    }
    // Columns that were rasterized before and have no bucket now. RasterizeColumn removes their
    // tiles and forgets their hash, after which they are no longer reported.
    for (const auto& [key, hash] : rasterizedHashes_) {
        if (!bucketHashes_.contains(key)) {
            tiles.push_back(decode(key));
        }
    }
    // Row by row, so that a scan spread over frames sweeps the stage in a steady order.
    std::sort(tiles.begin(), tiles.end(),
              [](TileCoord a, TileCoord b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    return tiles;
}

// Replaces a column's layers and then has BuildColumn make its mesh tiles. A column without
// triangles, or without any layer, ends up with no stored layers and no tiles.
void TiledNavMesh::RasterizeColumn(TileCoord tile, std::span<const CutVolume> cuts) {
    const auto key = Key(tile);
    // The old entry has to go first: emplace at the end would keep an existing one and drop the
    // new layers.
    if (auto found = columns_.find(key); found != columns_.end()) {
        FreeColumn(found->second);
        columns_.erase(found);
    }
    const auto bucket = buckets_.find(key);
    if (bucket == buckets_.end()) {
        rasterizedHashes_.erase(key);
        RemoveMeshTiles(tile);
        return;
    }
    rasterizedHashes_[key] = bucketHashes_[key];

    const float cs = settings_.cellSize;
    const float border = static_cast<float>(borderCells_) * cs;
    const int size = settings_.tileSize + 2 * borderCells_;
    // The height grid starts a whole number of cells from the origin, so that tiles rasterized
    // in different scans (with different stage bounds) agree on their heights.
    const float floorY =
        settings_.origin.y + std::floor((geometryMin_.y - 1.0f - settings_.origin.y) / settings_.cellHeight) *
                                 settings_.cellHeight;
    // The box starts one border before the tile: tile 2 at a width of 10 and a border of 1.5
    // starts at 18.5. An example for floorY: with origin 0, cell height 0.2 and a lowest point of
    // 0.35, -0.65 / 0.2 = -3.25 is floored to -4, giving -0.8.
    float bmin[3] = {settings_.origin.x + static_cast<float>(tile.x) * TileWidth() - border, floorY,
                     settings_.origin.z + static_cast<float>(tile.y) * TileWidth() - border};
    float bmax[3] = {bmin[0] + static_cast<float>(size) * cs, geometryMax_.y + 1.0f,
                     bmin[2] + static_cast<float>(size) * cs};

    rcContext* ctx = context_.get();
    std::unique_ptr<rcHeightfield, HeightfieldDeleter> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(ctx, *solid, size, size, bmin, bmax, cs, settings_.cellHeight)) {
        throw std::bad_alloc();
    }
    // Unwalkable triangles are rasterized too, since they block the space that they fill.
    for (const int triangle : bucket->second) {
        const float* v = &triangles_[static_cast<std::size_t>(triangle) * 9];
        rcRasterizeTriangle(ctx, v, v + 3, v + 6, areas_[static_cast<std::size_t>(triangle)], *solid,
                            walkableClimbCells_);
    }
    // The order matters: this filter makes low obstacles on walkable ground walkable again and
    // would override the ledge filter if it ran after it.
    rcFilterLowHangingWalkableObstacles(ctx, walkableClimbCells_, *solid);
    rcFilterLedgeSpans(ctx, walkableHeightCells_, walkableClimbCells_, *solid);
    rcFilterWalkableLowHeightSpans(ctx, walkableHeightCells_, *solid);

    std::unique_ptr<rcCompactHeightfield, CompactDeleter> compact(rcAllocCompactHeightfield());
    if (!compact ||
        !rcBuildCompactHeightfield(ctx, walkableHeightCells_, walkableClimbCells_, *solid, *compact)) {
        throw std::bad_alloc();
    }
    // The compact form replaces the solid heightfield, so its memory is released before the layers
    // are built.
    solid.reset();
    if (walkableRadiusCells_ > 0) {
        // Pulls walkable ground back from walls and ledges by the agent's radius, so that a path
        // can be followed with the agent's centre. Cuts are marked later, after this erosion,
        // which is why they must arrive already widened.
        rcErodeWalkableArea(ctx, walkableRadiusCells_, *compact);
    }
    std::unique_ptr<rcHeightfieldLayerSet, LayerSetDeleter> layers(rcAllocHeightfieldLayerSet());
    // Splits floors that lie above one another into separate layers, each a flat grid of heights,
    // and leaves out the border.
    if (!layers || !rcBuildHeightfieldLayers(ctx, *compact, borderCells_, walkableHeightCells_, *layers)) {
        throw std::bad_alloc();
    }

    Column column;
    for (int i = 0; i < layers->nlayers && i < MaxLayersPerColumn; ++i) {
        const rcHeightfieldLayer& layer = layers->layers[i];
        dtTileCacheLayerHeader header{};
        header.magic = DT_TILECACHE_MAGIC;
        header.version = DT_TILECACHE_VERSION;
        header.tx = tile.x;
        header.ty = tile.y;
        // Tells apart the tiles that share one x and y; each layer becomes a mesh tile of its own.
        header.tlayer = i;
        std::memcpy(header.bmin, layer.bmin, sizeof header.bmin);
        std::memcpy(header.bmax, layer.bmax, sizeof header.bmax);
        // Layers come without the border, so their sides are at most the tile size, which the
        // constructor's check keeps within a byte.
        header.width = static_cast<unsigned char>(layer.width);
        header.height = static_cast<unsigned char>(layer.height);
        header.minx = static_cast<unsigned char>(layer.minx);
        header.maxx = static_cast<unsigned char>(layer.maxx);
        header.miny = static_cast<unsigned char>(layer.miny);
        header.maxy = static_cast<unsigned char>(layer.maxy);
        header.hmin = static_cast<unsigned short>(layer.hmin);
        header.hmax = static_cast<unsigned short>(layer.hmax);
        LayerBlob blob;
        if (dtStatusFailed(dtBuildTileCacheLayer(&codec, &header, layer.heights, layer.areas, layer.cons,
                                                 &blob.data, &blob.size))) {
            // Column has no destructor that frees its blobs, so the layers packed so far would
            // leak with the exception.
            FreeColumn(column);
            throw std::bad_alloc();
        }
        column.layers.push_back(blob);
    }
    // Nothing to walk on here. The hash recorded above stays, so the column is not reported again
    // until its geometry changes.
    if (column.layers.empty()) {
        RemoveMeshTiles(tile);
        return;
    }
    // From here columns_ owns the blobs, and BuildColumn looks them up there by key.
    columns_.emplace(key, std::move(column));
    BuildColumn(tile, cuts);
}

void TiledNavMesh::BuildColumn(TileCoord tile, std::span<const CutVolume> cuts) {
    // The old tiles must go first, since Detour refuses a tile at an x, y and layer that is
    // already taken.
    RemoveMeshTiles(tile);
    const auto found = columns_.find(Key(tile));
    if (found == columns_.end()) {
        return;
    }
    const float cs = settings_.cellSize;
    const float ch = settings_.cellHeight;
    for (const LayerBlob& blob : found->second.layers) {
        dtTileCacheLayer* rawLayer = nullptr;
        // Unpacks into a new working copy. Cuts are marked in that copy alone, so the stored layer
        // stays uncut and a later call without a cut restores the ground.
        if (dtStatusFailed(dtDecompressTileCacheLayer(&tempAlloc, &codec, blob.data, blob.size, &rawLayer))) {
            throw std::bad_alloc();
        }
        std::unique_ptr<dtTileCacheLayer, CacheLayerDeleter> layer(rawLayer);
        const dtTileCacheLayerHeader& header = *layer->header;
        for (const CutVolume& cut : cuts) {
            if (!Overlaps(header.bmin, header.bmax, cut.boundsMin, cut.boundsMax)) {
                continue;
            }
            if (cut.cylinder) {
                const float base[3] = {cut.center.x, cut.center.y, cut.center.z};
                dtMarkCylinderArea(*layer, header.bmin, cs, ch, base, cut.radius, cut.height,
                                   DT_TILECACHE_NULL_AREA);
            } else {
                const float center[3] = {cut.center.x, cut.center.y, cut.center.z};
                const float half[3] = {cut.halfExtents.x, cut.halfExtents.y, cut.halfExtents.z};
                const float c = std::cos(0.5f * cut.yawRadians);
                const float s = std::sin(-0.5f * cut.yawRadians);
                // Detour's half-angle form of the rotation, equal to {-sin(yaw) / 2, cos(yaw) /
                // 2}. No yaw gives {0, 0.5} and a quarter turn gives {-0.5, 0}.
                const float rotAux[2] = {c * s, c * c - 0.5f};
                dtMarkBoxArea(*layer, header.bmin, cs, ch, center, half, rotAux, DT_TILECACHE_NULL_AREA);
            }
        }
        // Regions are grown from the areas that are left, so all cuts must be marked before this.
        // Contours then need the regions, and polygons need the contours.
        if (dtStatusFailed(dtBuildTileCacheRegions(&tempAlloc, *layer, walkableClimbCells_))) {
            throw std::bad_alloc();
        }
        std::unique_ptr<dtTileCacheContourSet, ContourSetDeleter> contours(
            dtAllocTileCacheContourSet(&tempAlloc));
        if (!contours || dtStatusFailed(dtBuildTileCacheContours(&tempAlloc, *layer, walkableClimbCells_,
                                                                 settings_.maxEdgeError, *contours))) {
            throw std::bad_alloc();
        }
        std::unique_ptr<dtTileCachePolyMesh, PolyMeshDeleter> polys(dtAllocTileCachePolyMesh(&tempAlloc));
        if (!polys || dtStatusFailed(dtBuildTileCachePolyMesh(&tempAlloc, *contours, *polys))) {
            throw std::bad_alloc();
        }
        // A layer that is cut away entirely gets no tile; the column's other layers are still
        // built.
        if (polys->npolys == 0) {
            continue;
        }
        for (int i = 0; i < polys->npolys; ++i) {
            polys->flags[i] = polys->areas[i] == DT_TILECACHE_WALKABLE_AREA ? WalkableFlag : 0;
        }
        dtNavMeshCreateParams params{};
        params.verts = polys->verts;
        params.vertCount = polys->nverts;
        params.polys = polys->polys;
        params.polyAreas = polys->areas;
        params.polyFlags = polys->flags;
        params.polyCount = polys->npolys;
        params.nvp = polys->nvp;
        // These three are in world units, unlike the cell counts handed to Recast above.
        params.walkableHeight = settings_.agentHeight;
        params.walkableRadius = settings_.agentRadius;
        params.walkableClimb = settings_.agentMaxClimb;
        params.tileX = header.tx;
        params.tileY = header.ty;
        params.tileLayer = header.tlayer;
        params.cs = cs;
        params.ch = ch;
        // Without this tree Detour goes through a tile's polygons one by one in a lookup, and a
        // rebuild saves the time to make it.
        params.buildBvTree = false;
        std::memcpy(params.bmin, header.bmin, sizeof params.bmin);
        std::memcpy(params.bmax, header.bmax, sizeof params.bmax);
        // Rasterized surfaces round up to the next cell; lowering the tile by half a cell centres
        // the height error around the real surface.
        params.bmin[1] -= 0.5f * ch;
        params.bmax[1] -= 0.5f * ch;
        unsigned char* data = nullptr;
        int size = 0;
        if (!dtCreateNavMeshData(&params, &data, &size)) {
            Engine::Debug::LogWarning("Navigation: a tile could not be built (" +
                                      std::to_string(polys->npolys) + " polygons)");
            continue;
        }
        // Only a successful call passes the data to the mesh, which then frees it with the tile.
        // On failure it still belongs to this method.
        if (dtStatusFailed(mesh_->addTile(data, size, DT_TILE_FREE_DATA, 0, nullptr))) {
            dtFree(data);
            Engine::Debug::LogWarning("Navigation: the mesh is full; raise the maximum tile count");
        }
    }
    // Counts even if no polygon came out. RemoveMeshTiles may have counted too, so one rebuild can
    // raise the version by two; compare versions for being different, not for how far apart they
    // are.
    ++version_;
}

// Appends to `out` without clearing it, so a caller that passes several boxes can get the same
// column more than once.
void TiledNavMesh::ColumnsTouching(Vec3 boundsMin, Vec3 boundsMax, std::vector<TileCoord>& out) const {
    TileCoord from;
    TileCoord to;
    TileRange(boundsMin, boundsMax, static_cast<float>(borderCells_) * settings_.cellSize, from, to);
    // Widened to 64 bits before subtracting: the ends are clamped to 2^30 either way, so their
    // distance can be 2^31, too much for an int. If the range has more tiles than there are stored
    // columns, going through the columns is cheaper.
    const std::int64_t area = (static_cast<std::int64_t>(to.x) - from.x + 1) * (static_cast<std::int64_t>(to.y) - from.y + 1);
    if (area > static_cast<std::int64_t>(columns_.size())) {
        // A volume wider than the stage: look at the columns there are, in the same row order.
        const std::size_t first = out.size();
        for (const auto& [key, column] : columns_) {
            const TileCoord tile{static_cast<int>(key >> 32), static_cast<int>(static_cast<std::uint32_t>(key))};
            if (tile.x >= from.x && tile.x <= to.x && tile.y >= from.y && tile.y <= to.y) {
                out.push_back(tile);
            }
        }
        // The map has no order of its own. Sorting starts at `first` so that entries from before
        // this call keep their places.
        std::sort(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(),
                  [](TileCoord a, TileCoord b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
        return;
    }
    for (int y = from.y; y <= to.y; ++y) {
        for (int x = from.x; x <= to.x; ++x) {
            if (columns_.contains(Key({x, y}))) {
                out.push_back({x, y});
            }
        }
    }
}

void TiledNavMesh::RemoveMeshTiles(TileCoord tile) {
    const dtMeshTile* tiles[MaxLayersPerColumn];
    const int count =
        static_cast<const dtNavMesh*>(mesh_)->getTilesAt(tile.x, tile.y, tiles, MaxLayersPerColumn);
    // An empty column does not raise the version, as nothing in the mesh changes.
    if (count == 0) {
        return;
    }
    dtTileRef refs[MaxLayersPerColumn];
    for (int i = 0; i < count; ++i) {
        refs[i] = mesh_->getTileRef(tiles[i]);
    }
    for (int i = 0; i < count; ++i) {
        // The null outputs ask for no data back: the tiles were added with DT_TILE_FREE_DATA, so
        // Detour frees it itself.
        mesh_->removeTile(refs[i], nullptr, nullptr);
    }
    ++version_;
}

// Clearing the list afterwards leaves no dangling pointers, so a second call on the same column
// does nothing.
void TiledNavMesh::FreeColumn(Column& column) {
    for (LayerBlob& blob : column.layers) {
        dtFree(blob.data);
    }
    column.layers.clear();
}

}  // namespace Kestrel::Nav::Detail
