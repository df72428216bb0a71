/*
 * Reads and writes the table of backend services as JSON, with one nested name and endpoint pair
 * for each service. The defaults in the header are what a fresh table writes: registration comes
 * out with the name "account" and the endpoint "register".
 */
#include "app/backend/ServiceResolver.h"

#include "platform/json/Reader.h"
#include "platform/json/Writer.h"

namespace Kestrel::Backend {

void ServiceResolver::Info::WriteJson(Json::Writer& writer) const {
    writer("name", name);
    writer("endpoint", endpoint);
}

void ServiceResolver::Info::ReadJson(const Json::Reader& reader) {
    reader("name", name);
    reader("endpoint", endpoint);
}

// A new service needs a line here and in ReadJson, under the same key; with only one of them, its
// address would not survive a round trip.
void ServiceResolver::WriteJson(Json::Writer& writer) const {
    writer("registration", registration);
    writer("authorization", authorization);
    writer("refreshToken", refreshToken);
    writer("gameState", gameState);
    writer("versionService", versionService);
    writer("profileState", profileState);
    writer("eventState", eventState);
    writer("statusState", statusState);
}

void ServiceResolver::ReadJson(const Json::Reader& reader) {
    reader("registration", registration);
    reader("authorization", authorization);
    reader("refreshToken", refreshToken);
    reader("gameState", gameState);
    reader("versionService", versionService);
    reader("profileState", profileState);
    reader("eventState", eventState);
    reader("statusState", statusState);
}

}  // namespace Kestrel::Backend
