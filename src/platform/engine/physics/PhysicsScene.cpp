/*
 * Answers raycasts and overlap queries, steps rigidbodies and reports trigger contacts, all over
 * one uniform grid of cells. Each registered collider has a proxy holding its world shape,
 * bounding box and place in the grid; changes just queue the proxy, and Sync brings the queue up
 * to date before a query or step reads it. Queries gather candidates from the grid, plus a
 * separate list of very large colliders, then test exact shapes. Simulate moves bodies first, then
 * compares this step's contacts with the last step's and sends the differences. Proxies are named
 * by index, since their vector can grow.
 */
#include "platform/engine/physics/PhysicsScene.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/base/Exceptions.h"
#include "platform/engine/app/Runtime.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Lifecycle.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/scenes/Scene.h"

namespace Kestrel::Engine {

namespace {

// Cell coordinates run from -2^20 to 2^20 - 1, so that each fits 21 bits once shifted to start at
// zero.
constexpr std::int32_t CoordinateLimit = 1 << 20;
// A collider covering more cells than this is tested by every query instead of being gridded.
constexpr std::int64_t LargeCellCount = 512;
// A query covering more cells than this looks at every collider instead.
constexpr std::int64_t ScanCellCount = 4096;

// Packs three coordinates of 21 bits into 63 bits, so distinct cells in range get distinct keys.
// The shift by CoordinateLimit makes negatives positive: -1 becomes 1048575 and 0 becomes 1048576.
std::uint64_t Key(std::int32_t x, std::int32_t y, std::int32_t z) {
    const auto part = [](std::int32_t v) {
        return static_cast<std::uint64_t>(v + CoordinateLimit) & 0x1FFFFFu;
    };
    return (part(x) << 42) | (part(y) << 21) | part(z);
}

// The table index is taken from the low bits, while x sits from bit 42 up. Multiplication carries
// upwards only, so the shifts are what bring x down to where it counts.
std::size_t Hash(std::uint64_t key) {
    key ^= key >> 33;
    key *= 0xff51afd7ed558ccdULL;
    key ^= key >> 33;
    return static_cast<std::size_t>(key);
}

// Boxes that share just a face, edge or corner touch as well.
bool BoxesTouch(Vector3 aMin, Vector3 aMax, Vector3 bMin, Vector3 bMax) {
    return aMin.x <= bMax.x && aMax.x >= bMin.x && aMin.y <= bMax.y && aMax.y >= bMin.y && aMin.z <= bMax.z &&
           aMax.z >= bMin.z;
}

// Where a ray enters and leaves a box, if it meets it.
bool RayBox(Vector3 origin, Vector3 direction, Vector3 min, Vector3 max, float& enter, float& exit) {
    // Starting at 0 drops what lies behind the origin, and makes enter 0 for an origin inside the
    // box. Each axis then narrows the interval: from x = -5 along +x, a box with x from 1 to 3
    // gives 6 to 8.
    enter = 0;
    exit = std::numeric_limits<float>::infinity();
    for (int axis = 0; axis < 3; ++axis) {
        // Parallel to this pair of faces there is nothing to divide by: the origin lies between
        // them for the whole ray, or the ray misses.
        if (std::fabs(direction[axis]) < 1e-12f) {
            if (origin[axis] < min[axis] || origin[axis] > max[axis]) {
                return false;
            }
            continue;
        }
        float t0 = (min[axis] - origin[axis]) / direction[axis];
        float t1 = (max[axis] - origin[axis]) / direction[axis];
        if (t0 > t1) {
            std::swap(t0, t1);
        }
        enter = std::max(enter, t0);
        exit = std::min(exit, t1);
        if (enter > exit) {
            return false;
        }
    }
    return true;
}

bool IsLive(const GameObject& object) {
    return object.ActiveInHierarchy() && !object.IsDestroyed() && !object.IsBeingDestroyed() &&
           object.GetScene().IsValid();
}

}  // namespace

PhysicsScene::PhysicsScene(Runtime& runtime) : runtime_(runtime) {
    // The table's length must stay a power of two, because lookups wrap with length - 1 as a bit
    // mask. An entry of -1 is free; others index cells_.
    table_.assign(1024, -1);
    found_.reserve(256);
}

PhysicsScene::~PhysicsScene() = default;

// Floor, not truncation, keeps cells equally wide across zero: with a cell size of 10, 25 falls in
// cell 2 and -0.5 in cell -1. Values too far out share the outermost cell.
std::int32_t PhysicsScene::CellCoordinate(float value) const {
    const float cell = std::floor(value / cellSize_);
    // Written as a negation so that NaN lands here too; converting NaN or an out-of-range float to
    // an integer is undefined.
    if (!(cell > -CoordinateLimit)) {
        return -CoordinateLimit;
    }
    if (!(cell < CoordinateLimit - 1)) {
        return CoordinateLimit - 1;
    }
    return static_cast<std::int32_t>(cell);
}

// Probes onwards from the hashed slot until the key or a free entry turns up. This ends because
// GetOrAddCell keeps at least half of the table free. The pointer lasts until cells_ next grows.
PhysicsScene::Cell* PhysicsScene::FindCell(std::uint64_t key) {
    const std::size_t mask = table_.size() - 1;
    for (std::size_t i = Hash(key) & mask;; i = (i + 1) & mask) {
        const std::int32_t at = table_[i];
        if (at < 0) {
            return nullptr;
        }
        if (cells_[static_cast<std::size_t>(at)].key == key) {
            return &cells_[static_cast<std::size_t>(at)];
        }
    }
}

PhysicsScene::Cell& PhysicsScene::GetOrAddCell(std::uint64_t key) {
    // Growth must come before the mask is taken, as it changes the table's length. With 1024
    // entries, 512 cells fit and the 513th doubles the table to 2048.
    if ((cells_.size() + 1) * 2 > table_.size()) {
        GrowTable();
    }
    const std::size_t mask = table_.size() - 1;
    for (std::size_t i = Hash(key) & mask;; i = (i + 1) & mask) {
        const std::int32_t at = table_[i];
        if (at < 0) {
            // Cells are appended and stay when they empty, so their indices in the table hold. The
            // returned reference is good until another cell is added.
            table_[i] = static_cast<std::int32_t>(cells_.size());
            cells_.push_back(Cell{key, {}});
            return cells_.back();
        }
        if (cells_[static_cast<std::size_t>(at)].key == key) {
            return cells_[static_cast<std::size_t>(at)];
        }
    }
}

// Rebuilds just the index: cells_ keeps its order and its contents. Keys are unique there, so each
// cell takes the first free entry without comparing keys.
void PhysicsScene::GrowTable() {
    table_.assign(table_.size() * 2, -1);
    const std::size_t mask = table_.size() - 1;
    for (std::size_t c = 0; c < cells_.size(); ++c) {
        std::size_t i = Hash(cells_[c].key) & mask;
        while (table_[i] >= 0) {
            i = (i + 1) & mask;
        }
        table_[i] = static_cast<std::int32_t>(c);
    }
}

// Needs proxy.min and proxy.max to be current, and the proxy not to be in the grid. The cell range
// is stored because Remove must later walk the very same cells, whatever the box has become by
// then.
void PhysicsScene::Insert(std::int32_t id) {
    Proxy& proxy = proxies_[static_cast<std::size_t>(id)];
    std::int64_t count = 1;
    for (int axis = 0; axis < 3; ++axis) {
        proxy.cellMin[axis] = CellCoordinate(proxy.min[axis]);
        proxy.cellMax[axis] = CellCoordinate(proxy.max[axis]);
        count *= static_cast<std::int64_t>(proxy.cellMax[axis]) - proxy.cellMin[axis] + 1;
    }
    proxy.inGrid = true;
    // A box of 8 x 8 x 8 cells (512) is still gridded; 9 x 8 x 8 (576) is large. An infinite or
    // NaN bound makes the sum non-finite, so such a box is not spread over cells either.
    proxy.large = count > LargeCellCount || !std::isfinite(proxy.min.x + proxy.min.y + proxy.min.z +
                                                           proxy.max.x + proxy.max.y + proxy.max.z);
    // Large proxies stay out of the cells and out of gridMin_ and gridMax_, so whoever walks the
    // grid has to go through large_ as well.
    if (proxy.large) {
        proxy.largeSlot = static_cast<std::int32_t>(large_.size());
        large_.push_back(id);
        return;
    }
    proxy.cellSlots.clear();
    proxy.cellSlots.reserve(static_cast<std::size_t>(count));
    for (std::int32_t x = proxy.cellMin[0]; x <= proxy.cellMax[0]; ++x) {
        for (std::int32_t y = proxy.cellMin[1]; y <= proxy.cellMax[1]; ++y) {
            for (std::int32_t z = proxy.cellMin[2]; z <= proxy.cellMax[2]; ++z) {
                auto& ids = GetOrAddCell(Key(x, y, z)).proxies;
                // Slots are recorded in x, y, z loop order. Remove reads them back in that order
                // and computes positions in the list from it, so the loops must match.
                proxy.cellSlots.push_back(static_cast<std::uint32_t>(ids.size()));
                ids.push_back(id);
            }
        }
    }
    if (gridEmpty_) {
        gridMin_ = proxy.min;
        gridMax_ = proxy.max;
        gridEmpty_ = false;
    } else {
        // These bounds grow but do not shrink when a proxy leaves. WalkRay uses them to clip rays,
        // where a box too big costs time but loses no hit.
        gridMin_ = Vector3::Min(gridMin_, proxy.min);
        gridMax_ = Vector3::Max(gridMax_, proxy.max);
    }
}

// Undoes Insert from the stored cell range, so it must run before Insert writes a new one. A proxy
// that never reached the grid is left alone.
void PhysicsScene::Remove(std::int32_t id) {
    Proxy& proxy = proxies_[static_cast<std::size_t>(id)];
    if (!proxy.inGrid) {
        return;
    }
    proxy.inGrid = false;
    if (proxy.large) {
        // The last large proxy fills the gap and must be told its new slot, or its own removal
        // would later take out another one.
        TakeOut(large_, static_cast<std::size_t>(proxy.largeSlot), [&](std::int32_t moved, std::size_t slot) {
            proxies_[static_cast<std::size_t>(moved)].largeSlot = static_cast<std::int32_t>(slot);
        });
        proxy.largeSlot = -1;
        return;
    }
    std::size_t k = 0;
    for (std::int32_t x = proxy.cellMin[0]; x <= proxy.cellMax[0]; ++x) {
        for (std::int32_t y = proxy.cellMin[1]; y <= proxy.cellMax[1]; ++y) {
            for (std::int32_t z = proxy.cellMin[2]; z <= proxy.cellMax[2]; ++z) {
                Cell* cell = FindCell(Key(x, y, z));
                const std::size_t slot = proxy.cellSlots[k++];
                TakeOut(cell->proxies, slot, [&](std::int32_t moved, std::size_t at) {
                    // The moved proxy's slot for this cell, found from its own range.
                    Proxy& other = proxies_[static_cast<std::size_t>(moved)];
                    const std::size_t spanY =
                        static_cast<std::size_t>(other.cellMax[1] - other.cellMin[1] + 1);
                    const std::size_t spanZ =
                        static_cast<std::size_t>(other.cellMax[2] - other.cellMin[2] + 1);
                    // This is the position that Insert's loops gave the cell. If the other covers
                    // x 0..1, y 0..2 and z 0..1, cell (1, 2, 0) is at (1 * 3 + 2) * 2 + 0 = 10 of
                    // its 12 slots.
                    const std::size_t index = (static_cast<std::size_t>(x - other.cellMin[0]) * spanY +
                                               static_cast<std::size_t>(y - other.cellMin[1])) *
                                                  spanZ +
                                              static_cast<std::size_t>(z - other.cellMin[2]);
                    other.cellSlots[index] = static_cast<std::uint32_t>(at);
                });
            }
        }
    }
    proxy.cellSlots.clear();
}

// Removes in constant time by moving the last entry into the gap, so order is not kept. From [4,
// 7, 9], taking slot 0 leaves [9, 7] and calls patchMoved(9, 0). Taking the last slot moves
// nothing and calls nothing. The list must not be empty.
template <class Patch>
void PhysicsScene::TakeOut(std::vector<std::int32_t>& list, std::size_t slot, Patch&& patchMoved) {
    const std::int32_t last = list.back();
    list.pop_back();
    if (slot < list.size()) {
        list[slot] = last;
        patchMoved(last, slot);
    }
}

// The id must not be in the list yet, since a proxy remembers a single slot; callers remove it
// first or start from a fresh proxy.
void PhysicsScene::AddTrigger(std::int32_t id) {
    proxies_[static_cast<std::size_t>(id)].triggerSlot = static_cast<std::int32_t>(triggers_.size());
    triggers_.push_back(id);
}

// Contacts are sorted once collected, so the order of the triggers does not matter.
void PhysicsScene::RemoveTrigger(std::int32_t id) {
    Proxy& proxy = proxies_[static_cast<std::size_t>(id)];
    if (proxy.triggerSlot < 0) {
        return;
    }
    TakeOut(triggers_, static_cast<std::size_t>(proxy.triggerSlot),
            [&](std::int32_t moved, std::size_t slot) {
                proxies_[static_cast<std::size_t>(moved)].triggerSlot = static_cast<std::int32_t>(slot);
            });
    proxy.triggerSlot = -1;
}

// Brings queued proxies up to date: shape, bounding box, then grid cells. Anything that reads
// proxies or walks the grid must call this first, or it sees colliders where they used to be.
void PhysicsScene::Sync() {
    if (dirty_.empty()) {
        return;
    }
    for (std::size_t i = 0; i < dirty_.size(); ++i) {
        const std::int32_t id = dirty_[i];
        Proxy& proxy = proxies_[static_cast<std::size_t>(id)];
        // The queue may hold stale ids: one whose collider has left, or one freed and reused,
        // which is then listed twice. The flag lets the first entry do the work and the second
        // pass.
        if (proxy.collider == nullptr || !proxy.dirty) {
            continue;
        }
        proxy.dirty = false;
        // Forgets which body the collider belonged to, so ContactBody looks it up again.
        proxy.bodyVersion = 0;
        proxy.shape = proxy.collider->GetWorldShape();
        Geometry::Aabb(proxy.shape, proxy.min, proxy.max);
        if (proxy.inGrid) {
            // Small moves mostly stay within the same cells and need no list changes: with a cell
            // size of 10, x from 12 to 18 moving to 13 to 19 stays in cell 1. Large proxies have
            // no cell lists to keep and are put back in afresh.
            bool sameCells = !proxy.large;
            for (int axis = 0; axis < 3 && sameCells; ++axis) {
                sameCells = CellCoordinate(proxy.min[axis]) == proxy.cellMin[axis] &&
                            CellCoordinate(proxy.max[axis]) == proxy.cellMax[axis];
            }
            if (sameCells) {
                // The box may still reach past the old bounds inside its cells, and a ray clipped
                // to bounds that are too small would miss it.
                gridMin_ = Vector3::Min(gridMin_, proxy.min);
                gridMax_ = Vector3::Max(gridMax_, proxy.max);
                continue;
            }
            Remove(id);
        }
        Insert(id);
    }
    dirty_.clear();
}

// Gives the collider a proxy but leaves its shape and cells to the next Sync. A second call for
// the same collider does nothing.
void PhysicsScene::Register(Collider& collider) {
    if (collider.proxy_ >= 0) {
        return;
    }
    std::int32_t id;
    if (!freeProxies_.empty()) {
        id = freeProxies_.back();
        freeProxies_.pop_back();
    } else {
        id = static_cast<std::int32_t>(proxies_.size());
        proxies_.emplace_back();
    }
    Proxy& proxy = proxies_[static_cast<std::size_t>(id)];
    // A reused entry must lose its former slots, flags and stamp. The order is always new, so a
    // collider given an old id still sorts after those that joined before it.
    proxy = Proxy{};
    proxy.collider = &collider;
    proxy.order = nextOrder_++;
    proxy.dirty = true;
    collider.proxy_ = id;
    dirty_.push_back(id);
    if (collider.IsTrigger()) {
        AddTrigger(id);
    }
}

// The proxy has to leave the cells and the trigger list before its id is freed, as the next
// Register may hand that id out at once. Its id may stay in dirty_; Sync skips it.
void PhysicsScene::Unregister(Collider& collider) {
    const std::int32_t id = collider.proxy_;
    if (id < 0) {
        return;
    }
    Remove(id);
    RemoveTrigger(id);
    Proxy& proxy = proxies_[static_cast<std::size_t>(id)];
    proxy.collider = nullptr;
    proxy.dirty = false;
    freeProxies_.push_back(id);
    collider.proxy_ = -1;
}

void PhysicsScene::MarkDirty(Collider& collider) {
    const std::int32_t id = collider.proxy_;
    if (id < 0) {
        return;
    }
    Proxy& proxy = proxies_[static_cast<std::size_t>(id)];
    // The flag keeps a collider to one queue entry however often it moves between two syncs, so
    // the shape is worked out once.
    if (!proxy.dirty) {
        proxy.dirty = true;
        dirty_.push_back(id);
    }
}

void PhysicsScene::TriggerFlagChanged(Collider& collider) {
    const std::int32_t id = collider.proxy_;
    if (id < 0) {
        return;
    }
    // Removing first, whatever the new flag says, means that a call without a real change cannot
    // list the trigger twice.
    RemoveTrigger(id);
    if (collider.IsTrigger()) {
        AddTrigger(id);
    }
}

// Empties the grid and queues the proxies, so the next Sync builds it again with the new size. A
// bad size, NaN included, throws before anything has changed.
void PhysicsScene::SetCellSize(float size) {
    if (!(size > 0) || !std::isfinite(size)) {
        throw ArgumentOutOfRangeException("The physics grid's cell size must be positive");
    }
    cellSize_ = size;
    cells_.clear();
    table_.assign(1024, -1);
    large_.clear();
    gridEmpty_ = true;
    for (std::size_t i = 0; i < proxies_.size(); ++i) {
        Proxy& proxy = proxies_[i];
        // Their cells are gone, so Remove must not go looking for them. Proxies that are already
        // dirty are in the queue and need no second entry.
        proxy.inGrid = false;
        if (proxy.collider != nullptr && !proxy.dirty) {
            proxy.dirty = true;
            dirty_.push_back(static_cast<std::int32_t>(i));
        }
    }
}

// Kept symmetric, so lookups may name the layers in either order. Ignoring 3 and 5 sets bit 5 (32)
// in row 3 and bit 3 (8) in row 5. Naming one layer twice sets its own bit in its own row.
void PhysicsScene::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) {
        throw ArgumentOutOfRangeException("Layers are 0..31");
    }
    const std::uint32_t bit1 = 1u << layer1;
    const std::uint32_t bit2 = 1u << layer2;
    if (ignore) {
        ignoredLayers_[layer1] |= bit2;
        ignoredLayers_[layer2] |= bit1;
    } else {
        ignoredLayers_[layer1] &= ~bit2;
        ignoredLayers_[layer2] &= ~bit1;
    }
}

bool PhysicsScene::GetIgnoreLayerCollision(int layer1, int layer2) const {
    if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) {
        throw ArgumentOutOfRangeException("Layers are 0..31");
    }
    return (ignoredLayers_[layer1] & (1u << layer2)) != 0;
}

// Starts a new walk: a proxy whose stamp equals the returned number has been seen in it, which
// saves clearing marks each time. When the counter wraps to 0, old stamps are wiped, or one of
// them could match by chance. A visitor must not start another walk, which would overwrite the
// marks of the first.
std::uint32_t PhysicsScene::NextStamp() {
    if (++stamp_ == 0) {
        for (auto& proxy : proxies_) {
            proxy.stamp = 0;
        }
        stamp_ = 1;
    }
    return stamp_;
}

// The layer mask comes first and applies to triggers too: a mask of ~(1 << 2) turns layer 2 away
// even under Collide. Colliders that are not triggers need pass nothing else. The proxy must have
// a collider.
bool PhysicsScene::Accepts(const Proxy& proxy, int layerMask, QueryTriggerInteraction triggers) const {
    const Collider& collider = *proxy.collider;
    const int layer = collider.GetGameObject().Layer();
    if ((static_cast<std::uint32_t>(layerMask) & (1u << layer)) == 0) {
        return false;
    }
    if (collider.IsTrigger()) {
        switch (triggers) {
            case QueryTriggerInteraction::Ignore:
                return false;
            case QueryTriggerInteraction::Collide:
                return true;
            case QueryTriggerInteraction::UseGlobal:
                return queriesHitTriggers_;
        }
    }
    return true;
}

// Offers each proxy whose cells meet the box once, however many cells they share. Candidates are
// coarse, so visitors still have to compare bounding boxes and shapes. Expects Sync to have run.
template <class F>
void PhysicsScene::ForEachCandidate(Vector3 min, Vector3 max, F&& visit) {
    const std::uint32_t stamp = NextStamp();
    const auto offer = [&](std::int32_t id) {
        Proxy& proxy = proxies_[static_cast<std::size_t>(id)];
        if (proxy.stamp == stamp || proxy.collider == nullptr) {
            return;
        }
        proxy.stamp = stamp;
        visit(id);
    };
    for (std::size_t i = 0; i < large_.size(); ++i) {
        offer(large_[i]);
    }
    std::int32_t lo[3];
    std::int32_t hi[3];
    std::int64_t count = 1;
    for (int axis = 0; axis < 3; ++axis) {
        lo[axis] = CellCoordinate(min[axis]);
        hi[axis] = CellCoordinate(max[axis]);
        count *= static_cast<std::int64_t>(hi[axis]) - lo[axis] + 1;
    }
    // Up to 4096 cells, such as 16 x 16 x 16, are looked up one by one; 20 x 20 x 20 would be
    // 8000, so the proxies are scanned instead. Large ones are already stamped and are not offered
    // again.
    if (count > ScanCellCount) {
        for (std::size_t i = 0; i < proxies_.size(); ++i) {
            if (proxies_[i].inGrid) {
                offer(static_cast<std::int32_t>(i));
            }
        }
        return;
    }
    for (std::int32_t x = lo[0]; x <= hi[0]; ++x) {
        for (std::int32_t y = lo[1]; y <= hi[1]; ++y) {
            for (std::int32_t z = lo[2]; z <= hi[2]; ++z) {
                if (const Cell* cell = FindCell(Key(x, y, z))) {
                    for (const std::int32_t id : cell->proxies) {
                        offer(id);
                    }
                }
            }
        }
    }
}

// Steps from cell to cell along the ray, nearest first, and hands the visitor each cell that
// exists with the distance at which the ray leaves it. The visitor returns false to stop. The
// direction must be of unit length for distances to be in world units.
template <class F>
void PhysicsScene::WalkRay(Vector3 origin, Vector3 direction, float maxDistance, F&& visit) {
    if (gridEmpty_) {
        return;
    }
    float enter = 0;
    float exit = 0;
    if (!RayBox(origin, direction, gridMin_, gridMax_, enter, exit)) {
        return;
    }
    const float limit = std::min(exit, maxDistance);
    if (enter > limit) {
        return;
    }
    // Starts where the ray enters the occupied bounds, not at the origin, to save walking empty
    // cells. The distances below still count from the origin, hence the added enter.
    const Vector3 start = origin + direction * enter;
    std::int32_t cell[3];
    std::int32_t step[3];
    float next[3];
    float delta[3];
    for (int axis = 0; axis < 3; ++axis) {
        cell[axis] = CellCoordinate(start[axis]);
        const float d = direction[axis];
        if (d > 0) {
            step[axis] = 1;
            // Distance to the first cell border on this axis. With a cell size of 10, start x = 12
            // and enter = 0, direction +1 gives (20 - 12) / 1 = 8 and direction -1 gives (10 - 12)
            // / -1 = 2. After that, borders come every delta.
            next[axis] = enter + ((static_cast<float>(cell[axis]) + 1) * cellSize_ - start[axis]) / d;
            delta[axis] = cellSize_ / d;
        } else if (d < 0) {
            step[axis] = -1;
            next[axis] = enter + (static_cast<float>(cell[axis]) * cellSize_ - start[axis]) / d;
            delta[axis] = -cellSize_ / d;
        } else {
            step[axis] = 0;
            // An axis along which the ray does not move has no border to cross, and infinity keeps
            // it from being chosen below.
            next[axis] = std::numeric_limits<float>::infinity();
            delta[axis] = std::numeric_limits<float>::infinity();
        }
    }
    // The count bounds the walk even if rounding should stop next from advancing.
    for (int guard = 0; guard < 1 << 20; ++guard) {
        const int axis = next[0] < next[1] ? (next[0] < next[2] ? 0 : 2) : (next[1] < next[2] ? 1 : 2);
        const float cellExit = next[axis];
        if (const Cell* found = FindCell(Key(cell[0], cell[1], cell[2]))) {
            if (!visit(*found, cellExit)) {
                return;
            }
        }
        // Checked after the visit, because the cell in which the limit falls can still hold a hit.
        // Cells beyond it start too far away.
        if (cellExit > limit) {
            return;
        }
        cell[axis] += step[axis];
        next[axis] += delta[axis];
    }
}

bool PhysicsScene::TestRay(std::int32_t id, Vector3 origin, Vector3 direction, float maxDistance,
                           int layerMask, QueryTriggerInteraction triggers, RaycastHit& hit) {
    const Proxy& proxy = proxies_[static_cast<std::size_t>(id)];
    if (!Accepts(proxy, layerMask, triggers)) {
        return false;
    }
    float enter = 0;
    float exit = 0;
    // The cheap box test spares the exact one for colliders that merely share a cell with the ray.
    if (!RayBox(origin, direction, proxy.min, proxy.max, enter, exit) || enter > maxDistance) {
        return false;
    }
    float distance = 0;
    Vector3 normal;
    if (!Geometry::Raycast(proxy.shape, origin, direction, maxDistance, distance, normal)) {
        return false;
    }
    // Written just on a hit, so callers may reuse one candidate for many tests and trust it when
    // this returns true.
    hit.collider = proxy.collider;
    hit.distance = distance;
    hit.point = origin + direction * distance;
    hit.normal = normal;
    return true;
}

// Finds the nearest hit by testing large colliders first, then cells in ray order, with the reach
// shrinking to the best hit so far. On a miss, hit is left as it was.
bool PhysicsScene::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                           int layerMask, QueryTriggerInteraction triggers) {
    const Vector3 unit = direction.Normalized();
    // The negated comparison refuses NaN along with negative distances. A direction that
    // normalizes to zero points nowhere and hits nothing.
    if (!(maxDistance >= 0) || unit.SqrMagnitude() == 0) {
        return false;
    }
    Sync();
    const std::uint32_t stamp = NextStamp();
    bool found = false;
    float best = maxDistance;
    RaycastHit candidate;
    const auto test = [&](std::int32_t id) {
        Proxy& proxy = proxies_[static_cast<std::size_t>(id)];
        // A collider spread over several cells turns up in each; the stamp has it tested once.
        if (proxy.stamp == stamp || proxy.collider == nullptr) {
            return;
        }
        proxy.stamp = stamp;
        // The first hit may lie exactly at maxDistance, so it is taken without comparing. Later
        // ones must be strictly nearer, which leaves a tie with the collider tested first.
        if (TestRay(id, origin, unit, best, layerMask, triggers, candidate) &&
            (!found || candidate.distance < best)) {
            found = true;
            best = candidate.distance;
            hit = candidate;
        }
    };
    for (std::size_t i = 0; i < large_.size(); ++i) {
        test(large_[i]);
    }
    WalkRay(origin, unit, maxDistance, [&](const Cell& cell, float cellExit) {
        for (const std::int32_t id : cell.proxies) {
            test(id);
        }
        // Nothing in a later cell can be nearer than a hit inside this one.
        return !(found && best <= cellExit);
    });
    return found;
}

int PhysicsScene::RaycastNonAlloc(Vector3 origin, Vector3 direction, std::span<RaycastHit> results,
                                  float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    const Vector3 unit = direction.Normalized();
    if (!(maxDistance >= 0) || unit.SqrMagnitude() == 0 || results.empty()) {
        return 0;
    }
    Sync();
    const std::uint32_t stamp = NextStamp();
    rayHits_.clear();
    RaycastHit candidate;
    const auto test = [&](std::int32_t id) {
        Proxy& proxy = proxies_[static_cast<std::size_t>(id)];
        if (proxy.stamp == stamp || proxy.collider == nullptr) {
            return;
        }
        proxy.stamp = stamp;
        if (TestRay(id, origin, unit, maxDistance, layerMask, triggers, candidate)) {
            rayHits_.emplace_back(candidate.distance, candidate);
        }
    };
    for (std::size_t i = 0; i < large_.size(); ++i) {
        test(large_[i]);
    }
    // Unlike Raycast, this cannot stop early: every hit must be known before the nearest can be
    // picked.
    WalkRay(origin, unit, maxDistance, [&](const Cell& cell, float) {
        for (const std::int32_t id : cell.proxies) {
            test(id);
        }
        return true;
    });
    // Sorting comes before cutting, so five hits and room for three leave the nearest three. Being
    // stable, it keeps hits at equal distance in the order in which they were tested.
    std::stable_sort(rayHits_.begin(), rayHits_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    const std::size_t count = std::min(rayHits_.size(), results.size());
    for (std::size_t i = 0; i < count; ++i) {
        results[i] = rayHits_[i].second;
    }
    return static_cast<int>(count);
}

int PhysicsScene::Overlap(const WorldShape& shape, std::span<Collider*> results, int layerMask,
                          QueryTriggerInteraction triggers) {
    if (results.empty()) {
        return 0;
    }
    Sync();
    Vector3 min;
    Vector3 max;
    Geometry::Aabb(shape, min, max);
    found_.clear();
    ForEachCandidate(min, max, [&](std::int32_t id) {
        const Proxy& proxy = proxies_[static_cast<std::size_t>(id)];
        if (!Accepts(proxy, layerMask, triggers) || !BoxesTouch(min, max, proxy.min, proxy.max)) {
            return;
        }
        if (Geometry::Overlap(shape, proxy.shape)) {
            found_.push_back(id);
        }
    });
    // Candidates come in grid order, which changes as things move. Sorting by the order of joining
    // makes the result steady, and decides who is dropped when results is too short. Ids would not
    // do, as they are reused.
    std::sort(found_.begin(), found_.end(), [this](std::int32_t a, std::int32_t b) {
        return proxies_[static_cast<std::size_t>(a)].order < proxies_[static_cast<std::size_t>(b)].order;
    });
    const std::size_t count = std::min(found_.size(), results.size());
    for (std::size_t i = 0; i < count; ++i) {
        results[i] = proxies_[static_cast<std::size_t>(found_[i])].collider;
    }
    return static_cast<int>(count);
}

int PhysicsScene::OverlapSphere(Vector3 position, float radius, std::span<Collider*> results, int layerMask,
                                QueryTriggerInteraction triggers) {
    return Overlap(WorldShape::Sphere(position, std::fabs(radius)), results, layerMask, triggers);
}

int PhysicsScene::OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation,
                             std::span<Collider*> results, int layerMask, QueryTriggerInteraction triggers) {
    // Negative half extents would turn the box inside out, with its minimum above its maximum.
    const Vector3 half{std::fabs(halfExtents.x), std::fabs(halfExtents.y), std::fabs(halfExtents.z)};
    return Overlap(WorldShape::Box(center, half, orientation.Normalized()), results, layerMask, triggers);
}

int PhysicsScene::OverlapCapsule(Vector3 point0, Vector3 point1, float radius, std::span<Collider*> results,
                                 int layerMask, QueryTriggerInteraction triggers) {
    return Overlap(WorldShape::Capsule(point0, point1, std::fabs(radius)), results, layerMask, triggers);
}

// Runs one step: bodies move, contacts are gathered, compared with the last step's, and then sent.
// A call from inside a callback returns at once, since the event list is being walked. With a step
// of zero or less, bodies stay put but contacts are still worked out.
void PhysicsScene::Simulate(float step) {
    if (simulating_) {
        return;
    }
    StepBodies(step);
    Sync();
    contacts_.clear();
    for (std::size_t t = 0; t < triggers_.size(); ++t) {
        const std::int32_t triggerId = triggers_[t];
        const Proxy& trigger = proxies_[static_cast<std::size_t>(triggerId)];
        if (trigger.collider == nullptr) {
            continue;
        }
        // Null means that the trigger's body takes no part in collisions.
        const Transform* triggerBody = ContactBody(triggerId);
        if (triggerBody == nullptr) {
            continue;
        }
        const int triggerLayer = trigger.collider->GetGameObject().Layer();
        ForEachCandidate(trigger.min, trigger.max, [&](std::int32_t id) {
            if (id == triggerId) {
                return;
            }
            const Proxy& other = proxies_[static_cast<std::size_t>(id)];
            // A pair of triggers is found from both sides; keep it once.
            if (other.collider->IsTrigger() && other.order < trigger.order) {
                return;
            }
            const Transform* otherBody = ContactBody(id);
            // Colliders of one body do not contact each other.
            if (otherBody == nullptr || otherBody == triggerBody) {
                return;
            }
            if (GetIgnoreLayerCollision(triggerLayer, other.collider->GetGameObject().Layer())) {
                return;
            }
            if (!BoxesTouch(trigger.min, trigger.max, other.min, other.max) ||
                !Geometry::Overlap(trigger.shape, other.shape)) {
                return;
            }
            Collider* a = trigger.collider;
            Collider* b = other.collider;
            // The lower id goes first, so a pair reads the same whichever side found it and can be
            // matched with its entry from the last step.
            if (b->GetInstanceID() < a->GetInstanceID()) {
                std::swap(a, b);
            }
            contacts_.push_back(
                Contact{a->GetInstanceID(), b->GetInstanceID(), Ref<Collider>(a), Ref<Collider>(b)});
        });
    }
    std::sort(contacts_.begin(), contacts_.end());

    events_.clear();
    std::size_t i = 0;
    std::size_t j = 0;
    // Walks two sorted lists side by side: in the new one alone is 0 (begun), in both is 1
    // (lasting), in the old one alone is 2 (ended). If the last step had A and B and this one has
    // B and C, the events are A 2, B 1, C 0.
    while (i < contacts_.size() || j < previousContacts_.size()) {
        if (j == previousContacts_.size() || (i < contacts_.size() && contacts_[i] < previousContacts_[j])) {
            events_.emplace_back(0, contacts_[i++]);
        } else if (i == contacts_.size() || previousContacts_[j] < contacts_[i]) {
            events_.emplace_back(2, previousContacts_[j++]);
        } else {
            events_.emplace_back(1, contacts_[i++]);
            ++j;
        }
    }
    // This step's contacts, still sorted, become the ones to compare with next time; the other
    // list is emptied but keeps its memory.
    std::swap(contacts_, previousContacts_);
    contacts_.clear();

    // Callbacks may move, enable or destroy colliders: the contacts found above stand for this step.
    simulating_ = true;
    for (const auto& [kind, contact] : events_) {
        SendContact(kind, contact);
    }
    simulating_ = false;
    events_.clear();
}

// Makes up to four sends for a contact: for each side, the collider's object and then its body's
// object.
void PhysicsScene::SendContact(int kind, const Contact& contact) {
    Collider* a = contact.a.Get();
    Collider* b = contact.b.Get();
    if (a == nullptr || b == nullptr) {
        return;
    }
    auto& lifecycle = runtime_.GetLifecycle();
    // Each side's collider object hears it, then its body's object when that is another one. A
    // callback may destroy either collider: each send looks again.
    for (int side = 0; side < 2; ++side) {
        for (int target = 0; target < 2; ++target) {
            Collider* self = (side == 0 ? contact.a : contact.b).Get();
            Collider* other = (side == 0 ? contact.b : contact.a).Get();
            if (self == nullptr || other == nullptr) {
                return;
            }
            GameObject* object = &self->GetGameObject();
            if (target == 1) {
                if (bodies_.empty()) {
                    break;
                }
                Rigidbody* body = Rigidbody::Of(*self);
                // The break ends this side alone; the other side still gets its turn. Without the
                // comparison, an object holding both the collider and the body would hear the
                // event twice.
                if (body == nullptr || &body->GetGameObject() == object) {
                    break;
                }
                object = &body->GetGameObject();
            }
            if (IsLive(*object)) {
                lifecycle.SendTrigger(kind, *object, *other);
            }
        }
    }
}

// Tells which colliders belong together: those of one rigidbody share its transform, and those
// without one share the root of their hierarchy. So two loose colliders under one root make no
// contact.
const Transform* PhysicsScene::ContactBody(std::int32_t id) {
    Proxy& proxy = proxies_[static_cast<std::size_t>(id)];
    const Collider& collider = *proxy.collider;
    if (!bodies_.empty()) {
        // The lookup is kept until the set of bodies changes, which also stops the pointer being
        // used after its body has left.
        if (proxy.bodyVersion != bodyVersion_) {
            proxy.rigidbody = Rigidbody::Of(collider);
            proxy.bodyVersion = bodyVersion_;
        }
        if (const Rigidbody* body = proxy.rigidbody) {
            return body->DetectCollisions() ? &body->GetTransform() : nullptr;
        }
    }
    return &collider.GetTransform().Root();
}

void PhysicsScene::RegisterBody(Rigidbody& body) {
    // A repeated registration changes nothing, so it must not raise the version and void the
    // cached lookups.
    if (std::find(bodies_.begin(), bodies_.end(), &body) == bodies_.end()) {
        bodies_.push_back(&body);
        ++bodyVersion_;
    }
}

void PhysicsScene::UnregisterBody(Rigidbody& body) {
    if (std::erase(bodies_, &body) > 0) {
        ++bodyVersion_;
    }
}

// Visits the registered colliders at or below the body's object that belong to this body, passing
// over those of a body nested further down. The list is shared, so a visitor must not call this
// again.
template <class F>
void PhysicsScene::ForEachBodyCollider(const Rigidbody& body, F&& visit) {
    // One scratch list, kept between steps, so that no step allocates once it has grown.
    body.GetGameObject().GetComponentsInChildren(bodyColliders_);
    for (Collider* collider : bodyColliders_) {
        if (collider->proxy_ >= 0 && Rigidbody::Of(*collider) == &body) {
            visit(*collider);
        }
    }
    bodyColliders_.clear();
}

// Joins the boxes of the body's solid colliders into one. Syncs first, as the body has usually
// just moved. Returns false, with min and max untouched, when there is no solid collider.
bool PhysicsScene::BodyBox(const Rigidbody& body, Vector3& min, Vector3& max) {
    Sync();
    bool any = false;
    ForEachBodyCollider(body, [&](const Collider& collider) {
        if (collider.IsTrigger()) {
            return;
        }
        const Proxy& proxy = proxies_[static_cast<std::size_t>(collider.proxy_)];
        min = any ? Vector3::Min(min, proxy.min) : proxy.min;
        max = any ? Vector3::Max(max, proxy.max) : proxy.max;
        any = true;
    });
    return any;
}

void PhysicsScene::StepBodies(float step) {
    if (bodies_.empty() || step <= 0) {
        return;
    }
    // A body's callbacks may enable or disable others: walk by index over what is there.
    for (std::size_t i = 0; i < bodies_.size(); ++i) {
        Rigidbody& body = *bodies_[i];
        if (body.IsKinematic()) {
            continue;
        }
        body.Integrate(step, gravity_);
        if (body.DetectCollisions()) {
            PushOut(body, step);
        }
    }
}

// Treats the body as one upright box and moves it out of fixed and kinematic colliders. Each round
// applies the shallowest way out found among all of them, then looks again from the new place.
void PhysicsScene::PushOut(Rigidbody& body, float step) {
    Vector3 min;
    Vector3 max;
    if (!BodyBox(body, min, max)) {
        return;
    }
    const int bodyLayer = body.GetGameObject().Layer();
    // A few rounds, so that a body between two colliders settles against both.
    for (int round = 0; round < 4; ++round) {
        float best = Mathf::Infinity;
        Vector3 push;
        Vector3 normal;
        ForEachCandidate(min, max, [&](std::int32_t id) {
            const Proxy& other = proxies_[static_cast<std::size_t>(id)];
            const Collider& collider = *other.collider;
            if (collider.IsTrigger() || !BoxesTouch(min, max, other.min, other.max) ||
                GetIgnoreLayerCollision(bodyLayer, collider.GetGameObject().Layer())) {
                return;
            }
            // Skips the body's own colliders, those of bodies that move freely, and those of
            // bodies that do not detect collisions. Colliders without a body do push.
            if (const Rigidbody* owner = Rigidbody::Of(collider);
                owner == &body || (owner != nullptr && (!owner->IsKinematic() || !owner->DetectCollisions()))) {
                return;
            }
            // Bounding boxes can touch where the shapes do not, as beside a sphere's corner, so
            // the real shape is asked too.
            if (!Geometry::Overlap(other.shape, WorldShape::Box((min + max) * 0.5f, (max - min) * 0.5f,
                                                                Quaternion::Identity()))) {
                return;
            }
            for (int axis = 0; axis < 3; ++axis) {
                // How far the body must go along the axis to clear the other box, either way. For
                // a body with y from 0.9 to 2.9 over a floor with y from 0 to 1, up is 0.1 and
                // down is 2.9, so it rises by 0.1 with normal +1.
                const float up = other.max[axis] - min[axis];
                const float down = max[axis] - other.min[axis];
                const float depth = std::min(up, down);
                // Upwards first among equals: a body on the ground is lifted, not slid.
                if (depth < best - 1e-6f || (axis == 1 && depth <= best + 1e-6f)) {
                    best = depth;
                    push = {};
                    normal = {};
                    push[axis] = up <= down ? up : -down;
                    normal[axis] = up <= down ? 1.0f : -1.0f;
                }
            }
        });
        // Nothing overlaps any more, or the boxes just touch; a body at rest on a surface ends
        // here without being moved.
        if (best == Mathf::Infinity || best <= 0) {
            return;
        }
        Transform& transform = body.GetTransform();
        transform.SetPosition(transform.Position() + push);
        body.OnPushedOut(normal, step);
        // The box is moved along rather than gathered again from the colliders; a push shifts it
        // without changing its size.
        min += push;
        max += push;
        // Puts what the move has marked dirty back into the grid, for the next round and for the
        // bodies stepped after this one.
        Sync();
    }
}

}  // namespace Kestrel::Engine
