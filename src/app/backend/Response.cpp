/*
 * Maps the account answers to and from JSON, one key for each field. The authorization answer
 * extends the token answer and handles the inherited fields by calling the base's methods on the
 * same writer or reader.
 */
#include "app/backend/Response.h"

#include "platform/json/Reader.h"
#include "platform/json/Writer.h"

namespace Kestrel::Backend {

void Registration::WriteJson(Json::Writer& writer) const {
    writer("user", user);
    writer("auth", auth);
}

void Registration::ReadJson(const Json::Reader& reader) {
    reader("user", user);
    reader("auth", auth);
}

void OAuthData::WriteJson(Json::Writer& writer) const {
    writer("token_type", token_type);
    writer("access_token", access_token);
    writer("refresh_token", refresh_token);
    writer("expires_in", expires_in);
}

void OAuthData::ReadJson(const Json::Reader& reader) {
    reader("token_type", token_type);
    reader("access_token", access_token);
    reader("refresh_token", refresh_token);
    // Taken as it comes, with no conversion of the unit.
    reader("expires_in", expires_in);
}

void Response::Authorization::WriteJson(Json::Writer& writer) const {
    writer("player_id", player_id);
    writer("auth", auth);
    writer("exist_permanent_profile", exist_permanent_profile);
    // The base name is needed: this method hides the base's, so a plain WriteJson(writer) would
    // call itself. The four token fields land in the same object as the three above, making seven
    // keys side by side.
    OAuthData::WriteJson(writer);
}

void Response::Authorization::ReadJson(const Json::Reader& reader) {
    // Here the base's fields come first, while WriteJson puts them last, so reading has to go by
    // key and not by position.
    OAuthData::ReadJson(reader);
    reader("player_id", player_id);
    reader("auth", auth);
    reader("exist_permanent_profile", exist_permanent_profile);
}

}  // namespace Kestrel::Backend
