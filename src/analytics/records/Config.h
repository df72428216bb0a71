#pragma once

#include <string>
#include <string_view>

#include "platform/json/JsonFwd.h"

namespace Cobbleton::Analytics {

// A delivered game config; its "type" names the class, which the game-configs converter attached
// at start-up creates when reading.
class Config {
public:
    using JsonConverterBase = Config;

    explicit Config(std::string configType) : type(std::move(configType)) {}
    virtual ~Config() = default;

    virtual void WriteJson(Kestrel::Json::Writer& writer) const;
    virtual void ReadJson(const Kestrel::Json::Reader& reader);

    std::string type;
};

class AnalyticsConfig : public Config {
public:
    static constexpr std::string_view TypeName = "analyticsConfig";

    AnalyticsConfig();

    void WriteJson(Kestrel::Json::Writer& writer) const override;
    void ReadJson(const Kestrel::Json::Reader& reader) override;

    bool sendPerformance = false;
};

}  // namespace Cobbleton::Analytics
