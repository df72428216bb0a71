/*
 * Writes event records as members of a JSON object that the caller has to open and close;
 * WriteJson takes the subclass's members from the WriteFields hook and appends the shared ones.
 */
#include "analytics/api/AnalyticsEvent.h"

#include "platform/json/Writer.h"

namespace Kestrel::Analytics {

void WriteAnalyticsMap(Json::Writer& writer, const AnalyticsMap& map) {
    writer.BeginObject();
    for (const auto& [key, value] : map) {
        writer.Key(key);
        // The visitor hands Value the held type, not the variant.
        std::visit([&writer](const auto& v) { writer.Value(v); }, value);
    }
    writer.EndObject();
}

void AnalyticsEvent::WriteJson(Json::Writer& writer) const {
    WriteFields(writer);
    writer("game_time", PlayerTime);
    if (Performance) {
        writer.Key("performance");
        WriteAnalyticsMap(writer, *Performance);
    }
}

void AnalyticsEvent::WriteFields(Json::Writer&) const {}

void GameCloseEvent::WriteFields(Json::Writer& writer) const {
    writer("duration", duration);
}

}  // namespace Kestrel::Analytics
