#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/engine/math/Vector3.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/physics/Geometry.h"
#include "platform/engine/physics/Physics.h"

namespace Kestrel::Engine {

class Collider;
class Rigidbody;
class Runtime;

// The runtime's 3D colliders, kept in a uniform grid (a hash of cells) so that a query looks only at
// the colliders near it. There is no rigid-body simulation: shapes are where their transforms put
// them, read again when they have moved.
//
// Queries: a collider counts when it is live (enabled, on an active object), on a layer of the mask
// and, for triggers, when the trigger rule allows it. Raycasts report the nearest hit; a ray that
// starts inside a collider does not hit that collider. Overlaps write colliders in the order in which
// they joined the physics scene, up to the buffer's size.
//
// Triggers (each fixed step): a pair of colliders is in contact when at least one of them is a
// trigger, their shapes overlap, their layers collide, and they belong to different root objects
// (an object's own colliders, or those of one hierarchy, never trigger each other: the hierarchy
// stands for a body), or, where a Rigidbody is on a collider's object or above it, to different
// bodies: the nearest body stands for the collider then, and a body whose collision detection is
// off takes part in no contact. Contacts that begin raise OnTriggerEnter, that go on OnTriggerStay, that end
// (moved apart, disabled, deactivated, destroyed) OnTriggerExit, in the order of the pairs' collider
// ids; each side hears it with the other collider when it is still alive (the side's body object
// too, when it is not the collider's own). An exit needs both colliders to still exist.
//
// Bodies (Rigidbody) move at the start of each step, before the contacts are found, in the order
// they were enabled.
class PhysicsScene {
public:
    static constexpr float DefaultCellSize = 4.0f;

    explicit PhysicsScene(Runtime& runtime);
    ~PhysicsScene();

    bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                 QueryTriggerInteraction triggers);
    int RaycastNonAlloc(Vector3 origin, Vector3 direction, std::span<RaycastHit> results, float maxDistance,
                        int layerMask, QueryTriggerInteraction triggers);
    int OverlapSphere(Vector3 position, float radius, std::span<Collider*> results, int layerMask,
                      QueryTriggerInteraction triggers);
    int OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation, std::span<Collider*> results,
                   int layerMask, QueryTriggerInteraction triggers);
    int OverlapCapsule(Vector3 point0, Vector3 point1, float radius, std::span<Collider*> results,
                       int layerMask, QueryTriggerInteraction triggers);
    int Overlap(const WorldShape& shape, std::span<Collider*> results, int layerMask,
                QueryTriggerInteraction triggers);

    // One fixed step of `step` seconds: moves the bodies, then finds the trigger contacts and raises
    // their callbacks.
    void Simulate(float step = 0.02f);

    Vector3 Gravity() const { return gravity_; }
    void SetGravity(Vector3 gravity) { gravity_ = gravity; }
    bool QueriesHitTriggers() const { return queriesHitTriggers_; }
    void SetQueriesHitTriggers(bool hit) { queriesHitTriggers_ = hit; }
    void IgnoreLayerCollision(int layer1, int layer2, bool ignore);
    bool GetIgnoreLayerCollision(int layer1, int layer2) const;
    float CellSize() const { return cellSize_; }
    // Rebuilds the grid with another cell size.
    void SetCellSize(float size);

    std::size_t ColliderCount() const { return proxies_.size() - freeProxies_.size(); }
    // Trigger contacts found by the last step.
    std::size_t ContactCount() const { return previousContacts_.size(); }

    // Collider side.
    void Register(Collider& collider);
    void Unregister(Collider& collider);
    void MarkDirty(Collider& collider);
    void TriggerFlagChanged(Collider& collider);

    // Body side.
    void RegisterBody(Rigidbody& body);
    void UnregisterBody(Rigidbody& body);
    std::size_t BodyCount() const { return bodies_.size(); }
    // The world box around the body's live solid colliders (its object's and below, down to another
    // body); false when it has none.
    bool BodyBox(const Rigidbody& body, Vector3& min, Vector3& max);

private:
    struct Proxy {
        Collider* collider = nullptr;
        WorldShape shape;
        Vector3 min;
        Vector3 max;
        std::int32_t cellMin[3] = {0, 0, 0};
        std::int32_t cellMax[3] = {-1, -1, -1};
        std::uint32_t stamp = 0;
        std::int64_t order = 0;
        // Where the proxy sits in each cell of its range (x, then y, then z) or in large_, and in
        // triggers_, so that taking it out costs no search: a teardown of n colliders stays linear.
        std::vector<std::uint32_t> cellSlots;
        std::int32_t largeSlot = -1;
        std::int32_t triggerSlot = -1;
        bool large = false;
        bool dirty = false;
        // The collider's body as last looked up, valid while bodyVersion is the scene's.
        Rigidbody* rigidbody = nullptr;
        std::uint32_t bodyVersion = 0;
        bool inGrid = false;
    };
    struct Cell {
        std::uint64_t key = 0;
        std::vector<std::int32_t> proxies;
    };
    struct Contact {
        std::int64_t first = 0;
        std::int64_t second = 0;
        Ref<Collider> a;
        Ref<Collider> b;
        bool operator<(const Contact& other) const {
            return first != other.first ? first < other.first : second < other.second;
        }
    };

    void Sync();
    void Insert(std::int32_t id);
    void Remove(std::int32_t id);
    // Takes `id` out of a list where it sits at `slot`; the last entry takes its place.
    template <class Patch>
    static void TakeOut(std::vector<std::int32_t>& list, std::size_t slot, Patch&& patchMoved);
    void AddTrigger(std::int32_t id);
    void RemoveTrigger(std::int32_t id);
    Cell* FindCell(std::uint64_t key);
    Cell& GetOrAddCell(std::uint64_t key);
    void GrowTable();
    std::int32_t CellCoordinate(float value) const;
    bool Accepts(const Proxy& proxy, int layerMask, QueryTriggerInteraction triggers) const;
    std::uint32_t NextStamp();
    // Calls `visit(id)` once for every live proxy whose box may touch [min, max].
    template <class F>
    void ForEachCandidate(Vector3 min, Vector3 max, F&& visit);
    // Walks the cells along a ray from distance 0 to maxDistance; `visit(cell, exitDistance)` returns
    // false to stop.
    template <class F>
    void WalkRay(Vector3 origin, Vector3 direction, float maxDistance, F&& visit);
    bool TestRay(std::int32_t id, Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                 QueryTriggerInteraction triggers, RaycastHit& hit);
    void SendContact(int kind, const Contact& contact);
    void StepBodies(float step);
    void PushOut(Rigidbody& body, float step);
    // What a collider's contacts count as one side: its body's object, else its root object; null
    // when its body detects no collisions.
    const Transform* ContactBody(std::int32_t id);
    template <class F>
    void ForEachBodyCollider(const Rigidbody& body, F&& visit);

    Runtime& runtime_;
    Vector3 gravity_{0, -9.81f, 0};
    bool queriesHitTriggers_ = true;
    std::uint32_t ignoredLayers_[32] = {};
    float cellSize_ = DefaultCellSize;
    std::vector<Proxy> proxies_;
    std::vector<std::int32_t> freeProxies_;
    std::vector<std::int32_t> dirty_;
    std::vector<std::int32_t> large_;
    std::vector<std::int32_t> triggers_;
    // Open addressing from cell key to an index in cells_; cells are never removed.
    std::vector<std::int32_t> table_;
    std::vector<Cell> cells_;
    Vector3 gridMin_;
    Vector3 gridMax_;
    bool gridEmpty_ = true;
    std::uint32_t stamp_ = 0;
    std::int64_t nextOrder_ = 0;
    std::vector<std::int32_t> found_;
    std::vector<Contact> contacts_;
    std::vector<Contact> previousContacts_;
    std::vector<std::pair<int, Contact>> events_;
    std::vector<std::pair<float, RaycastHit>> rayHits_;
    bool simulating_ = false;
    std::vector<Rigidbody*> bodies_;
    // Moves on whenever a body comes or goes, or a collider moves (it may have a new parent).
    std::uint32_t bodyVersion_ = 1;
    std::vector<Collider*> bodyColliders_;
};

}  // namespace Kestrel::Engine
