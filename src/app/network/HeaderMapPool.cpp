/*
 * Recycles header maps: Rent takes the one returned last or makes a new one, and Return keeps up
 * to MaxKept.
 */
#include "app/network/HeaderMapPool.h"

namespace Kestrel::NetworkClient {

HeaderMapPool& HeaderMapPool::Shared() {
    static HeaderMapPool pool;
    return pool;
}

std::unique_ptr<Engine::WebHeaders> HeaderMapPool::Rent() {
    if (free_.empty()) {
        return std::make_unique<Engine::WebHeaders>();
    }
    auto map = std::move(free_.back());
    free_.pop_back();
    return map;
}

void HeaderMapPool::Return(std::unique_ptr<Engine::WebHeaders> map) {
    if (map == nullptr || free_.size() >= MaxKept) {
        return;
    }
    // Emptied here, so that Rent can hand out a kept map as it is.
    map->Clear();
    free_.push_back(std::move(map));
}

}  // namespace Kestrel::NetworkClient
