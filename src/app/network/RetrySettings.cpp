/*
 * Writes and reads the retry settings as JSON; both methods must use the same key strings, or a
 * saved value is not found again.
 */
#include "app/network/RetrySettings.h"

#include "platform/json/Reader.h"
#include "platform/json/Writer.h"

namespace Kestrel::NetworkClient {

void RetrySettings::WriteJson(Json::Writer& writer) const {
    writer("timeoutInSeconds", timeoutInSeconds);
    writer("networkRetryCount", networkRetryCount);
}

void RetrySettings::ReadJson(const Json::Reader& reader) {
    reader("timeoutInSeconds", timeoutInSeconds);
    reader("networkRetryCount", networkRetryCount);
}

}  // namespace Kestrel::NetworkClient
