#pragma once

#include <string>
#include <string_view>

#include "app/network/Payload.h"
#include "platform/json/Reader.h"

namespace Kestrel::NetworkClient {

// Where the JSON adapter reads a value into: the value of the caller's type, erased.
struct JsonReadTarget {
    void* value = nullptr;
    void (*read)(const Json::Reader& reader, void* value) = nullptr;

    template <class T>
    static JsonReadTarget Of(T& value) {
        return {&value,
                [](const Json::Reader& reader, void* target) { reader.Read(*static_cast<T*>(target)); }};
    }
};

// The JSON adapter of a network client.
class IJsonConverter {
public:
    virtual ~IJsonConverter() = default;

    // The JSON text of a payload; an adapter may give the empty text (no text at all).
    virtual std::string Serialize(const Payload& target) = 0;

    // Reads `text` as a T; a JSON reading error (malformed text, a value of the wrong kind) is a
    // Json::JsonException. An adapter may leave the value at the default of T.
    template <class T>
    T Deserialize(std::string_view text) {
        T value{};
        DeserializeCore(text, JsonReadTarget::Of(value));
        return value;
    }

    // The type-erased core of Deserialize.
    virtual void DeserializeCore(std::string_view text, const JsonReadTarget& target) = 0;
};

}  // namespace Kestrel::NetworkClient
