#pragma once

#include <string>

#include "platform/json/JsonFwd.h"

namespace Kestrel::Backend {

// The backend's services: each a name (put into the base address) and an endpoint (appended
// after "/").
struct ServiceResolver {
    struct Info {
        std::string name;
        std::string endpoint;

        void WriteJson(Json::Writer& writer) const;
        void ReadJson(const Json::Reader& reader);
        bool operator==(const Info&) const = default;
    };

    Info registration{"account", "register"};
    Info authorization{"account", "login"};
    Info refreshToken{"account", "refresh"};
    Info gameState{"state", "game-state"};
    Info versionService{"config", "version"};
    Info profileState{"analytics", "profile"};
    Info eventState{"analytics", "events"};
    Info statusState{"status", "ping"};

    void WriteJson(Json::Writer& writer) const;
    void ReadJson(const Json::Reader& reader);
};

}  // namespace Kestrel::Backend
