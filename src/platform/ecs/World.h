#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ecs/Aspect.h"
#include "platform/ecs/ComponentType.h"
#include "platform/ecs/Entity.h"
#include "platform/ecs/Filter.h"
#include "platform/ecs/Stash.h"
#include "platform/ecs/Systems.h"
#include "platform/ecs/SystemsGroup.h"
#include "platform/ecs/WorldEvent.h"
#include "platform/engine/FrameLoop.h"

namespace Kestrel::Ecs {

class World;

// Extends every world created after it is added (World::AddPlugin): Initialize runs in the new
// world's constructor, typically adding a plugin systems group; Deinitialize runs when the world
// is disposed, after its groups.
class IWorldPlugin {
public:
    virtual ~IWorldPlugin() = default;
    virtual void Initialize(World& world) = 0;
    virtual void Deinitialize(World& world) = 0;
};

// A world: entities, their components (one stash per type), filters, systems groups, plugins,
// world events and requests.
//
// Commit: values, Has and Get see a change at once; filter membership follows added and removed
// components and disposed entities only when the world commits. It commits at the start of every
// phase, after every system (and after every member's OnAwake), and when Commit() is called.
//
// A frame: FixedUpdate zero or more times, Update, LateUpdate, CleanupUpdate. Groups waiting to
// join (AddSystemsGroup, AddPluginSystemsGroup) join at the start of the next Update, in
// ascending order, then plugin groups in add order; joining wakes their members. In every phase
// the groups run in ascending order, then the plugin groups in add order. A system that throws
// is logged (Debug::LogException) and the phase goes on.
//
// When driven by the engine (SetDrivenByEngine), the world runs its phases from the frame loop's
// FixedEcs, EcsUpdate, EcsLateUpdate and EcsCleanup slots.
class World {
public:
    explicit World(std::string name = {});
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    ~World();

    // The first world created while there was no default one, until it is disposed.
    static World* Default();

    // Plugins extend the worlds created after they are added.
    static void AddPlugin(std::shared_ptr<IWorldPlugin> plugin);
    static void RemovePlugin(const IWorldPlugin* plugin);

    const std::string& Name() const { return name_; }
    std::uint32_t Id() const { return id_; }

    void SetDrivenByEngine(bool driven);
    bool IsDrivenByEngine() const { return drivenByEngine_; }

    // Disposes every group (and plugin group), then the plugins, then every entity (disposing
    // stashes dispose their components). Must not be called from inside a phase.
    void Dispose();
    bool IsDisposed() const { return disposed_; }

    // --- entities
    Entity CreateEntity() {
        // Inline for the common case of reusing a freed index.
        if (!disposed_ && !freeSlots_.empty()) [[likely]] {
            const std::uint32_t index = freeSlots_.back();
            freeSlots_.pop_back();
            ++aliveCount_;
            return Entity{index, ++generations_[index], id_};
        }
        return CreateEntityAtNewIndex();
    }
    // Disposes the entity if it is still the live entity of its index in this world; otherwise
    // (disposed, stale, null, another world's) does nothing.
    void DisposeEntity(const Entity& entity);
    bool IsAlive(const Entity& entity) const {
        return entity.worldId == id_ && entity.index < generations_.size() &&
               generations_[entity.index] == entity.generation && (entity.generation & 1u) != 0;
    }
    // The live entity of a stored id, if it still exists.
    bool TryGetEntity(EntityId id, Entity& entity) const;
    std::size_t EntityCount() const { return aliveCount_; }

    // --- components and filters
    template <class T>
    Stash<T>& GetStash();
    FilterBuilder Filter() { return FilterBuilder(*this); }

    // --- aspects, events and requests (one per type per world)
    template <AspectType T>
    AspectFactory<T>& GetAspectFactory();
    template <class T>
    WorldEvent<T>& GetEvent();
    template <class T>
    WorldRequest<T>& GetRequest();

    // --- systems
    std::shared_ptr<SystemsGroup> CreateSystemsGroup() { return std::make_shared<SystemsGroup>(*this); }
    // Queues the group to join at the next Update. Throws ArgumentException when a group of that
    // order is already waiting. One whose order is running when it would join is refused then:
    // the error is logged and the group dropped (not woken, not disposed).
    void AddSystemsGroup(int order, std::shared_ptr<SystemsGroup> group);
    // Disposes the group's members and takes it out of the running or waiting groups; does nothing
    // for a group that is in neither.
    void RemoveSystemsGroup(const SystemsGroup& group);
    void AddPluginSystemsGroup(std::shared_ptr<SystemsGroup> group);

    // --- running
    void Commit() {
        if (!dirtyStashes_.empty() || (!releasedSlots_.empty() && lockedFilters_ == 0)) {
            CommitChanges();
        }
    }
    void Update(float deltaTime);
    void FixedUpdate(float deltaTime);
    void LateUpdate(float deltaTime);
    void CleanupUpdate(float deltaTime);

private:
    friend class StashBase;
    friend class Kestrel::Ecs::Filter;
    friend class SystemsGroup;
    friend class FilterBuilder;

    struct GroupEntry {
        int order;
        std::shared_ptr<SystemsGroup> group;
    };

    template <class T>
    Stash<T>& CreateStash(std::uint32_t typeId);
    StashBase* StashById(std::uint32_t typeId) const {
        return typeId < stashes_.size() ? stashes_[typeId].get() : nullptr;
    }
    Ecs::Filter& BuildFilter(std::vector<std::uint32_t> with, std::vector<std::uint32_t> without);

    void RegisterStash(StashBase& stash);
    Entity CreateEntityAtNewIndex();
    void MarkDirty(StashBase* stash) { dirtyStashes_.push_back(stash); }
    void CommitChanges();

    void BeginFrameIfNeeded();
    void JoinPending();
    void RunPhase(SystemPhase phase, float deltaTime);
    void RegisterChannel(std::uint32_t typeId, std::shared_ptr<WorldChannel> channel);

    std::string name_;
    std::uint32_t id_;
    bool disposed_ = false;
    bool disposing_ = false;
    bool drivenByEngine_ = false;
    bool frameStarted_ = false;
    int phaseDepth_ = 0;
    bool groupsRemovedInPhase_ = false;

    // Entities: a generation per index (odd while alive), and per index a mask of the stash groups
    // it has held components of since it was created: stash n is in group n % 64, so disposing
    // an entity looks only at the stashes of its groups.
    std::vector<std::uint32_t> generations_;
    std::vector<std::uint64_t> typeMasks_;
    std::array<std::vector<StashBase*>, 64> stashGroups_;
    std::size_t stashCount_ = 0;
    std::vector<std::uint32_t> freeSlots_;
    // Indices disposed since the last commit made outside any filter loop; reused only after it,
    // so a loop never meets a new entity in a disposed member's place.
    std::vector<std::uint32_t> releasedSlots_;
    std::size_t aliveCount_ = 0;

    std::vector<std::unique_ptr<StashBase>> stashes_;
    std::vector<StashBase*> dirtyStashes_;
    std::map<std::vector<std::uint32_t>, std::unique_ptr<Ecs::Filter>> filters_;
    int lockedFilters_ = 0;
    // Removals from stashes that some filter looks at, counted; and the count at the last commit.
    std::uint64_t removals_ = 0;
    std::uint64_t removalsAtCommit_ = 0;

    std::vector<std::shared_ptr<void>> aspectFactories_;
    std::vector<std::shared_ptr<WorldChannel>> channels_;
    std::vector<WorldChannel*> channelList_;

    std::vector<GroupEntry> groups_;
    std::vector<GroupEntry> pendingGroups_;
    std::vector<std::shared_ptr<SystemsGroup>> pluginGroups_;
    std::vector<std::shared_ptr<SystemsGroup>> pendingPluginGroups_;
    std::vector<std::shared_ptr<IWorldPlugin>> plugins_;

    std::array<Engine::SlotRegistration, 4> engineHooks_;
};

// --- templates

template <class T>
Stash<T>& World::GetStash() {
    const std::uint32_t typeId = TypeId<T>();
    if (StashBase* stash = StashById(typeId)) {
        return static_cast<Stash<T>&>(*stash);
    }
    return CreateStash<T>(typeId);
}

template <class T>
Stash<T>& World::CreateStash(std::uint32_t typeId) {
    if (typeId >= stashes_.size()) {
        stashes_.resize(typeId + 1);
    }
    auto* stash = new Stash<T>(*this, typeId);
    stashes_[typeId].reset(stash);
    RegisterStash(*stash);
    return *stash;
}

template <AspectType T>
AspectFactory<T>& World::GetAspectFactory() {
    const std::uint32_t typeId = TypeId<AspectFactory<T>>();
    if (typeId >= aspectFactories_.size()) {
        aspectFactories_.resize(typeId + 1);
    }
    if (!aspectFactories_[typeId]) {
        aspectFactories_[typeId] = std::make_shared<AspectFactory<T>>(*this);
    }
    return *static_cast<AspectFactory<T>*>(aspectFactories_[typeId].get());
}

template <class T>
WorldEvent<T>& World::GetEvent() {
    const std::uint32_t typeId = TypeId<WorldEvent<T>>();
    if (typeId >= channels_.size() || !channels_[typeId]) {
        RegisterChannel(typeId, std::make_shared<WorldEvent<T>>());
    }
    return static_cast<WorldEvent<T>&>(*channels_[typeId]);
}

template <class T>
WorldRequest<T>& World::GetRequest() {
    const std::uint32_t typeId = TypeId<WorldRequest<T>>();
    if (typeId >= channels_.size() || !channels_[typeId]) {
        RegisterChannel(typeId, std::make_shared<WorldRequest<T>>());
    }
    return static_cast<WorldRequest<T>&>(*channels_[typeId]);
}

template <class T>
FilterBuilder& FilterBuilder::With() {
    world_->GetStash<T>();
    with_.push_back(TypeId<T>());
    return *this;
}

template <class T>
FilterBuilder& FilterBuilder::Without() {
    world_->GetStash<T>();
    without_.push_back(TypeId<T>());
    return *this;
}

template <class TExtension>
FilterBuilder& FilterBuilder::Extend() {
    TExtension::Extend(*this);
    return *this;
}

}  // namespace Kestrel::Ecs
