/*
 * Builds the session record and maps it to and from JSON. Five fields are stored; the
 * initial-session mark is not, so it lives only as long as the object Create made.
 */
#include "app/backend/SessionData.h"

#include "platform/json/Reader.h"
#include "platform/json/Writer.h"

namespace Kestrel::Backend {

SessionData::SessionData(std::string userId, std::string authToken)
    : userId_(std::move(userId)), authToken_(std::move(authToken)) {}

std::shared_ptr<SessionData> SessionData::Create(std::string userId, std::string authToken,
                                                 bool isInitialSession) {
    auto record = std::make_shared<SessionData>(std::move(userId), std::move(authToken));
    // The constructor leaves the mark false, so Create is the one place that can set it.
    record->isInitialSession_ = isInitialSession;
    return record;
}

void SessionData::WriteJson(Json::Writer& writer) const {
    writer("userId", userId_);
    writer("authToken", authToken_);
    writer("accessToken", accessToken);
    writer("refreshToken", refreshToken);
    writer("accessTokenExpireData", accessTokenExpireData);
}

// Leaves isInitialSession_ alone: a default-made record keeps false after reading. The keys must
// match those of WriteJson, including the spelling "accessTokenExpireData".
void SessionData::ReadJson(const Json::Reader& reader) {
    reader("userId", userId_);
    reader("authToken", authToken_);
    reader("accessToken", accessToken);
    reader("refreshToken", refreshToken);
    reader("accessTokenExpireData", accessTokenExpireData);
}

}  // namespace Kestrel::Backend
