#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/base/Exceptions.h"
#include "platform/json/JsonConverter.h"
#include "platform/json/JsonException.h"
#include "platform/json/JsonFwd.h"
#include "platform/json/JsonSettings.h"
#include "platform/json/Traits.h"
#include "platform/json/UtcDateTime.h"

namespace Kestrel::Json {

// Reads a parsed document into records. A record fills itself from an object, member by member:
//
//     void ChestState::ReadJson(const Json::Reader& reader) {
//         WorldObjectState::ReadJson(reader);
//         reader("isOpened", isOpened);
//         reader("pricePaid", pricePaid);
//     }
//
// A member present in the object overwrites the field; an absent one leaves the field as the
// constructor set it; members the record does not read are ignored. Object and list members are
// replaced by what is read, never merged. A value of the wrong kind fails the whole read with a
// JsonException naming the path of the value. With nulls ignored, a null member is skipped.
class Reader {
public:
    using ErrorHandler = std::function<bool(const JsonException& error)>;

    Reader(const OrderedJson& node, const JsonSettings& settings);

    const OrderedJson& Node() const { return *node_; }
    const JsonSettings& Settings() const { return *settings_; }
    // The JSON pointer of this node ("/state/tiles/0").
    std::string Path() const;
    [[noreturn]] void Fail(std::string_view reason) const;

    // The member of this object with that name, or none.
    const OrderedJson* Find(std::string_view name) const;
    Reader Member(std::string_view name, const OrderedJson& node) const;
    Reader Element(std::size_t index, const OrderedJson& node) const;

    // The same node with a handler that is offered each failed member read of this object first;
    // when it returns true the member is skipped and the read goes on.
    Reader WithErrorHandler(const ErrorHandler& handler) const;

    template <class T>
    void operator()(std::string_view name, T& field) const;

    // Reads this node into `value`, replacing it.
    template <class T>
    void Read(T& value) const;

    // Fills an existing record from this node, which must be an object.
    template <class T>
    void Populate(T& record) const {
        ExpectObject();
        record.ReadJson(*this);
    }

private:
    Reader(const OrderedJson& node, const Reader& parent, std::string_view name, std::size_t index);

    void ExpectObject() const;
    [[noreturn]] void FailKind(std::string_view expected) const;
    template <class T>
    void ReadInteger(T& value) const;
    template <class T>
    void ReadPointer(std::shared_ptr<T>& value) const;
    void ReadFloat(float& value) const;
    void ReadDate(UtcDateTime& value) const;

    const OrderedJson* node_;
    const JsonSettings* settings_;
    const Reader* parent_ = nullptr;
    std::string_view name_;
    std::size_t index_ = 0;
    bool isElement_ = false;
    const ErrorHandler* errorHandler_ = nullptr;
};

template <class T>
void Reader::operator()(std::string_view name, T& field) const {
    const OrderedJson* member = Find(name);
    if (member == nullptr || (member->is_null() && settings_->IgnoresNulls())) {
        return;
    }
    const Reader child = Member(name, *member);
    if (errorHandler_ == nullptr) {
        child.Read(field);
        return;
    }
    try {
        child.Read(field);
    } catch (const JsonException& error) {
        if (!(*errorHandler_)(error)) {
            throw;
        }
    }
}

template <class T>
void Reader::Read(T& value) const {
    const OrderedJson& node = *node_;
    if constexpr (std::is_same_v<T, OrderedJson>) {
        value = node;
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!node.is_boolean()) {
            FailKind("boolean");
        }
        value = node.get<bool>();
    } else if constexpr (std::is_enum_v<T>) {
        std::underlying_type_t<T> number{};
        ReadInteger(number);
        value = static_cast<T>(number);
    } else if constexpr (std::is_integral_v<T>) {
        ReadInteger(value);
    } else if constexpr (std::is_same_v<T, float>) {
        ReadFloat(value);
    } else if constexpr (std::is_same_v<T, double>) {
        if (node.is_null()) {
            value = std::numeric_limits<double>::quiet_NaN();  // how a non-finite number is written
        } else if (node.is_number()) {
            value = node.get<double>();
        } else {
            FailKind("number");
        }
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (node.is_string()) {
            value = node.get_ref<const std::string&>();
        } else if (node.is_null()) {
            value.clear();
        } else {
            FailKind("string");
        }
    } else if constexpr (std::is_same_v<T, UtcDateTime>) {
        if (const auto* converter = AttachedConverter<UtcDateTime>(); converter && converter->CanRead()) {
            converter->ReadJson(*this, value);
        } else {
            ReadDate(value);
        }
    } else if constexpr (Detail::IsOptional<T>::value) {
        if (node.is_null()) {
            value.reset();
        } else {
            value.emplace();
            Read(*value);
        }
    } else if constexpr (Detail::IsSharedPtr<T>::value) {
        ReadPointer(value);
    } else if constexpr (Detail::IsVector<T>::value) {
        T fresh;
        if (node.is_array()) {
            fresh.reserve(node.size());
            std::size_t index = 0;
            for (const auto& element : node) {
                fresh.emplace_back();
                Element(index++, element).Read(fresh.back());
            }
        } else if (!node.is_null()) {
            FailKind("array");
        }
        value = std::move(fresh);
    } else if constexpr (Detail::IsStringMap<T>::value) {
        T fresh;
        if (node.is_object()) {
            for (const auto& [key, element] : node.template get_ref<const OrderedJson::object_t&>()) {
                typename T::mapped_type item{};
                Member(key, element).Read(item);
                fresh.insert_or_assign(key, std::move(item));
            }
        } else if (!node.is_null()) {
            FailKind("object");
        }
        value = std::move(fresh);
    } else if constexpr (requires(const Reader& reader) { value.ReadJsonValue(reader); }) {
        // A value of its own form (a link written as an id), any JSON kind.
        value.ReadJsonValue(*this);
    } else if constexpr (requires(const Reader& reader) { value.ReadJson(reader); }) {
        ExpectObject();
        T fresh{};
        fresh.ReadJson(*this);
        value = std::move(fresh);
    } else {
        static_assert(Detail::AlwaysFalse<T>, "this type has no JSON form");
    }
}

template <class T>
void Reader::ReadInteger(T& value) const {
    const OrderedJson& node = *node_;
    if (node.is_number_unsigned()) {
        const auto number = node.get<std::uint64_t>();
        if (number <= static_cast<std::uint64_t>(std::numeric_limits<T>::max())) {
            value = static_cast<T>(number);
            return;
        }
    } else if (node.is_number_integer()) {
        const auto number = node.get<std::int64_t>();
        if constexpr (std::is_signed_v<T>) {
            if (number >= std::numeric_limits<T>::min() && number <= std::numeric_limits<T>::max()) {
                value = static_cast<T>(number);
                return;
            }
        } else if (number >= 0 && static_cast<std::uint64_t>(number) <= std::numeric_limits<T>::max()) {
            value = static_cast<T>(number);
            return;
        }
    } else {
        FailKind("integer");
    }
    Fail("Integer " + node.dump() + " is out of range");
}

template <class T>
void Reader::ReadPointer(std::shared_ptr<T>& value) const {
    if constexpr (HasConverterBase<T>) {
        using Base = typename T::JsonConverterBase;
        const auto* converter = AttachedConverter<std::shared_ptr<Base>>();
        if (converter == nullptr || !converter->CanRead()) {
            throw InvalidOperationException("No JSON converter is attached to read the record family of " +
                                            Path());
        }
        std::shared_ptr<Base> result;
        converter->ReadJson(*this, result);
        if constexpr (std::is_same_v<T, Base>) {
            value = std::move(result);
        } else if (!result) {
            value.reset();
        } else {
            auto typed = std::dynamic_pointer_cast<T>(result);
            if (!typed) {
                Fail("The record read here is not of the kind declared for this value");
            }
            value = std::move(typed);
        }
    } else {
        if (node_->is_null()) {
            value.reset();
            return;
        }
        auto fresh = std::make_shared<T>();
        Read(*fresh);
        value = std::move(fresh);
    }
}

}  // namespace Kestrel::Json
