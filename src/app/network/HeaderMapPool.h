#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/web/WebHeaders.h"

namespace Kestrel::NetworkClient {

// The shared pool of request-header maps: contexts take one when they are built and give it back
// when they are disposed, so a steady flow of requests reuses the same few maps. Main thread only.
class HeaderMapPool {
public:
    // Maps beyond this many are freed on return rather than kept.
    static constexpr std::size_t MaxKept = 32;

    static HeaderMapPool& Shared();

    // An empty map.
    std::unique_ptr<Engine::WebHeaders> Rent();
    void Return(std::unique_ptr<Engine::WebHeaders> map);
    std::size_t KeptCount() const { return free_.size(); }

private:
    std::vector<std::unique_ptr<Engine::WebHeaders>> free_;
};

}  // namespace Kestrel::NetworkClient
