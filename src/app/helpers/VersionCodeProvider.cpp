/*
 * Builds a provider from JSON text, starting from the default code and overwriting it only when
 * the text has the member.
 */
#include "app/helpers/VersionCodeProvider.h"

#include "platform/json/JsonText.h"
#include "platform/json/Reader.h"

namespace Cobbleton::Helpers {

VersionCodeProvider VersionCodeProvider::FromJson(std::string_view text) {
    VersionCodeProvider provider;
    const Kestrel::Json::OrderedJson document = Kestrel::Json::Parse(text);
    const Kestrel::Json::Reader reader(document, Kestrel::Json::DefaultSettings);
    // The key must match the asset's member name exactly, or the default stays.
    reader("versionCode", provider.versionCode);
    return provider;
}

}  // namespace Cobbleton::Helpers
