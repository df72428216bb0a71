#pragma once

#include <cstdint>
#include <string>

namespace Cobbleton::App {

// The address of the ping.
class IPingServiceUrlResolver {
public:
    virtual ~IPingServiceUrlResolver() = default;
    virtual std::string GetPingUrl() const = 0;
};

// The ping's editor settings. `url` is an address of its own, which the bound resolver does not
// read (the backend settings' status address is used).
class PingServiceSettings final : public IPingServiceUrlResolver {
public:
    // Milliseconds of real time between the end of one successful periodic ping and the next.
    std::int32_t pingEventDelay = 10000;
    std::string url;

    std::string GetPingUrl() const override { return url; }
};

}  // namespace Cobbleton::App
