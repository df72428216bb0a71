/*
 * Fills the two agreement links from their keys in the settings' JSON.
 */
#include "app/settings/EulaURLs.h"

#include "platform/json/Reader.h"

namespace Cobbleton::App {

void EulaURLs::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("termsOfUse", termsOfUse);
    reader("privacyPolicy", privacyPolicy);
}

}  // namespace Cobbleton::App
