#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

#include "platform/async/CancellationToken.h"
#include "platform/async/Task.h"
#include "platform/engine/FrameLoop.h"
#include "platform/nav/Crowd.h"
#include "platform/nav/NavGeometry.h"
#include "platform/nav/NavMath.h"
#include "platform/nav/NavPath.h"
#include "platform/nav/PathFinderSettings.h"
#include "platform/nav/TiledNavMesh.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace Kestrel::Nav {

class AvoidanceController;
class NavMeshCut;
class PathFollower;
class PathSeeker;

// The scene's path finder: the walkable mesh of the stage, scanned from its geometry, with
// nearest-point and path queries, the path followers and avoidance crowd that move agents on it,
// and the mesh cuts that cut holes into it.
//
// All work runs in Update, which the frame loop calls once per frame in the ComponentUpdate slot
// (as the engine runs its per-object updates), with the scaled frame time. In one Update, in order:
// one step of a running scan; the tiles touched by changed mesh cuts (a bounded number per frame);
// queued path searches (a bounded number of search nodes per frame), whose callbacks run here;
// the path followers; then the avoidance crowd, which moves the followers that have a controller.
// Avoidance targets and destinations given during a frame's ECS update therefore act in the next
// frame's Update.
class PathFinder {
public:
    using PathCallback = std::function<void(const std::shared_ptr<NavPath>&)>;

    // Registers with `loop` when one is given; without a loop the owner calls Update itself.
    explicit PathFinder(PathFinderSettings settings = {},
                        Engine::FrameLoop* loop = Engine::FrameLoop::TryCurrent());
    ~PathFinder();
    PathFinder(const PathFinder&) = delete;
    PathFinder& operator=(const PathFinder&) = delete;

    const PathFinderSettings& Settings() const { return settings_; }
    void SetGeometrySource(std::shared_ptr<INavGeometrySource> source) { source_ = std::move(source); }

    // Collects the geometry from the source and rebuilds the mesh tile by tile, a few tiles per
    // frame. A scan started while another runs replaces it. Until a tile is rebuilt, the old one
    // stays in use.
    void Scan();
    // Scan(), then a wait (resumed at the frame loop's Update point) for the end of scanning,
    // including any scan that replaces this one. Cancelling `token` ends the wait at once with
    // OperationCanceledException; the scan itself runs on, so a started scan always completes.
    // A token cancelled already starts nothing. The wait also ends cancelled when the path
    // finder is destroyed before the scan is done.
    Task<> ScanAsync(CancellationToken token = {});
    bool IsScanning() const { return scan_->scanning; }
    // Share of the running scan's tiles done, 0 to 1; 1 when no scan runs.
    float ScanProgress() const;
    // Runs the rest of a running scan at once.
    void FinishScan();

    // The point of the walkable mesh nearest to `point`, within the settings' maximum distance.
    std::optional<Vec3> GetNearest(Vec3 point) const;

    // Queues a search from `start` to `end`. The callback runs once, in a later Update, when the
    // path is done (also when it failed or was cancelled). It may start searches and destroy
    // agents, but not the path finder. Destroying the finder ends the requests still queued as
    // errors, without their callbacks, so that nothing polling them waits for ever.
    // `reuse`, a finished path that nobody else holds, carries the new request with its buffers;
    // any other path given there is left alone and a new one is made.
    std::shared_ptr<NavPath> RequestPath(Vec3 start, Vec3 end, PathCallback callback = {},
                                         std::shared_ptr<NavPath> reuse = nullptr);

    // One frame of navigation work; `deltaTime` in scaled seconds.
    void Update(float deltaTime);

    // The Detour mesh itself, for tools that run Detour directly (the benchmarks' reference crowd).
    dtNavMesh* DetourMesh() { return mesh_->Mesh(); }

private:
    friend class AvoidanceController;
    friend class NavMeshCut;
    friend class PathFollower;
    friend class PathSeeker;

    struct Request {
        std::shared_ptr<NavPath> path;
        PathCallback callback;
    };
    // Whether a scan runs, shared with the waits of ScanAsync, which may outlive the finder.
    struct ScanState {
        bool scanning = false;
        bool abandoned = false;
    };

    static Task<> AwaitScan(std::shared_ptr<const ScanState> scan, CancellationToken token);

    // Nearest polygon within `maxDistance`; 0 when there is none. `snapped` gets its point.
    std::uint32_t FindNearestPolygon(Vec3 point, float maxDistance, Vec3& snapped) const;
    void ScanStep(int tiles);
    void RebuildDirtyTiles();
    void ProcessPaths();
    bool BeginSearch(Request& request);
    void FinishSearch(PathState state);
    void CutChanged(const Detail::CutVolume* before, const Detail::CutVolume* after);
    void MarkDirty(const Detail::CutVolume& volume);

    template <class T>
    static void Unlist(std::vector<T*>& list, T* item) {
        std::erase(list, item);
    }

    PathFinderSettings settings_;
    std::unique_ptr<Detail::TiledNavMesh> mesh_;
    dtNavMeshQuery* query_ = nullptr;
    dtNavMeshQuery* searchQuery_ = nullptr;
    std::unique_ptr<dtQueryFilter> filter_;
    std::unique_ptr<Detail::Crowd> crowd_;
    std::shared_ptr<INavGeometrySource> source_;

    std::shared_ptr<ScanState> scan_ = std::make_shared<ScanState>();
    std::vector<Detail::TileCoord> scanTiles_;
    std::size_t scanNext_ = 0;

    std::vector<NavMeshCut*> cuts_;
    std::vector<Detail::CutVolume> activeCuts_;
    std::vector<Detail::TileCoord> dirtyTiles_;
    std::unordered_set<std::int64_t> dirtyKeys_;
    std::vector<Detail::TileCoord> touched_;

    // The queue: requests_ from requestsHead_ on (a vector, so that a steady stream of requests
    // reuses its storage).
    bool QueueEmpty() const { return requestsHead_ == requests_.size(); }
    Request& QueueFront() { return requests_[requestsHead_]; }
    void QueuePop();

    std::vector<Request> requests_;
    std::size_t requestsHead_ = 0;
    std::vector<Request> finished_;
    bool searching_ = false;
    std::uint64_t searchVersion_ = 0;
    std::uint32_t searchEnd_ = 0;
    Vec3 searchStartPoint_;
    Vec3 searchEndPoint_;
    std::vector<std::uint32_t> polygonScratch_;
    std::vector<float> straightScratch_;

    std::vector<PathFollower*> followers_;
    std::vector<AvoidanceController*> controllers_;
    std::vector<PathSeeker*> seekers_;

    Engine::SlotRegistration registration_;
};

}  // namespace Kestrel::Nav
