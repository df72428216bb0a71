/*
 * Writes request payloads as JSON text and fills typed targets from answer text, both under the
 * same settings.
 */
#include "app/backend/LibraryJsonConverter.h"

#include "platform/json/JsonSettings.h"
#include "platform/json/JsonText.h"
#include "platform/json/Reader.h"
#include "platform/json/Writer.h"

namespace Kestrel::Backend {

std::string LibraryJsonConverter::Serialize(const NetworkClient::Payload& target) {
    std::string text;
    Json::Writer writer(text, Json::DefaultSettings);
    target.WriteJson(writer);
    return text;
}

void LibraryJsonConverter::DeserializeCore(std::string_view text,
                                           const NetworkClient::JsonReadTarget& target) {
    // Blank text is not valid JSON, so it returns before the parse and target.value keeps what the
    // caller put there.
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) {
        return;
    }
    const Json::OrderedJson document = Json::Parse(text);
    const Json::Reader reader(document, Json::DefaultSettings);
    target.read(reader, target.value);
}

}  // namespace Kestrel::Backend
