#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <new>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/ecs/ComponentType.h"
#include "platform/ecs/Entity.h"
#include "platform/ecs/IndexSet.h"

namespace Kestrel::Ecs {

class Filter;
class World;

// What all stashes share: which entities hold the type, and which words of that set (64 indices
// each) changed since the world's last commit (touched, only while some filter looks at the type).
class StashBase {
public:
    // Components sit in pages of PageSize slots indexed by the entity's index.
    static constexpr std::uint32_t PageShift = 12;
    static constexpr std::uint32_t PageSize = 1u << PageShift;

    StashBase(const StashBase&) = delete;
    StashBase& operator=(const StashBase&) = delete;
    virtual ~StashBase() = default;

    std::uint32_t ComponentTypeId() const { return typeId_; }
    const std::string& ComponentTypeName() const { return typeName_; }
    // How many entities hold the component now (not as of the last commit).
    std::size_t Count() const { return present_.Count(); }
    bool IsEmpty() const { return present_.Empty(); }

    // Removes the component from every entity that holds it, disposing it on a disposing stash.
    // Costs the number of holders (nothing when there are none).
    void RemoveAll();

protected:
    StashBase(World& world, std::uint32_t typeId, std::string typeName);

    bool IsLive(const Entity& entity) const {
        return entity.worldId == worldId_ && entity.index < generations_->size() &&
               (*generations_)[entity.index] == entity.generation && (entity.generation & 1u) != 0;
    }
    void NoteAdded(std::uint32_t index) {
        // Marks the stash's group in the entity's type mask, so that disposing the entity looks here.
        (*typeMasks_)[index] |= group_;
        if (watched_) {
            NoteChanged(index);
        }
    }
    void NoteRemoved(std::uint32_t index) {
        if (watched_) {
            ++*removals_;
            NoteChanged(index);
        }
    }
    void NoteChanged(std::uint32_t index) {
        present_.Touch(index);
        if (!dirty_) [[unlikely]] {
            MarkDirty();
        }
    }
    [[gnu::cold, gnu::noinline]] void MarkDirty();
    [[noreturn, gnu::cold, gnu::noinline]] void ThrowMissing(Entity entity) const;
    [[noreturn, gnu::cold, gnu::noinline]] void ThrowNotAlive(Entity entity, const char* operation) const;
    [[gnu::cold, gnu::noinline]] void LogAlreadyPresent(Entity entity) const;

    // Takes the component off one slot (presence first, then the value), disposing it if asked.
    virtual void RemoveIndex(std::uint32_t index) = 0;

    IndexSet present_;
    std::uint32_t worldId_;

private:
    friend class Filter;
    friend class World;

    World* world_;
    const std::vector<std::uint32_t>* generations_;
    std::vector<std::uint64_t>* typeMasks_;
    std::uint64_t* removals_;
    // This stash's bit in the type masks (stashes share the 64 bits in creation order).
    std::uint64_t group_ = 0;
    std::uint32_t typeId_;
    std::string typeName_;
    std::vector<Filter*> filters_;
    bool watched_ = false;
    bool dirty_ = false;
};

// The components of one type in one world, addressed by entity. Values sit in pages of
// PageSize slots indexed by the entity's index, so a reference stays valid until that
// component is removed, whatever else is added meanwhile. Each slot also keeps the generation
// and world of the entity holding it (0 when empty), so Has and Get are one comparison, a stale
// handle never reaches the component of a newer entity in the same slot, and another world's
// entity is never found. Empty tag types store no value.
//
// Reads (Has, Get) and writes of values take effect at once; which filters list the entity
// changes only when the world commits.
template <class T>
class Stash final : public StashBase {
    static_assert(std::is_default_constructible_v<T>, "components are default-constructible values");
    static_assert(std::is_move_constructible_v<T> && std::is_move_assignable_v<T>,
                  "components are movable values");

public:
    ~Stash() override {
        present_.ForEach([this](std::uint32_t index) { Slot(index)->~T(); });
    }

    // Adds a default component. When the entity already has one, an error is logged and the
    // present component is returned unchanged.
    T& Add(const Entity& entity) {
        if (!IsLive(entity)) {
            ThrowNotAlive(entity, "Add");
        }
        Page& page = PageOf(entity.index);
        if (IsOwner(page, entity)) [[unlikely]] {
            LogAlreadyPresent(entity);
            return *Slot(entity.index);
        }
        return Emplace(page, entity);
    }

    // Adds the given component, with Add's rule when one is present (the given value is dropped).
    T& Add(const Entity& entity, T value) {
        if (!IsLive(entity)) {
            ThrowNotAlive(entity, "Add");
        }
        Page& page = PageOf(entity.index);
        if (IsOwner(page, entity)) [[unlikely]] {
            LogAlreadyPresent(entity);
            return *Slot(entity.index);
        }
        return Emplace(page, entity, std::move(value));
    }

    // The entity's component, adding a default one first when it has none. Silent.
    T& TryAdd(const Entity& entity) {
        if (!IsLive(entity)) {
            ThrowNotAlive(entity, "TryAdd");
        }
        Page& page = PageOf(entity.index);
        if (IsOwner(page, entity)) {
            return *Slot(entity.index);
        }
        return Emplace(page, entity);
    }

    // Adds the component or overwrites the present one (an overwritten value is not disposed).
    T& Set(const Entity& entity, T value) {
        if (!IsLive(entity)) {
            ThrowNotAlive(entity, "Set");
        }
        Page& page = PageOf(entity.index);
        if (IsOwner(page, entity)) {
            T& slot = *Slot(entity.index);
            slot = std::move(value);
            return slot;
        }
        return Emplace(page, entity, std::move(value));
    }

    // The entity's component by reference. Throws InvalidOperationException when it has none
    // (or the handle is stale).
    T& Get(const Entity& entity) {
        if (!Holds(entity)) [[unlikely]] {
            ThrowMissing(entity);
        }
        return *Slot(entity.index);
    }
    const T& Get(const Entity& entity) const {
        if (!Holds(entity)) [[unlikely]] {
            ThrowMissing(entity);
        }
        return *Slot(entity.index);
    }

    bool Has(const Entity& entity) const { return Holds(entity); }

    // The entity's component, or null when it has none.
    T* TryGet(const Entity& entity) { return Holds(entity) ? Slot(entity.index) : nullptr; }
    const T* TryGet(const Entity& entity) const { return Holds(entity) ? Slot(entity.index) : nullptr; }

    // Returns whether there was a component to remove; removing an absent one does nothing.
    bool Remove(const Entity& entity) {
        if (!Holds(entity)) {
            return false;
        }
        RemoveIndex(entity.index);
        return true;
    }

    // From now on a component leaving an entity (removed, stripped by RemoveAll, or its entity
    // disposed, also when the world is disposed) has its Dispose() called.
    void MakeDisposing() requires requires(T& component) { component.Dispose(); }
    {
        disposer_ = [](T& component) { component.Dispose(); };
    }
    bool IsDisposing() const { return disposer_ != nullptr; }

private:
    friend class Filter;
    friend class World;
    static constexpr bool Stored = !(std::is_empty_v<T> && std::is_trivially_default_constructible_v<T> &&
                                     std::is_trivially_destructible_v<T>);

    struct NoValue {};
    struct Page {
        std::uint64_t owners[PageSize];
        alignas(T)
            [[no_unique_address]] std::conditional_t<Stored, std::byte[sizeof(T) * PageSize], NoValue> bytes;
    };

    Stash(World& world, std::uint32_t typeId) : StashBase(world, typeId, Ecs::TypeName<T>()) {}

    // A slot's owner: the holder's generation and world in one number (0 for an empty slot), so
    // that one comparison tells that the handle is current and of this world.
    static std::uint64_t OwnerKey(const Entity& entity) {
        return std::uint64_t{entity.generation} | (std::uint64_t{entity.worldId} << 32);
    }

    bool Holds(const Entity& entity) const {
        const std::size_t page = entity.index >> PageShift;
        return page < pages_.size() && pages_[page] &&
               pages_[page]->owners[entity.index & (PageSize - 1)] == OwnerKey(entity) &&
               entity.generation != 0;
    }

    T* PageBase(std::uint32_t page) const {
        if constexpr (Stored) {
            return std::launder(reinterpret_cast<T*>(pages_[page]->bytes));
        } else {
            return const_cast<T*>(&empty_);
        }
    }

    T* Slot(std::uint32_t index) const {
        if constexpr (Stored) {
            return std::launder(reinterpret_cast<T*>(pages_[index >> PageShift]->bytes)) +
                   (index & (PageSize - 1));
        } else {
            return const_cast<T*>(&empty_);
        }
    }

    // For an entity known to be live in this world, whether it holds the component.
    static bool IsOwner(const Page& page, const Entity& entity) {
        return static_cast<std::uint32_t>(page.owners[entity.index & (PageSize - 1)]) == entity.generation;
    }

    // The page of the index's slot, made when missing. A live entity holds the component exactly
    // when its slot's owner is its key (disposal empties every slot of an entity).
    Page& PageOf(std::uint32_t index) {
        const std::size_t page = index >> PageShift;
        if (page >= pages_.size() || !pages_[page]) [[unlikely]] {
            AddPage(page);
        }
        return *pages_[page];
    }

    template <class... Args>
    T& Emplace(Page& page, const Entity& entity, Args&&... args) {
        const std::uint32_t index = entity.index;
        T* slot;
        if constexpr (Stored) {
            slot = ::new (static_cast<void*>(std::launder(reinterpret_cast<T*>(page.bytes)) +
                                             (index & (PageSize - 1)))) T(std::forward<Args>(args)...);
        } else {
            ((void)args, ...);
            slot = &empty_;
        }
        // The entity is live in this world: its world is the stash's.
        page.owners[index & (PageSize - 1)] = std::uint64_t{entity.generation} | (std::uint64_t{worldId_} << 32);
        present_.InsertWithin(index);
        NoteAdded(index);
        return *slot;
    }

    [[gnu::noinline, gnu::cold]] void AddPage(std::size_t page) {
        if (page >= pages_.size()) {
            pages_.resize(page + 1);
        }
        if (!pages_[page]) {
            auto added = std::unique_ptr<Page>(new Page);
            std::fill(std::begin(added->owners), std::end(added->owners), std::uint64_t{0});
            pages_[page] = std::move(added);
            // Every index of a page is within the presence set's storage from now on.
            present_.Reserve(static_cast<std::uint32_t>(((page + 1) << PageShift) - 1));
        }
    }

    void RemoveIndex(std::uint32_t index) override {
        T* slot = Slot(index);
        pages_[index >> PageShift]->owners[index & (PageSize - 1)] = 0;
        present_.Erase(index);
        NoteRemoved(index);
        if (disposer_ != nullptr) {
            // Move the value out first: its Dispose may add or remove components of this type.
            T leaving(std::move(*slot));
            if constexpr (Stored) {
                slot->~T();
            }
            disposer_(leaving);
        } else if constexpr (Stored) {
            slot->~T();
        }
    }

    std::vector<std::unique_ptr<Page>> pages_;
    [[no_unique_address]] std::conditional_t<Stored, NoValue, T> empty_{};
    void (*disposer_)(T&) = nullptr;
};

}  // namespace Kestrel::Ecs
