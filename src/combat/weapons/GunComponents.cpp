#include "combat/weapons/GunComponents.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace Cobbleton::Combat {

namespace {

// Free arrays by capacity (powers of two from 4), up to 512 kept (every gun of a frame holds one
// between its clip system and the shooting system), never destroyed: a clip released at exit still
// finds its pool.
struct PoolState {
    std::vector<std::pair<GunClip::Shot*, std::size_t>> free;
    std::size_t outstanding = 0;
    std::size_t created = 0;
};

PoolState& Pool() {
    static auto* state = [] {
        auto* pool = new PoolState();
        pool->free.reserve(512);
        return pool;
    }();
    return *state;
}

std::size_t Bucket(std::size_t capacity) {
    std::size_t size = 4;
    while (size < capacity) {
        size *= 2;
    }
    return size;
}

}  // namespace

GunClip::Shot* GunClip::ArrayPool::Rent(std::size_t capacity, std::size_t& granted) {
    PoolState& pool = Pool();
    const std::size_t size = Bucket(capacity);
    ++pool.outstanding;
    for (auto it = pool.free.begin(); it != pool.free.end(); ++it) {
        if (it->second == size) {
            Shot* shots = it->first;
            pool.free.erase(it);
            granted = size;
            return shots;
        }
    }
    ++pool.created;
    granted = size;
    return new Shot[size];
}

void GunClip::ArrayPool::Return(Shot* shots, std::size_t capacity) {
    if (shots == nullptr) {
        return;
    }
    PoolState& pool = Pool();
    --pool.outstanding;
    // Shots keep a template alive through their ammo copy: drop it while the array waits.
    for (std::size_t i = 0; i < capacity; ++i) {
        shots[i].ammo.templateObject.reset();
    }
    if (pool.free.size() < pool.free.capacity()) {
        pool.free.emplace_back(shots, capacity);
        return;
    }
    delete[] shots;
}

std::size_t GunClip::ArrayPool::Outstanding() { return Pool().outstanding; }
std::size_t GunClip::ArrayPool::Created() { return Pool().created; }

GunClip& GunClip::operator=(GunClip&& other) noexcept {
    if (this != &other) {
        SetEmpty();
        shots_ = std::exchange(other.shots_, nullptr);
        capacity_ = std::exchange(other.capacity_, 0);
        shotsCount_ = std::exchange(other.shotsCount_, 0);
    }
    return *this;
}

void GunClip::Extend(std::size_t capacity) {
    if (shots_ != nullptr && capacity_ >= capacity) {
        shotsCount_ = 0;
        return;
    }
    SetEmpty();
    shots_ = ArrayPool::Rent(capacity, capacity_);
}

void GunClip::Load(Kestrel::Engine::Vector3 start, Kestrel::Engine::Vector3 direction, const AmmoSpecs& ammo) {
    if (shots_ == nullptr || shotsCount_ >= capacity_) {
        return;
    }
    Shot& shot = shots_[shotsCount_++];
    shot.start = start;
    shot.direction = direction;
    shot.ammo = ammo;
}

void GunClip::SetEmpty() {
    shotsCount_ = 0;
    if (shots_ != nullptr) {
        ArrayPool::Return(std::exchange(shots_, nullptr), std::exchange(capacity_, 0));
    }
}

}  // namespace Cobbleton::Combat
