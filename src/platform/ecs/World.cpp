/*
 * Carries an ECS world through its life: entities, filters, commits, systems groups and the phases
 * of a frame. Each phase method begins the frame if needed, commits and calls RunPhase; Update
 * also lets waiting groups join before it runs. Component changes wait in dirtyStashes_ and freed
 * indices in releasedSlots_ until CommitChanges applies them. Callbacks may reenter the world, so
 * waiting groups are moved to a local list before they are walked, and running groups are not
 * erased until phaseDepth_ is back to zero. The world registry, the default world and the plugin
 * list are shared between worlds.
 */
#include "platform/ecs/World.h"

#include <algorithm>
#include <bit>
#include <exception>

#include <fmt/format.h>

#include "platform/base/Exceptions.h"
#include "platform/engine/Debug.h"

namespace Kestrel::Ecs {

namespace {

// Every world ever made on this thread, by id - 1; disposed worlds leave a null behind, so an
// old entity handle never finds a newer world.
std::vector<World*>& Registry() {
    static std::vector<World*> worlds;
    return worlds;
}

World*& DefaultWorld() {
    static World* world = nullptr;
    return world;
}

std::vector<std::shared_ptr<IWorldPlugin>>& Plugins() {
    static std::vector<std::shared_ptr<IWorldPlugin>> plugins;
    return plugins;
}

}  // namespace

Kestrel::Ecs::World* Entity::World() const {
    const auto& worlds = Registry();
    // Ids start at 1, so 0 means no world: id 3 reads position 2, and an id past the end gives
    // null.
    return worldId != 0 && worldId <= worlds.size() ? worlds[worldId - 1] : nullptr;
}

bool Entity::IsAlive() const {
    const auto* world = World();
    return world != nullptr && world->IsAlive(*this);
}

World::World(std::string name) : name_(std::move(name)) {
    auto& worlds = Registry();
    worlds.push_back(this);
    // Taken after the push, so the first world gets id 1. It must be set before the plugins run,
    // since entities they create carry it.
    id_ = static_cast<std::uint32_t>(worlds.size());
    if (DefaultWorld() == nullptr) {
        DefaultWorld() = this;
    }
    // A copy, so plugins added or removed later do not change which ones this world deinitializes.
    plugins_ = Plugins();
    for (auto& plugin : plugins_) {
        plugin->Initialize(*this);
    }
}

World::~World() {
    Dispose();
    // Filters point into stashes: drop them first.
    filters_.clear();
    stashes_.clear();
}

World* World::Default() {
    return DefaultWorld();
}

void World::AddPlugin(std::shared_ptr<IWorldPlugin> plugin) {
    if (!plugin) {
        throw ArgumentNullException("plugin");
    }
    Plugins().push_back(std::move(plugin));
}

void World::RemovePlugin(const IWorldPlugin* plugin) {
    // Drops every entry with this pointer, so a plugin added twice goes in one call. Worlds that
    // already copied the list keep it.
    std::erase_if(Plugins(), [plugin](const auto& entry) { return entry.get() == plugin; });
}

void World::SetDrivenByEngine(bool driven) {
    if (driven == drivenByEngine_ || disposed_) {
        return;
    }
    drivenByEngine_ = driven;
    if (!driven) {
        for (auto& hook : engineHooks_) {
            hook.Reset();
        }
        return;
    }
    // The callbacks hold this and read the time when they run, not now. Dispose resets the hooks
    // before anything else is torn down, because the callbacks must not outlive the world.
    auto* loop = &Engine::FrameLoop::Current();
    engineHooks_[0] = loop->Register(Engine::FrameSlot::FixedEcs,
                                     [this, loop] { FixedUpdate(loop->Time().FixedDeltaTime()); });
    engineHooks_[1] =
        loop->Register(Engine::FrameSlot::EcsUpdate, [this, loop] { Update(loop->Time().DeltaTime()); });
    engineHooks_[2] = loop->Register(Engine::FrameSlot::EcsLateUpdate,
                                     [this, loop] { LateUpdate(loop->Time().DeltaTime()); });
    engineHooks_[3] = loop->Register(Engine::FrameSlot::EcsCleanup,
                                     [this, loop] { CleanupUpdate(loop->Time().DeltaTime()); });
}

void World::Dispose() {
    if (disposed_ || disposing_) {
        return;
    }
    // Stops a nested Dispose while disposed_ is still false. disposed_ is set only at the end, so
    // members, plugins and components can still use the world's entities while they are being
    // disposed.
    disposing_ = true;
    for (auto& hook : engineHooks_) {
        hook.Reset();
    }
    drivenByEngine_ = false;

    // Groups first (their members may still read components), then plugins, then entities.
    // Groups stay listed while a phase is running (a system may be disposing the world).
    for (std::size_t i = 0; i < groups_.size(); ++i) {
        groups_[i].group->Dispose();
    }
    // Moved out first, so a member's Dispose that removes another waiting group cannot shift the
    // list being walked. These groups never woke, but their members are disposed all the same.
    auto pending = std::move(pendingGroups_);
    pendingGroups_.clear();
    for (auto& entry : pending) {
        entry.group->Dispose();
    }
    for (std::size_t i = 0; i < pluginGroups_.size(); ++i) {
        pluginGroups_[i]->Dispose();
    }
    auto pendingPlugins = std::move(pendingPluginGroups_);
    pendingPluginGroups_.clear();
    for (auto& group : pendingPlugins) {
        group->Dispose();
    }
    // Inside a phase, RunPhase still holds a plain pointer to the running group, so the lists must
    // keep it alive. The flag makes the outermost RunPhase erase the disposed groups when it ends.
    if (phaseDepth_ == 0) {
        groups_.clear();
        pluginGroups_.clear();
    } else {
        groupsRemovedInPhase_ = true;
    }
    for (auto& plugin : plugins_) {
        try {
            plugin->Deinitialize(*this);
        } catch (...) {
            Engine::Debug::LogException(std::current_exception());
        }
    }
    plugins_.clear();
    for (std::uint32_t index = 0; index < generations_.size(); ++index) {
        // An odd generation means alive: 3 is disposed here, 4 is skipped as already dead.
        if ((generations_[index] & 1u) != 0) {
            DisposeEntity(Entity{index, generations_[index], id_});
        }
    }
    // Stashes, filters, channels and aspect factories stay until the world object goes, so that
    // references taken from them do not dangle.
    disposed_ = true;
    disposing_ = false;
    Registry()[id_ - 1] = nullptr;
    // No existing world takes over as default; the next one constructed does.
    if (DefaultWorld() == this) {
        DefaultWorld() = nullptr;
    }
}

Entity World::CreateEntityAtNewIndex() {
    if (disposed_) {
        throw InvalidOperationException(fmt::format("[ECS] World {} is disposed", name_));
    }
    if (!freeSlots_.empty()) {
        return CreateEntity();
    }
    const auto index = static_cast<std::uint32_t>(generations_.size());
    // A new index starts at generation 1, which is odd and so alive. typeMasks_ grows in step,
    // since both are read by the same index.
    generations_.push_back(1);
    typeMasks_.push_back(0);
    ++aliveCount_;
    return Entity{index, 1, id_};
}

void World::DisposeEntity(const Entity& entity) {
    if (!IsAlive(entity)) {
        return;
    }
    const std::uint32_t index = entity.index;
    // Dead from here on: a second dispose (say from a component's Dispose) does nothing.
    ++generations_[index];
    --aliveCount_;
    // Nothing can be added to a dead entity, so the mask is final; a component's Dispose may remove
    // others of the entity, so presence is tested just before each removal.
    std::uint64_t groups = typeMasks_[index];
    // Cleared for the next entity at this index; the loop works on the local copy.
    typeMasks_[index] = 0;
    while (groups != 0) {
        // Takes the lowest set bit as the group number, and the next line clears that bit. A mask
        // of binary 1010 visits group 1, becomes 1000, visits group 3 and ends at 0.
        const auto& group = stashGroups_[static_cast<std::size_t>(std::countr_zero(groups))];
        groups &= groups - 1;
        // By position: a Dispose may make new stashes.
        for (std::size_t i = 0; i < group.size(); ++i) {
            StashBase* stash = group[i];
            if (!stash->present_.Contains(index)) {
                continue;
            }
            try {
                stash->RemoveIndex(index);
            } catch (...) {
                Engine::Debug::LogException(std::current_exception());
            }
        }
    }
    // Released last, so a commit made from a component's Dispose cannot hand out the index while
    // stashes still hold the old entity's components.
    releasedSlots_.push_back(index);
}

bool World::TryGetEntity(EntityId id, Entity& entity) const {
    // An EntityId carries no world, so it is looked up in this one. The parity test is needed
    // because an even generation could equal that of a dead index. On failure entity is left
    // untouched.
    if (disposed_ || !id.IsValid() || id.index >= generations_.size() ||
        generations_[id.index] != id.generation || (id.generation & 1u) == 0) {
        return false;
    }
    entity = Entity{id.index, id.generation, id_};
    return true;
}

void World::RegisterStash(StashBase& stash) {
    // The same as modulo 64. The first 64 stashes get a group each; stash 64 shares group 0 with
    // stash 0, which is why DisposeEntity tests each stash for the index.
    const std::size_t group = stashCount_++ & 63;
    stash.group_ = std::uint64_t{1} << group;
    stashGroups_[group].push_back(&stash);
}

// Returns one shared filter per distinct set of types. Sorting and removing repeats makes the
// order of With and Without calls irrelevant.
Ecs::Filter& World::BuildFilter(std::vector<std::uint32_t> with, std::vector<std::uint32_t> without) {
    std::sort(with.begin(), with.end());
    with.erase(std::unique(with.begin(), with.end()), with.end());
    std::sort(without.begin(), without.end());
    without.erase(std::unique(without.begin(), without.end()), without.end());
    // The key: With ids, a separator no type can have, then Without ids.
    std::vector<std::uint32_t> key = with;
    // With ids 7, 3, 7 and Without id 5 give the key 3, 7, 4294967295, 5. Without the separator,
    // With 3 and Without 7 would share a key with With 3, 7.
    key.push_back(~std::uint32_t{0});
    key.insert(key.end(), without.begin(), without.end());
    auto found = filters_.find(key);
    if (found != filters_.end()) {
        return *found->second;
    }
    std::vector<StashBase*> withStashes;
    std::vector<StashBase*> withoutStashes;
    for (auto id : with) {
        // FilterBuilder calls GetStash before it records an id, so the stash exists by now and the
        // lookup does not give null.
        withStashes.push_back(StashById(id));
    }
    for (auto id : without) {
        withoutStashes.push_back(StashById(id));
    }
    auto filter = std::unique_ptr<Ecs::Filter>(
        new Ecs::Filter(*this, std::move(withStashes), std::move(withoutStashes)));
    auto& result = *filter;
    filters_.emplace(std::move(key), std::move(filter));
    return result;
}

void World::CommitChanges() {
    // Nothing that runs here can change components, so the dirty list stays as it is. Each
    // changed word of a stash is recomputed, 64 entities at a time, in the filters on its type.
    for (StashBase* stash : dirtyStashes_) {
        stash->dirty_ = false;
        stash->present_.ConsumeTouched([stash](std::size_t word) {
            for (Ecs::Filter* filter : stash->filters_) {
                filter->Refresh(word);
            }
        });
    }
    dirtyStashes_.clear();
    removalsAtCommit_ = removals_;
    // While a filter is locked, memberships are still refreshed but freed indices stay in
    // releasedSlots_; a later commit with no lock moves them over.
    if (lockedFilters_ == 0 && !releasedSlots_.empty()) {
        freeSlots_.insert(freeSlots_.end(), releasedSlots_.begin(), releasedSlots_.end());
        releasedSlots_.clear();
    }
}

void World::RegisterChannel(std::uint32_t typeId, std::shared_ptr<WorldChannel> channel) {
    if (typeId >= channels_.size()) {
        channels_.resize(typeId + 1);
    }
    // channels_ owns the channel and finds it by type id, with gaps; channelList_ has no gaps and
    // keeps registration order for the frame calls. A channel first asked for by a running system
    // missed this frame's BeginFrame but still gets its EndFrame.
    channelList_.push_back(channel.get());
    channels_[typeId] = std::move(channel);
}

void World::AddSystemsGroup(int order, std::shared_ptr<SystemsGroup> group) {
    if (!group) {
        throw ArgumentNullException("group");
    }
    if (&group->World() != this) {
        throw ArgumentException("[ECS] The systems group belongs to another world");
    }
    if (disposed_) {
        throw InvalidOperationException(fmt::format("[ECS] World {} is disposed", name_));
    }
    // Finds both a clash and the place to insert. With 10 and 30 waiting, 20 goes before 30, while
    // a second 30 is refused. Running groups are not checked until JoinPending.
    const auto at = std::lower_bound(pendingGroups_.begin(), pendingGroups_.end(), order,
                                     [](const GroupEntry& entry, int key) { return entry.order < key; });
    if (at != pendingGroups_.end() && at->order == order) {
        throw ArgumentException(
            fmt::format("[ECS] A systems group of order {} is already waiting to join", order));
    }
    pendingGroups_.insert(at, GroupEntry{order, std::move(group)});
}

void World::AddPluginSystemsGroup(std::shared_ptr<SystemsGroup> group) {
    if (!group) {
        throw ArgumentNullException("group");
    }
    if (&group->World() != this) {
        throw ArgumentException("[ECS] The systems group belongs to another world");
    }
    if (disposed_) {
        throw InvalidOperationException(fmt::format("[ECS] World {} is disposed", name_));
    }
    pendingPluginGroups_.push_back(std::move(group));
}

void World::RemoveSystemsGroup(const SystemsGroup& group) {
    // Keeps the group alive through its own Dispose once its entry is erased. Erasing comes first,
    // so members that change the group lists meanwhile do not disturb an iterator in use. Plugin
    // groups are not searched.
    std::shared_ptr<SystemsGroup> removed;
    auto pending = std::find_if(pendingGroups_.begin(), pendingGroups_.end(),
                                [&group](const GroupEntry& entry) { return entry.group.get() == &group; });
    if (pending != pendingGroups_.end()) {
        removed = std::move(pending->group);
        pendingGroups_.erase(pending);
    } else {
        auto running = std::find_if(groups_.begin(), groups_.end(), [&group](const GroupEntry& entry) {
            return entry.group.get() == &group;
        });
        if (running == groups_.end() || running->group->IsDisposed()) {
            return;
        }
        if (phaseDepth_ > 0) {
            // Keep the entry (and so the group) until the phase is over; it is skipped meanwhile.
            running->group->Dispose();
            groupsRemovedInPhase_ = true;
            return;
        }
        removed = std::move(running->group);
        groups_.erase(running);
    }
    removed->Dispose();
}

void World::BeginFrameIfNeeded() {
    if (frameStarted_) {
        return;
    }
    // Whichever phase comes first, often a fixed step, begins the frame; later phases return above
    // until CleanupUpdate clears the flag.
    frameStarted_ = true;
    for (std::size_t i = 0; i < channelList_.size(); ++i) {
        try {
            channelList_[i]->BeginFrame();
        } catch (...) {
            Engine::Debug::LogException(std::current_exception());
        }
    }
}

void World::JoinPending() {
    if (!pendingGroups_.empty()) {
        // Moved out because an OnAwake may queue more groups. Those wait for the next Update, but
        // a plugin group queued here is still picked up by the second half below.
        auto joining = std::move(pendingGroups_);
        pendingGroups_.clear();
        for (auto& entry : joining) {
            const auto at =
                std::lower_bound(groups_.begin(), groups_.end(), entry.order,
                                 [](const GroupEntry& running, int key) { return running.order < key; });
            if (at != groups_.end() && at->order == entry.order) {
                Engine::Debug::LogException(std::make_exception_ptr(ArgumentException(
                    fmt::format("[ECS] A systems group of order {} is already running", entry.order))));
                continue;
            }
            // A copy, because phaseDepth_ is normally 0 here: an OnAwake that removes its own
            // group erases the entry at once, and only this pointer keeps the group alive until
            // Awake returns.
            auto group = entry.group;
            groups_.insert(at, std::move(entry));
            group->Awake();
        }
    }
    if (!pendingPluginGroups_.empty()) {
        auto joining = std::move(pendingPluginGroups_);
        pendingPluginGroups_.clear();
        for (auto& group : joining) {
            pluginGroups_.push_back(group);
            group->Awake();
        }
    }
}

void World::RunPhase(SystemPhase phase, float deltaTime) {
    // A count, not a flag, so a phase run from inside another does not erase groups the outer one
    // is still using.
    ++phaseDepth_;
    for (std::size_t i = 0; i < groups_.size(); ++i) {
        SystemsGroup* group = groups_[i].group.get();
        if (!group->IsDisposed()) {
            group->Run(phase, deltaTime);
        }
    }
    for (std::size_t i = 0; i < pluginGroups_.size(); ++i) {
        SystemsGroup* group = pluginGroups_[i].get();
        if (!group->IsDisposed()) {
            group->Run(phase, deltaTime);
        }
    }
    if (--phaseDepth_ == 0 && groupsRemovedInPhase_) {
        groupsRemovedInPhase_ = false;
        std::erase_if(groups_, [](const GroupEntry& entry) { return entry.group->IsDisposed(); });
        std::erase_if(pluginGroups_, [](const auto& group) { return group->IsDisposed(); });
    }
}

void World::Update(float deltaTime) {
    if (disposed_) {
        return;
    }
    BeginFrameIfNeeded();
    // Commits before joining, so waking members find filters up to date. Joining comes before
    // RunPhase, so a new group's systems already run in this Update.
    Commit();
    JoinPending();
    RunPhase(SystemPhase::Update, deltaTime);
}

void World::FixedUpdate(float deltaTime) {
    if (disposed_) {
        return;
    }
    BeginFrameIfNeeded();
    Commit();
    // Does not call JoinPending, so a group queued before a fixed step first runs in a later
    // phase.
    RunPhase(SystemPhase::Fixed, deltaTime);
}

void World::LateUpdate(float deltaTime) {
    if (disposed_) {
        return;
    }
    BeginFrameIfNeeded();
    Commit();
    RunPhase(SystemPhase::Late, deltaTime);
}

void World::CleanupUpdate(float deltaTime) {
    if (disposed_) {
        return;
    }
    BeginFrameIfNeeded();
    Commit();
    RunPhase(SystemPhase::Cleanup, deltaTime);
    // Channels end their frame only after the cleanup systems have run. This is the only phase
    // that clears frameStarted_; if it is not called, the channels get no further BeginFrame.
    for (std::size_t i = 0; i < channelList_.size(); ++i) {
        channelList_[i]->EndFrame();
    }
    frameStarted_ = false;
}

}  // namespace Kestrel::Ecs
