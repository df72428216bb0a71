/*
 * Reads and writes the delivered configs as JSON, the base class handling the type name and the
 * derived one adding its own field.
 */
#include "analytics/records/Config.h"

#include "platform/json/Reader.h"
#include "platform/json/Writer.h"

namespace Cobbleton::Analytics {

void Config::WriteJson(Kestrel::Json::Writer& writer) const {
    writer("type", type);
}

void Config::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("type", type);
}

AnalyticsConfig::AnalyticsConfig() : Config(std::string(TypeName)) {}

void AnalyticsConfig::WriteJson(Kestrel::Json::Writer& writer) const {
    // The base goes first, so the type is written ahead of the field added here.
    Config::WriteJson(writer);
    writer("sendPerformance", sendPerformance);
}

void AnalyticsConfig::ReadJson(const Kestrel::Json::Reader& reader) {
    Config::ReadJson(reader);
    reader("sendPerformance", sendPerformance);
}

}  // namespace Cobbleton::Analytics
