#pragma once

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace Kestrel {

// The shared pool of one collection type (a list of entities, a map of headers): code that needs
// a collection for a while takes one here and gives it back, so steady-state work reuses the same
// storage instead of allocating. Collections come back cleared and keep their capacity. One pool
// per type for the whole process; main thread only.
template <class TCollection>
class CollectionPool {
public:
    // An empty collection: a returned one when there is one, else a new one.
    static std::unique_ptr<TCollection> Get() {
        auto& idle = Idle();
        if (idle.empty()) {
            return std::make_unique<TCollection>();
        }
        auto collection = std::move(idle.back());
        idle.pop_back();
        return collection;
    }

    // Clears the collection and keeps it for the next Get; leaves `collection` empty. Releasing an
    // empty pointer does nothing.
    static void Release(std::unique_ptr<TCollection>& collection) {
        if (!collection) {
            return;
        }
        collection->clear();
        Idle().push_back(std::move(collection));
    }

    static std::size_t IdleCount() { return Idle().size(); }

private:
    static std::vector<std::unique_ptr<TCollection>>& Idle() {
        // Never destroyed: a collection released while statics are torn down still finds it.
        static auto* idle = new std::vector<std::unique_ptr<TCollection>>();
        return *idle;
    }
};

// A list whose storage comes from the collection pool and goes back to it when the list is
// destroyed or emptied by a move: for the short lists that records made per shot or per cast
// carry, so that making and dropping such a record reuses the room. An empty list holds no storage.
template <class T>
class PooledVector {
public:
    PooledVector() = default;
    PooledVector(std::initializer_list<T> items) {
        if (items.size() != 0) {
            Items().assign(items);
        }
    }
    PooledVector(const PooledVector& other) { *this = other; }
    PooledVector(PooledVector&& other) noexcept : items_(std::move(other.items_)) {}
    PooledVector& operator=(const PooledVector& other) {
        if (this == &other) {
            return *this;
        }
        if (other.empty()) {
            clear();
        } else {
            Items().assign(other.begin(), other.end());
        }
        return *this;
    }
    PooledVector& operator=(PooledVector&& other) noexcept {
        if (this != &other) {
            CollectionPool<std::vector<T>>::Release(items_);
            items_ = std::move(other.items_);
        }
        return *this;
    }
    ~PooledVector() { CollectionPool<std::vector<T>>::Release(items_); }

    // The list itself, taking storage from the pool when it has none.
    std::vector<T>& Items() {
        if (!items_) {
            items_ = CollectionPool<std::vector<T>>::Get();
        }
        return *items_;
    }
    std::span<const T> View() const { return items_ ? std::span<const T>(*items_) : std::span<const T>(); }
    operator std::span<const T>() const { return View(); }  // NOLINT: reads as the list it holds

    bool empty() const { return !items_ || items_->empty(); }
    std::size_t size() const { return items_ ? items_->size() : 0; }
    const T& operator[](std::size_t index) const { return (*items_)[index]; }
    T& operator[](std::size_t index) { return (*items_)[index]; }
    const T* begin() const { return items_ ? items_->data() : nullptr; }
    const T* end() const { return items_ ? items_->data() + items_->size() : nullptr; }
    T* begin() { return items_ ? items_->data() : nullptr; }
    T* end() { return items_ ? items_->data() + items_->size() : nullptr; }

    void push_back(T item) { Items().push_back(std::move(item)); }
    void clear() {
        if (items_) {
            items_->clear();
        }
    }

private:
    std::unique_ptr<std::vector<T>> items_;
};

}  // namespace Kestrel
