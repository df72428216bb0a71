#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/json/JsonConverter.h"
#include "platform/json/JsonFwd.h"
#include "platform/json/JsonSettings.h"
#include "platform/json/Traits.h"
#include "platform/json/UtcDateTime.h"

namespace Kestrel::Json {

// Writes JSON text straight into a string, in the exact layout of nlohmann-json's dump (compact,
// or indented by two spaces), so that chunk files and snapshots built from parsed documents
// agree byte for byte. Records write their members in declaration order:
//
//     void ChestState::WriteJson(Json::Writer& writer) const {
//         WorldObjectState::WriteJson(writer);
//         writer("isOpened", isOpened);
//         writer("pricePaid", pricePaid);
//     }
//
// A member whose value is none (empty optional or pointer) is left out when the settings ignore
// nulls. Invalid UTF-8 in a text is written as U+FFFD, as the dump's replace mode does.
class Writer {
public:
    explicit Writer(std::string& out, const JsonSettings& settings = DefaultSettings);

    const JsonSettings& Settings() const { return settings_; }

    // A NaN or an infinity has no JSON form and is written as null, which reads back as the
    // member's default: a fault upstream that must not pass in silence. The handler hears of each
    // one, with the record being written (its type name) and the member.
    struct NonFiniteValue {
        std::string record;
        std::string_view member;
        double value = 0;
    };
    using NonFiniteHandler = void (*)(void* context, const NonFiniteValue& value);
    Writer& OnNonFinite(NonFiniteHandler handler, void* context) {
        nonFinite_ = handler;
        nonFiniteContext_ = context;
        return *this;
    }

    void BeginObject();
    void EndObject();
    void BeginArray();
    void EndArray();
    void Key(std::string_view name);

    void Null();
    void Bool(bool value);
    void Int(std::int64_t value);
    void UInt(std::uint64_t value);
    // The shortest text that reads back as the same float.
    void Float(float value);
    void Double(double value);
    void String(std::string_view value);
    // A text as String writes it, appended to `out` with no writer state: for callers that lay
    // out their own lines.
    static void AppendQuoted(std::string& out, std::string_view value);
    void Date(UtcDateTime value);
    // A parsed document, written in this writer's layout.
    void Raw(const OrderedJson& value);

    // One member of the object being written.
    template <class T>
    void operator()(std::string_view name, const T& value) {
        if (settings_.IgnoresNulls() && Detail::IsNullValue(value)) {
            return;
        }
        Key(name);
        Value(value);
    }

    template <class T>
    void Value(const T& value);

    // An object made of the record's members.
    template <class T>
    void Object(const T& record) {
        if (nonFinite_ != nullptr) {
            records_.push_back(&typeid(T));
        }
        BeginObject();
        record.WriteJson(*this);
        EndObject();
        if (nonFinite_ != nullptr) {
            records_.pop_back();
        }
    }

private:
    template <class T>
    void Pointer(const std::shared_ptr<T>& value);
    void BeforeValue();
    void Quoted(std::string_view text);
    void NewLine(std::size_t depth);
    void ReportNonFinite(double value);

    std::string& out_;
    JsonSettings settings_;
    bool indented_;
    bool afterKey_ = false;
    // One entry per open object or array: whether it has an element yet.
    std::vector<bool> open_;
    std::string_view lastKey_;
    NonFiniteHandler nonFinite_ = nullptr;
    void* nonFiniteContext_ = nullptr;
    std::vector<const std::type_info*> records_;
};

template <class T>
void Writer::Value(const T& value) {
    if constexpr (std::is_same_v<T, OrderedJson>) {
        Raw(value);
    } else if constexpr (std::is_same_v<T, bool>) {
        Bool(value);
    } else if constexpr (std::is_enum_v<T>) {
        Value(static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (std::is_integral_v<T>) {
        if constexpr (std::is_signed_v<T>) {
            Int(value);
        } else {
            UInt(value);
        }
    } else if constexpr (std::is_same_v<T, float>) {
        Float(value);
    } else if constexpr (std::is_same_v<T, double>) {
        Double(value);
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        String(value);
    } else if constexpr (std::is_same_v<T, UtcDateTime>) {
        if (const auto* converter = AttachedConverter<UtcDateTime>(); converter && converter->CanWrite()) {
            converter->WriteJson(*this, value);
        } else {
            Date(value);
        }
    } else if constexpr (Detail::IsOptional<T>::value) {
        if (value) {
            Value(*value);
        } else {
            Null();
        }
    } else if constexpr (Detail::IsSharedPtr<T>::value) {
        Pointer(value);
    } else if constexpr (Detail::IsVector<T>::value) {
        BeginArray();
        for (const auto& element : value) {
            Value(element);
        }
        EndArray();
    } else if constexpr (Detail::IsStringMap<T>::value) {
        BeginObject();
        for (const auto& [key, element] : value) {
            Key(key);
            Value(element);
        }
        EndObject();
    } else if constexpr (requires(Writer & writer) { value.WriteJsonValue(writer); }) {
        value.WriteJsonValue(*this);
    } else if constexpr (requires(Writer & writer) { value.WriteJson(writer); }) {
        Object(value);
    } else {
        static_assert(Detail::AlwaysFalse<T>, "this type has no JSON form");
    }
}

template <class T>
void Writer::Pointer(const std::shared_ptr<T>& value) {
    if (!value) {
        Null();
        return;
    }
    if constexpr (HasConverterBase<T>) {
        using Base = typename T::JsonConverterBase;
        const auto* converter = AttachedConverter<std::shared_ptr<Base>>();
        if (converter && converter->CanWrite()) {
            converter->WriteJson(*this, std::shared_ptr<Base>(value));
            return;
        }
    }
    Value(*value);
}

}  // namespace Kestrel::Json
