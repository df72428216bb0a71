/*
 * Moves the active agents of one update together. Step settles each agent's desired velocity,
 * indexes the positions in a grid, lets Avoid choose a velocity clear of neighbours and walls,
 * pushes overlapping planned positions apart and moves the followers last. Because of that order,
 * agents plan against the positions and velocities from before the step, whatever their place in
 * the list. The grid, the scratch lists and maxRadius_ are shared by these phases, so a Crowd can
 * run one Step at a time.
 */
#include "platform/nav/Crowd.h"

#include <recastnavigation/DetourLocalBoundary.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/DetourObstacleAvoidance.h>
#include <recastnavigation/DetourPathCorridor.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>
#include <numbers>

#include "platform/nav/AvoidanceController.h"
#include "platform/nav/PathFollower.h"

namespace Kestrel::Nav::Detail {

namespace {

// Also sizes the obstacle query: six circles and 6 * 8 + 8 = 56 segments, enough for six locked
// neighbours plus eight walls.
constexpr int MaxNeighbours = 6;
// A locked neighbour is a static obstacle: a polygon of wall segments around its circle.
constexpr int LockedSides = 8;
constexpr int MaxWallSegments = 8;
constexpr int OverlapIterations = 4;
// For two agents on their own, a pass removes 70% of the overlap, so four passes leave 0.3^4 of
// it, less than 1%.
constexpr float OverlapResolveFactor = 0.7f;

dtObstacleAvoidanceParams SamplingParams() {
    dtObstacleAvoidanceParams params{};
    params.velBias = 0.4f;
    // Penalties for straying from the desired velocity, for straying from the current one, for the
    // side taken and for an early collision. The sample with the lowest sum wins.
    params.weightDesVel = 2.0f;
    params.weightCurVel = 0.75f;
    params.weightSide = 0.75f;
    params.weightToi = 2.5f;
    params.horizTime = 2.5f;
    params.gridSize = 33;
    params.adaptiveDivs = 7;
    params.adaptiveRings = 2;
    params.adaptiveDepth = 5;
    return params;
}

// The velocity towards an explicit target that stops at its end of path.
Vec3 TargetVelocity(const Vec3& position, Vec3 target, float desiredSpeed, float maxSpeed, Vec3 end,
                    float deceleration, float deltaTime) {
    const Vec3 toTarget = (target - position).Horizontal();
    const float distance = toTarget.Magnitude();
    // Too close to give a direction, and a zero distance would make the division below yield NaN.
    if (distance < 1e-5f) {
        return {};
    }
    const Vec3 direction = toTarget / distance;
    // The way left is measured along the heading, so an end of path beside or behind the agent
    // stops it.
    const float along = Dot((end - position).Horizontal(), direction);
    if (along <= 0) {
        return {};
    }
    float speed = std::max(std::min(desiredSpeed, maxSpeed), 0.0f);
    // Braking from speed v at rate a takes v * v / (2 * a), so this is the highest speed that can
    // still stop in time: a rate of 40 with 0.2 left gives sqrt(16) = 4.
    speed = std::min(speed, std::sqrt(2 * deceleration * along));
    if (deltaTime > 0) {
        // Keeps one step from passing the end: 0.2 left and a step of 0.1 s cap the speed at 2.
        speed = std::min(speed, along / deltaTime);
    }
    return direction * speed;
}

// Ascending, in place; the lists are a handful of indices.
void SortSmall(std::vector<std::uint32_t>& values) {
    // Insertion sort: larger values move up one place until the gap is where the value belongs.
    for (std::size_t i = 1; i < values.size(); ++i) {
        const std::uint32_t value = values[i];
        std::size_t at = i;
        while (at > 0 && values[at - 1] > value) {
            values[at] = values[at - 1];
            --at;
        }
        values[at] = value;
    }
}

}  // namespace

std::int32_t Crowd::ProximityGrid::CellOf(float coordinate) const {
    // Clamped, so that a point far off (or not a number) still lands in some cell.
    const float cell = std::floor(coordinate / cellSize_);
    // The test is negated because comparisons with NaN are false, which sends NaN into this branch
    // as well; casting it to an integer would be undefined.
    if (!(cell > -1e9f)) {
        return -1'000'000'000;
    }
    return cell < 1e9f ? static_cast<std::int32_t>(cell) : 1'000'000'000;
}

std::size_t Crowd::ProximityGrid::Bucket(std::int32_t x, std::int32_t z) const {
    // Unsigned arithmetic wraps in a defined way, also for negative cells. starts_ has one entry
    // more than there are buckets, a power of two, so size - 2 is the bit mask: 17 entries give
    // 15.
    const auto hash = static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(z) * 19349663u;
    return hash & (starts_.size() - 2);
}

// A counting sort into hash buckets, after which bucket b owns items_ from starts_[b] up to, but
// not including, starts_[b + 1]. The cell size must be above zero, since CellOf divides by it.
void Crowd::ProximityGrid::Build(const std::vector<Vec3>& points, float cellSize) {
    cellSize_ = cellSize;
    std::size_t buckets = 16;
    // Doubling keeps the count a power of two, which the mask in Bucket relies on.
    while (buckets < points.size() * 2) {
        buckets *= 2;
    }
    starts_.assign(buckets + 1, 0);
    cellX_.resize(points.size());
    cellZ_.resize(points.size());
    items_.resize(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        cellX_[i] = CellOf(points[i].x);
        cellZ_[i] = CellOf(points[i].z);
        // Counted one slot up, so that after the running sums starts_[b + 1] is the end of bucket
        // b.
        ++starts_[Bucket(cellX_[i], cellZ_[i]) + 1];
    }
    for (std::size_t b = 1; b <= buckets; ++b) {
        starts_[b] += starts_[b - 1];
    }
    // Filled back to front, so each bucket lists its points in ascending order.
    for (std::size_t i = points.size(); i-- > 0;) {
        const std::size_t bucket = Bucket(cellX_[i], cellZ_[i]);
        // With two points in bucket 0, starts_[1] is 2: the later point goes to slot 1, the
        // earlier one to slot 0, and starts_[1] ends at 0, the start of the bucket.
        items_[starts_[bucket + 1] - 1] = static_cast<std::uint32_t>(i);
        --starts_[bucket + 1];
    }
    // starts_[b + 1] now holds the start of bucket b: shift back to starts.
    for (std::size_t b = 0; b < buckets; ++b) {
        starts_[b] = starts_[b + 1];
    }
    // The placement moved this entry down to the start of the last bucket; it has to be that
    // bucket's end again.
    starts_[buckets] = static_cast<std::uint32_t>(points.size());
}

// Finds the points of all cells touched by a square reaching out from `at`, which can include
// points farther away than `reach`, so callers test the distance themselves. The indices come back
// in ascending order, whatever the order of the cell walk.
void Crowd::ProximityGrid::Query(Vec3 at, float reach, std::vector<std::uint32_t>& found) const {
    found.clear();
    const std::int32_t x0 = CellOf(at.x - reach);
    const std::int32_t x1 = CellOf(at.x + reach);
    const std::int32_t z0 = CellOf(at.z - reach);
    const std::int32_t z1 = CellOf(at.z + reach);
    for (std::int32_t x = x0; x <= x1; ++x) {
        for (std::int32_t z = z0; z <= z1; ++z) {
            const std::size_t bucket = Bucket(x, z);
            for (std::uint32_t k = starts_[bucket]; k < starts_[bucket + 1]; ++k) {
                const std::uint32_t item = items_[k];
                // Buckets are shared by cells; each point counts once, for its own cell.
                if (cellX_[item] == x && cellZ_[item] == z) {
                    found.push_back(item);
                }
            }
        }
    }
    SortSmall(found);
}

Crowd::Crowd() : avoidance_(dtAllocObstacleAvoidanceQuery()) {
    if (avoidance_ == nullptr ||
        !avoidance_->init(MaxNeighbours, MaxNeighbours * LockedSides + MaxWallSegments)) {
        // Needed here because the destructor does not run when the constructor throws. Detour's
        // free function accepts null, so a failed allocation can take this path too.
        dtFreeObstacleAvoidanceQuery(avoidance_);
        throw std::bad_alloc();
    }
}

Crowd::~Crowd() {
    dtFreeObstacleAvoidanceQuery(avoidance_);
}

void Crowd::Step(const std::vector<AvoidanceController*>& controllers, float deltaTime, dtNavMeshQuery* query,
                 const dtQueryFilter* filter) {
    agents_.clear();
    for (auto* controller : controllers) {
        if (controller->Active()) {
            agents_.push_back(controller);
        } else {
            // Cleared so that a controller that becomes active again accelerates from rest.
            controller->velocity_ = {};
        }
    }
    for (auto* agent : agents_) {
        const PathFollower& follower = *agent->follower_;
        // Pinned agents stay in agents_, so that the others still find and avoid them.
        agent->pinned_ = agent->locked_ || !follower.canMove_;
        agent->maxSpeed_ = std::max(agent->target_ ? agent->target_->maxSpeed : follower.maxSpeed_, 0.0f);
        if (agent->pinned_) {
            agent->desired_ = {};
        } else if (agent->target_) {
            const auto& target = *agent->target_;
            agent->desired_ =
                TargetVelocity(follower.position_, target.position, target.desiredSpeed, target.maxSpeed,
                               target.endOfPath, agent->settings_.maxAcceleration, deltaTime);
        } else {
            agent->desired_ = follower.desiredVelocity_;
        }
    }
    // Neighbours are looked up around each agent within its query range plus the widest radius.
    points_.clear();
    // Avoid and ResolveOverlaps widen their grid queries by this, because the radius of a
    // neighbour is not known until it has been found.
    maxRadius_ = 0;
    float maxRange = 0;
    for (auto* agent : agents_) {
        points_.push_back(agent->follower_->position_);
        maxRadius_ = std::max(maxRadius_, agent->follower_->radius_);
        maxRange = std::max(maxRange, agent->follower_->radius_ * agent->settings_.queryRangeRadii);
    }
    grid_.Build(points_, std::max({maxRange, 2 * maxRadius_, 0.01f}));
    for (std::size_t i = 0; i < agents_.size(); ++i) {
        AvoidanceController* agent = agents_[i];
        const Vec3 position = agent->follower_->position_;
        if (agent->pinned_) {
            agent->chosen_ = {};
            agent->next_ = position;
            continue;
        }
        // Needs the desired velocities and the grid of all agents, which is why the loops above
        // finish first.
        Avoid(i, query, filter);
        // Reach the chosen velocity within the acceleration limit.
        Vec3 velocity = agent->velocity_;
        Vec3 change = agent->chosen_ - velocity;
        const float limit = agent->settings_.maxAcceleration * deltaTime;
        // The change is scaled as a whole to keep its direction: a rate of 40 over 0.02 s allows
        // 0.8, so a change of 2 is multiplied by 0.4.
        if (change.Magnitude() > limit) {
            change = change * (limit / change.Magnitude());
        }
        velocity += change;
        agent->next_ = position + velocity * deltaTime;
    }
    // Works on next_, so it must follow the loop that sets it for each agent, pinned ones
    // included.
    ResolveOverlaps();
    for (auto* agent : agents_) {
        PathFollower& follower = *agent->follower_;
        if (agent->pinned_) {
            agent->velocity_ = {};
            if (!follower.moved_) {
                follower.velocity_ = {};
            }
        } else {
            follower.ApplyCrowdMove(agent->next_, deltaTime);
            // Read back after the move, so that the next step starts from the velocity the
            // follower holds and not from the one planned here.
            agent->velocity_ = follower.velocity_;
        }
    }
    for (auto* controller : controllers) {
        // Covers inactive controllers too, so a target given to one of them does not surface in a
        // later step.
        controller->target_.reset();
    }
}

// Chooses the velocity for one agent and leaves it in chosen_. The grid must have been built from
// agents_ in the same order, since its indices are used for both.
void Crowd::Avoid(std::size_t index, dtNavMeshQuery* query, const dtQueryFilter* filter) {
    AvoidanceController& agent = *agents_[index];
    const PathFollower& follower = *agent.follower_;
    const Vec3 position = follower.position_;
    const float radius = follower.radius_;
    const float range = radius * agent.settings_.queryRangeRadii;

    // Walls are gathered for the whole query range, so they hold until the agent has moved a
    // quarter of it (as Detour's own crowd refreshes them).
    dtLocalBoundary& boundary = *agent.boundary_;
    // A new boundary has its centre at FLT_MAX, so the first call fills it. The validity test
    // catches polygons that changed while the agent stood still.
    if (HorizontalDistance(Vec3{boundary.getCenter()[0], boundary.getCenter()[1], boundary.getCenter()[2]},
                           position) > range * 0.25f ||
        !boundary.isValid(query, filter)) {
        boundary.update(follower.corridor_->getFirstPoly(), &position.x, range, query, filter);
    }

    // The nearest neighbours within range, nearest first.
    AvoidanceController* nearest[MaxNeighbours];
    float distances[MaxNeighbours];
    int count = 0;
    // A big neighbour can reach into range while its centre lies outside, so the query adds the
    // widest radius; the test below then uses the neighbour's own.
    grid_.Query(position, range + maxRadius_, found_);
    for (const std::uint32_t candidate : found_) {
        if (candidate == index) {
            continue;
        }
        AvoidanceController* other = agents_[candidate];
        const float distance = HorizontalDistance(other->follower_->position_, position);
        if (distance > range + other->follower_->radius_) {
            continue;
        }
        // Insertion into a sorted list of at most six. When it is full, `at` starts one past the
        // end: a nearer candidate pushes the last entry out, and a farther one stays at 6 and is
        // dropped. At equal distance the lower index stays first.
        int at = count < MaxNeighbours ? count : MaxNeighbours;
        while (at > 0 && distances[at - 1] > distance) {
            if (at < MaxNeighbours) {
                nearest[at] = nearest[at - 1];
                distances[at] = distances[at - 1];
            }
            --at;
        }
        if (at < MaxNeighbours) {
            nearest[at] = other;
            distances[at] = distance;
            count = std::min(count + 1, MaxNeighbours);
        }
    }

    // The query object serves all agents in turn, so the obstacles of the previous one must go
    // first.
    avoidance_->reset();
    for (int i = 0; i < count; ++i) {
        const AvoidanceController& other = *nearest[i];
        const Vec3 at = other.follower_->position_;
        const float otherRadius = other.follower_->radius_;
        if (!other.pinned_) {
            // Detour reads three floats from each pointer, so x, y and z must lie next to each
            // other in Vec3.
            avoidance_->addCircle(&at.x, otherRadius, &other.velocity_.x, &other.desired_.x);
            continue;
        }
        // Corners far enough out that the polygon holds the whole circle; counter-clockwise seen
        // from above, as walls are wound.
        const float corner = otherRadius / std::cos(std::numbers::pi_v<float> / LockedSides);
        // cos(22.5 degrees) is about 0.924, so a radius of 0.5 puts the corners at 0.541 while the
        // sides just touch the circle.
        for (int side = 0; side < LockedSides; ++side) {
            const float a0 = 2 * std::numbers::pi_v<float> * static_cast<float>(side) / LockedSides;
            const float a1 = 2 * std::numbers::pi_v<float> * static_cast<float>(side + 1) / LockedSides;
            const float p[3] = {at.x + corner * std::cos(a0), at.y, at.z + corner * std::sin(a0)};
            const float q[3] = {at.x + corner * std::cos(a1), at.y, at.z + corner * std::sin(a1)};
            avoidance_->addSegment(p, q);
        }
    }
    for (int i = 0; i < boundary.getSegmentCount(); ++i) {
        const float* segment = boundary.getSegment(i);
        avoidance_->addSegment(segment, segment + 3);
    }
    static const dtObstacleAvoidanceParams params = SamplingParams();
    // Samples within maxSpeed_ only; the acceleration limit is applied afterwards, in Step.
    avoidance_->sampleVelocityAdaptive(&position.x, radius, agent.maxSpeed_, &agent.velocity_.x,
                                       &agent.desired_.x, &agent.chosen_.x, &params);
}

// Separates planned positions in up to four passes and stops at the first that finds no overlap.
// The pushes of a pass are computed from the same positions and applied together, so moving one
// agent does not change what the next one sees.
void Crowd::ResolveOverlaps() {
    const std::size_t count = agents_.size();
    pushes_.assign(count * 3, 0.0f);
    for (int iteration = 0; iteration < OverlapIterations; ++iteration) {
        std::fill(pushes_.begin(), pushes_.end(), 0.0f);
        points_.clear();
        for (const auto* agent : agents_) {
            points_.push_back(agent->next_);
        }
        // Rebuilt in each pass because next_ has moved. A query reaches at most one cell width, so
        // it visits at most three cells per axis.
        grid_.Build(points_, std::max(2 * maxRadius_, 0.01f));
        bool any = false;
        for (std::size_t i = 0; i < count; ++i) {
            const AvoidanceController& agent = *agents_[i];
            if (agent.pinned_) {
                continue;
            }
            Vec3 push;
            float weight = 0;
            grid_.Query(agent.next_, agent.follower_->radius_ + maxRadius_, found_);
            for (const std::uint32_t j : found_) {
                if (i == j) {
                    continue;
                }
                const AvoidanceController& other = *agents_[j];
                const Vec3 apart = (agent.next_ - other.next_).Horizontal();
                const float reach = agent.follower_->radius_ + other.follower_->radius_;
                const float distance = apart.Magnitude();
                if (distance >= reach) {
                    continue;
                }
                // On top of each other: part them along x, each its own way.
                const Vec3 direction = distance < 1e-4f ? Vec3{i < j ? -1.0f : 1.0f, 0, 0} : apart / distance;
                // A locked agent does not give way; two moving agents share the way out.
                const float share = other.pinned_ ? 1.0f : 0.5f;
                // Two moving agents of radius 0.5 at distance 0.8 overlap by 0.2: each is pushed
                // 0.1, scaled to 0.07 below, which leaves them 0.94 apart.
                push += direction * ((reach - distance) * share);
                weight += 1;
            }
            if (weight > 0) {
                // Averaged over the overlaps, so that many neighbours at once do not add up to a
                // leap.
                push = push * (OverlapResolveFactor / weight);
                pushes_[i * 3] = push.x;
                pushes_[i * 3 + 2] = push.z;
                any = true;
            }
        }
        if (!any) {
            return;
        }
        for (std::size_t i = 0; i < count; ++i) {
            // Pinned agents were skipped above, so their entries are still zero and they stay in
            // place.
            agents_[i]->next_ += Vec3{pushes_[i * 3], 0, pushes_[i * 3 + 2]};
        }
    }
}

}  // namespace Kestrel::Nav::Detail
