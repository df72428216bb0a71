#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "platform/json/Writer.h"

namespace Kestrel::NetworkClient {

// What a caller sends: nothing, a text (sent as it stands, never quoted as JSON), or a record
// (sent as its JSON text). Copies share the record.
class Payload {
public:
    Payload() = default;
    Payload(std::string text) : text_(std::move(text)) {}
    Payload(std::string_view text) : text_(std::string(text)) {}
    Payload(const char* text) : text_(std::string(text)) {}
    // Any value the JSON layer can write.
    template <class T>
    requires(!std::is_convertible_v<const T&, std::string_view> && !std::is_same_v<std::decay_t<T>, Payload>)
        Payload(T record)
        : record_(std::make_shared<const Holder<T>>(std::move(record))) {}

    bool IsNone() const { return !text_ && !record_; }
    bool IsText() const { return text_.has_value(); }
    bool IsRecord() const { return record_ != nullptr; }
    // The text of a text payload; empty for the others.
    const std::string& Text() const;
    // The record when it is a T (for test doubles of the client).
    template <class T>
    const T* As() const {
        const auto* holder = dynamic_cast<const Holder<T>*>(record_.get());
        return holder != nullptr ? &holder->value : nullptr;
    }

    // The payload as a JSON value: null for none, a string for a text, the record's members.
    void WriteJson(Json::Writer& writer) const;

private:
    struct IRecord {
        virtual ~IRecord() = default;
        virtual void Write(Json::Writer& writer) const = 0;
    };
    template <class T>
    struct Holder final : IRecord {
        explicit Holder(T record) : value(std::move(record)) {}
        void Write(Json::Writer& writer) const override { writer.Value(value); }
        T value;
    };

    std::optional<std::string> text_;
    std::shared_ptr<const IRecord> record_;
};

}  // namespace Kestrel::NetworkClient
