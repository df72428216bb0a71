/*
 * Owns the tiled mesh and drives navigation on it from Update: scanning, recutting, path searches,
 * then moving followers and the crowd. Scans, cut changes and path requests queue work that later
 * updates take off in limited portions; FinishScan does the rest of a scan at once. Mesh work runs
 * before path work within an update, and a search under way is begun again when the mesh version
 * has changed. Controllers, followers, cuts and seekers are kept as plain pointers, so the
 * destructor detaches them.
 */
#include "platform/nav/PathFinder.h"

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <type_traits>

#include "platform/async/FrameWaits.h"
#include "platform/async/OperationCanceledException.h"
#include "platform/base/Exceptions.h"
#include "platform/engine/Debug.h"
#include "platform/nav/AvoidanceController.h"
#include "platform/nav/NavMeshCut.h"
#include "platform/nav/PathFollower.h"
#include "platform/nav/PathSeeker.h"

namespace Kestrel::Nav {

static_assert(std::is_same_v<dtPolyRef, std::uint32_t>, "polygon references are kept as 32-bit values");

namespace {
// Packs x into the upper 32 bits and y into the lower. The unsigned cast stops a negative y from
// spreading its sign into x: (1, -1) becomes 0x00000001FFFFFFFF.
std::int64_t TileKey(Detail::TileCoord tile) {
    return (static_cast<std::int64_t>(tile.x) << 32) ^ static_cast<std::uint32_t>(tile.y);
}
const float* Ptr(const Vec3& v) {
    return &v.x;
}
Vec3 ToVec(const float* v) {
    return {v[0], v[1], v[2]};
}
}  // namespace

static_assert(sizeof(Vec3) == 3 * sizeof(float), "Vec3 is passed to Detour as three floats");

PathFinder::PathFinder(PathFinderSettings settings, Engine::FrameLoop* loop)
    : settings_(settings),
      mesh_(std::make_unique<Detail::TiledNavMesh>(settings_)),
      filter_(std::make_unique<dtQueryFilter>()),
      crowd_(std::make_unique<Detail::Crowd>()) {
    // Two queries, because a sliced search keeps its state in searchQuery_ from one update to the
    // next; point lookups, straightening and the crowd use query_.
    query_ = dtAllocNavMeshQuery();
    searchQuery_ = dtAllocNavMeshQuery();
    if (query_ == nullptr || searchQuery_ == nullptr || dtStatusFailed(query_->init(mesh_->Mesh(), 512)) ||
        dtStatusFailed(searchQuery_->init(mesh_->Mesh(), settings_.maxSearchNodes))) {
        // The destructor does not run when the constructor throws, so both are freed here; freeing
        // null does nothing.
        dtFreeNavMeshQuery(query_);
        dtFreeNavMeshQuery(searchQuery_);
        throw InvalidOperationException("The navigation queries could not be set up");
    }
    polygonScratch_.resize(static_cast<std::size_t>(std::max(settings_.maxPathPolys, 1)));
    // Three floats a point, with room for two points more than polygons: 256 polygons give 774
    // floats, or 258 points.
    straightScratch_.resize(polygonScratch_.size() * 3 + 6);
    if (loop != nullptr) {
        registration_ = loop->Register(Engine::FrameSlot::ComponentUpdate,
                                       [this, loop] { Update(loop->Time().DeltaTime()); });
    }
}

PathFinder::~PathFinder() {
    // Unregistered first, so that no frame update runs on a finder being taken apart.
    registration_.Reset();
    for (auto* controller : controllers_) {
        controller->finder_ = nullptr;
    }
    for (auto* follower : followers_) {
        follower->Detach();
    }
    for (auto* cut : cuts_) {
        cut->finder_ = nullptr;
    }
    for (auto* seeker : seekers_) {
        seeker->finder_ = nullptr;
    }
    // Whoever polls a queued path or waits for the scan must not wait for ever.
    for (std::size_t i = requestsHead_; i < requests_.size(); ++i) {
        // Slots before requestsHead_ are already emptied and have no path to touch. The callbacks
        // of the requests ended here are not called.
        Request& request = requests_[i];
        request.path->cancelled_ = true;
        request.path->state_ = PathState::Error;
        request.path->points_.clear();
        request.path->polygons_.clear();
        request.path->length_ = 0;
    }
    if (scan_->scanning) {
        // Waiters share the scan state, which outlives the finder: clearing `scanning` ends their
        // wait, and `abandoned` makes them throw instead of reporting a finished scan.
        scan_->scanning = false;
        scan_->abandoned = true;
    }
    dtFreeNavMeshQuery(searchQuery_);
    dtFreeNavMeshQuery(query_);
}

// ---- scanning ----

void PathFinder::Scan() {
    // The geometry is collected at once, during the call; rasterizing is left to ScanStep.
    // Scanning again during a scan starts over from the first column of the new geometry, and
    // earlier waiters then wait for that one, as they share the scan state.
    NavGeometry geometry;
    if (source_) {
        source_->CollectGeometry(geometry);
    }
    scanTiles_ = mesh_->SetGeometry(geometry);
    scanNext_ = 0;
    scan_->scanning = true;
}

Task<> PathFinder::ScanAsync(CancellationToken token) {
    // A token cancelled up front starts no scan. Cancelled later, it reaches just the wait, and
    // the scan goes on.
    if (token.IsCancellationRequested()) {
        return Task<>::FromCanceled(token);
    }
    Scan();
    return AwaitScan(scan_, std::move(token));
}

Task<> PathFinder::AwaitScan(std::shared_ptr<const ScanState> scan, CancellationToken token) {
    if (scan->scanning) {
        auto wait = WaitWhile([scan] { return scan->scanning; }, token);
        co_await wait;
    }
    if (scan->abandoned) {
        throw OperationCanceledException("The path finder was destroyed before its scan completed");
    }
}

float PathFinder::ScanProgress() const {
    if (!scan_->scanning) {
        return 1.0f;
    }
    // A scan with no columns reads 0 until the next ScanStep ends it; 10 of 40 columns done reads
    // 0.25.
    return scanTiles_.empty() ? 0.0f : static_cast<float>(scanNext_) / static_cast<float>(scanTiles_.size());
}

void PathFinder::FinishScan() {
    if (scan_->scanning) {
        ScanStep(static_cast<int>(scanTiles_.size() - scanNext_));
    }
}

void PathFinder::ScanStep(int tiles) {
    for (int i = 0; i < tiles && scanNext_ < scanTiles_.size(); ++i) {
        mesh_->RasterizeColumn(scanTiles_[scanNext_++], activeCuts_);
    }
    if (scanNext_ >= scanTiles_.size()) {
        scan_->scanning = false;
        scanTiles_.clear();
        scanNext_ = 0;
    }
}

// ---- mesh cuts ----

void PathFinder::CutChanged(const Detail::CutVolume* before, const Detail::CutVolume* after) {
    // The old place has to be rebuilt to close its hole, the new one to open it. Either pointer
    // may be null, when a cut appears or goes.
    if (before != nullptr) {
        MarkDirty(*before);
    }
    if (after != nullptr) {
        MarkDirty(*after);
    }
    // Gathered from the applied_ of the listed cuts, so a cut must update applied_ and its place
    // in cuts_ before calling. Tiles queued earlier are built with the cuts as they stand by then.
    activeCuts_.clear();
    for (const auto* cut : cuts_) {
        if (cut->applied_) {
            activeCuts_.push_back(*cut->applied_);
        }
    }
}

void PathFinder::MarkDirty(const Detail::CutVolume& volume) {
    touched_.clear();
    mesh_->ColumnsTouching(volume.boundsMin, volume.boundsMax, touched_);
    for (const auto tile : touched_) {
        // dirtyKeys_ mirrors dirtyTiles_, so a tile waits in the queue once however many cuts
        // touch it.
        if (dirtyKeys_.insert(TileKey(tile)).second) {
            dirtyTiles_.push_back(tile);
        }
    }
}

void PathFinder::RebuildDirtyTiles() {
    const std::size_t count =
        std::min(dirtyTiles_.size(), static_cast<std::size_t>(settings_.tileRebuildsPerStep));
    // Oldest first. With 10 tiles waiting and 4 a step, three updates clear them: 4, 4 and 2.
    // Erasing the key lets a tile that changes again be queued again.
    for (std::size_t i = 0; i < count; ++i) {
        mesh_->BuildColumn(dirtyTiles_[i], activeCuts_);
        dirtyKeys_.erase(TileKey(dirtyTiles_[i]));
    }
    dirtyTiles_.erase(dirtyTiles_.begin(), dirtyTiles_.begin() + static_cast<std::ptrdiff_t>(count));
}

// ---- queries ----

std::uint32_t PathFinder::FindNearestPolygon(Vec3 point, float maxDistance, Vec3& snapped) const {
    // Grow the search box until something is found, then search once more with a box that holds
    // the whole sphere through the first hit, so that the answer is the nearest, not the first.
    float extent = std::min(std::max(settings_.agentHeight, 2.0f * settings_.agentRadius), maxDistance);
    if (extent <= 0) {
        return 0;
    }
    for (;;) {
        const float half[3] = {extent, extent, extent};
        dtPolyRef ref = 0;
        float nearest[3];
        query_->findNearestPoly(Ptr(point), half, filter_.get(), &ref, nearest);
        if (ref != 0) {
            const float distance = Distance(point, ToVec(nearest));
            // A hit beyond the half-side may come from a corner of the box: with a half-side of 2,
            // a hit 3 away can hide a polygon 2.5 straight ahead. The second box then reaches
            // 3.003, a little past the hit.
            if (distance > extent && extent < maxDistance) {
                const float wider = std::min(distance, maxDistance) * 1.001f;
                const float box[3] = {wider, wider, wider};
                dtPolyRef closer = 0;
                float closerPoint[3];
                query_->findNearestPoly(Ptr(point), box, filter_.get(), &closer, closerPoint);
                if (closer != 0) {
                    ref = closer;
                    std::copy_n(closerPoint, 3, nearest);
                }
            }
            // The corners of a box lie farther out than its half-side, so the limit needs its own
            // test.
            if (Distance(point, ToVec(nearest)) > maxDistance) {
                return 0;
            }
            snapped = ToVec(nearest);
            return ref;
        }
        if (extent >= maxDistance) {
            return 0;
        }
        extent = std::min(extent * 4.0f, maxDistance);
    }
}

std::optional<Vec3> PathFinder::GetNearest(Vec3 point) const {
    Vec3 snapped;
    if (FindNearestPolygon(point, settings_.maxNearestDistance, snapped) == 0) {
        return std::nullopt;
    }
    return snapped;
}

std::shared_ptr<NavPath> PathFinder::RequestPath(Vec3 start, Vec3 end, PathCallback callback,
                                                 std::shared_ptr<NavPath> reuse) {
    std::shared_ptr<NavPath> path;
    // A path is recycled when the caller moved in its last reference; a count above one means
    // someone may still read the old result.
    if (reuse != nullptr && reuse.use_count() == 1 && reuse->IsDone()) {
        path = std::move(reuse);
        path->requestedStart_ = start;
        path->requestedEnd_ = end;
        path->state_ = PathState::Pending;
        path->points_.clear();
        path->polygons_.clear();
        path->length_ = 0;
        path->cancelled_ = false;
    } else {
        path = std::make_shared<NavPath>(start, end);
    }
    requests_.push_back(Request{path, std::move(callback)});
    return path;
}

void PathFinder::QueuePop() {
    requests_[requestsHead_] = Request{};
    ++requestsHead_;
    if (requestsHead_ == requests_.size()) {
        requests_.clear();
        requestsHead_ = 0;
    } else if (requestsHead_ >= 16 && requestsHead_ * 2 >= requests_.size()) {
        // Trimming waits until half the list is spent, so its cost is spread over the pops: of 40
        // requests, the first 20 go together.
        requests_.erase(requests_.begin(), requests_.begin() + static_cast<std::ptrdiff_t>(requestsHead_));
        requestsHead_ = 0;
    }
}

// Snaps both ends onto the mesh and starts a sliced search for the front request. On false no
// search is under way, and the caller must finish the request.
bool PathFinder::BeginSearch(Request& request) {
    searching_ = false;
    const dtPolyRef startRef =
        FindNearestPolygon(request.path->requestedStart_, settings_.maxNearestDistance, searchStartPoint_);
    if (startRef == 0) {
        return false;
    }
    searchEnd_ =
        FindNearestPolygon(request.path->requestedEnd_, settings_.maxNearestDistance, searchEndPoint_);
    if (searchEnd_ == 0) {
        return false;
    }
    if (dtStatusFailed(searchQuery_->initSlicedFindPath(startRef, searchEnd_, Ptr(searchStartPoint_),
                                                        Ptr(searchEndPoint_), filter_.get()))) {
        return false;
    }
    searching_ = true;
    searchVersion_ = mesh_->Version();
    return true;
}

void PathFinder::FinishSearch(PathState state) {
    // Moved out before QueuePop empties the slot. References to the front request, such as the one
    // in ProcessPaths, are not to be used after this call.
    Request request = std::move(QueueFront());
    QueuePop();
    searching_ = false;
    request.path->state_ = state;
    if (state == PathState::Error) {
        request.path->points_.clear();
        request.path->polygons_.clear();
        request.path->length_ = 0;
    }
    finished_.push_back(std::move(request));
}

void PathFinder::ProcessPaths() {
    int budget = settings_.pathIterationsPerStep;
    while (budget > 0 && !QueueEmpty()) {
        Request& request = QueueFront();
        // Nobody holds the path or waits for it any more: skip the search.
        if (request.path->cancelled_ || (!request.callback && request.path.use_count() == 1)) {
            FinishSearch(PathState::Error);
            continue;
        }
        // A search begun before the mesh changed may walk stale polygons: begin it again.
        if (!searching_ || searchVersion_ != mesh_->Version()) {
            // Starting costs one iteration, so a run of requests without a polygon near their ends
            // still uses up the budget.
            --budget;
            if (!BeginSearch(request)) {
                FinishSearch(PathState::Error);
                continue;
            }
        }
        int done = 0;
        const dtStatus status = searchQuery_->updateSlicedFindPath(budget, &done);
        // Charging at least one guarantees that the loop ends.
        budget -= std::max(done, 1);
        if (dtStatusInProgress(status)) {
            // Still searching: the request stays at the front and the next update carries on.
            break;
        }
        int count = 0;
        const dtStatus result = dtStatusFailed(status) ? status
                                                       : searchQuery_->finalizeSlicedFindPath(
                                                             polygonScratch_.data(), &count,
                                                             static_cast<int>(polygonScratch_.size()));
        if (dtStatusFailed(result) || count == 0) {
            FinishSearch(PathState::Error);
            continue;
        }
        int points = 0;
        if (dtStatusFailed(query_->findStraightPath(Ptr(searchStartPoint_), Ptr(searchEndPoint_),
                                                    polygonScratch_.data(), count, straightScratch_.data(),
                                                    nullptr, nullptr, &points,
                                                    static_cast<int>(straightScratch_.size() / 3))) ||
            points == 0) {
            FinishSearch(PathState::Error);
            continue;
        }
        NavPath& path = *request.path;
        path.polygons_.assign(polygonScratch_.begin(), polygonScratch_.begin() + count);
        path.points_.clear();
        path.points_.reserve(static_cast<std::size_t>(points));
        path.length_ = 0;
        for (int i = 0; i < points; ++i) {
            path.points_.push_back(ToVec(&straightScratch_[static_cast<std::size_t>(i) * 3]));
            if (i > 0) {
                path.length_ += Distance(path.points_[static_cast<std::size_t>(i) - 1], path.points_.back());
            }
        }
        // A corridor cut off by the scratch size does not end in the target polygon either, and so
        // counts as partial.
        const bool reached = polygonScratch_[static_cast<std::size_t>(count) - 1] == searchEnd_;
        FinishSearch(reached && !dtStatusDetail(result, DT_PARTIAL_RESULT) ? PathState::Complete
                                                                           : PathState::Partial);
    }

    if (finished_.empty()) {
        return;
    }
    // Callbacks may start new requests or destroy their seekers; run them from a list of our own.
    std::vector<Request> finished;
    finished.swap(finished_);
    for (auto& request : finished) {
        if (!request.callback) {
            continue;
        }
        try {
            request.callback(request.path);
        } catch (...) {
            // A throwing callback is logged and the rest still run.
            Engine::Debug::LogException(std::current_exception());
        }
    }
    // Drops the paths and callbacks, then hands the buffer back to save an allocation in later
    // updates, unless finished_ has gained entries meanwhile.
    finished.clear();
    if (finished_.empty()) {
        finished_.swap(finished);
    }
}

// ---- agents ----

void PathFinder::Update(float deltaTime) {
    if (scan_->scanning) {
        ScanStep(settings_.tilesPerScanStep);
    }
    if (!dirtyTiles_.empty()) {
        RebuildDirtyTiles();
    }
    if (!QueueEmpty()) {
        ProcessPaths();
    }
    for (auto* follower : followers_) {
        if (!follower->enabled_) {
            continue;
        }
        follower->PrepareStep(deltaTime);
        const AvoidanceController* avoidance = follower->avoidance_;
        if (avoidance != nullptr && avoidance->Active()) {
            // The crowd below moves it.
            follower->desiredVelocity_ =
                follower->canMove_
                    ? follower->ComputeDesiredVelocity(deltaTime, avoidance->settings_.maxAcceleration)
                    : Vec3{};
        } else if (follower->canMove_) {
            Vec3 position;
            Quat rotation;
            follower->MovementUpdate(deltaTime, position, rotation);
            follower->FinalizeMovement(position, rotation);
        } else if (!follower->moved_) {
            // A follower that may not move comes to rest here, unless moved_ is set; the mark is
            // cleared at the end of the update.
            follower->velocity_ = {};
        }
    }
    if (!controllers_.empty()) {
        crowd_->Step(controllers_, deltaTime, query_, filter_.get());
    }
    // A separate loop, because the one above skips disabled followers, which would keep their
    // mark.
    for (auto* follower : followers_) {
        follower->moved_ = false;
    }
}

}  // namespace Kestrel::Nav
