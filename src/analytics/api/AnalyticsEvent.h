#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/json/JsonFwd.h"

namespace Kestrel::Analytics {

// A value of a free-form analytics map (performance figures, caller variables).
using AnalyticsValue = std::variant<bool, std::int32_t, std::int64_t, float, std::string>;
// Written as a JSON object in insertion order.
using AnalyticsMap = std::vector<std::pair<std::string, AnalyticsValue>>;

void WriteAnalyticsMap(Json::Writer& writer, const AnalyticsMap& map);

// An event record: its own fields, then "game_time" and, when set, "performance".
class AnalyticsEvent {
public:
    virtual ~AnalyticsEvent() = default;

    // The envelope's "event_name"; not part of the record's JSON.
    virtual std::string_view Name() const = 0;

    void WriteJson(Json::Writer& writer) const;

    // Aggregated game time in milliseconds, stamped by the analytics service.
    std::int64_t PlayerTime = 0;
    // Stamped only while performance sending is allowed.
    std::optional<AnalyticsMap> Performance;

protected:
    virtual void WriteFields(Json::Writer& writer) const;
};

class GameOpenEvent final : public AnalyticsEvent {
public:
    std::string_view Name() const override { return "Game Open"; }
};

class GameCloseEvent final : public AnalyticsEvent {
public:
    std::string_view Name() const override { return "Game Close"; }
    // Milliseconds since the last "Game Open".
    std::int32_t duration = 0;

protected:
    void WriteFields(Json::Writer& writer) const override;
};

}  // namespace Kestrel::Analytics
