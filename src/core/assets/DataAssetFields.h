#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/assets/DataAsset.h"
#include "platform/engine/scenes/AssetLibrary.h"
#include "platform/engine/scenes/Fields.h"
#include "platform/json/JsonConverter.h"
#include "platform/json/JsonFwd.h"

// Scene and template fields that name editor data, and fields whose value is a record of a family
// told apart by its "type", read by the same reader as data files.
namespace Kestrel {

// What the runtime's scenes resolve editor data through (set with AssetLibrary::SetEditorData).
class IDataAssetSource : public Engine::IEditorDataSource {
public:
    // The settings asset of a content key (a catalog entry of type "Data"); throws with the reason
    // when there is none or it cannot be read.
    virtual std::shared_ptr<DataAsset> LoadSettings(std::string_view key) = 0;
    // The data model of an id (letter case ignored), or null.
    virtual std::shared_ptr<DataAsset> FindModel(std::string_view id) = 0;
};

// A data asset class referred to by its id in the models repository; others (settings) by content key.
template <class T>
concept DataModelReference = std::derived_from<T, DataAsset> && requires {
    { T::ReferencedById } -> std::convertible_to<bool>;
};

namespace Detail {
// The current runtime's source; fails through the field when the application set none.
IDataAssetSource& DataSourceFor(const Engine::FieldValue& value);
[[noreturn]] void FailKind(const Engine::FieldValue& value, std::string_view name, const DataAsset& asset,
                           const std::type_info& wanted);
std::shared_ptr<DataAsset> ResolveDataField(const Engine::FieldValue& value, bool byId, std::string& name);
// Reads the field with the JSON layer's reader, binding the model links inside through the source.
void ReadRecordField(const Engine::FieldValue& value, const std::function<void(const Json::Reader&)>& read);
}  // namespace Detail

}  // namespace Kestrel

namespace Kestrel::Engine {

// A settings asset by its content key ("Settings/BackendApiSettings"), a data model by its id
// ("LOC_HOME"); null for none. A missing key or id, or an asset of another class, fails the file.
template <class T>
requires std::derived_from<T, DataAsset>
struct FieldCodec<std::shared_ptr<T>> {
    static void Read(const FieldValue& value, std::shared_ptr<T>& out) {
        if (value.IsNull()) {
            out.reset();
            return;
        }
        std::string name;
        std::shared_ptr<DataAsset> asset = Detail::ResolveDataField(value, DataModelReference<T>, name);
        auto typed = std::dynamic_pointer_cast<T>(asset);
        if (!typed) {
            Detail::FailKind(value, name, *asset, typeid(T));
        }
        out = std::move(typed);
    }
};

// A record of a family with a converter attached to its base: {"type": "signal", ...}, read through
// that converter exactly as in data files.
template <class T>
requires Json::HasConverterBase<T> &&(!std::derived_from<T, DataAsset>)struct FieldCodec<std::shared_ptr<T>> {
    static void Read(const FieldValue& value, std::shared_ptr<T>& out) {
        using Base = typename T::JsonConverterBase;
        if (value.IsNull()) {
            out.reset();
            return;
        }
        const auto* converter = Json::AttachedConverter<std::shared_ptr<Base>>();
        if (converter == nullptr || !converter->CanRead()) {
            value.Fail("no reader is attached for the records of " + ShortTypeName(typeid(Base)));
        }
        std::shared_ptr<Base> read;
        Detail::ReadRecordField(value,
                                [&](const Json::Reader& reader) { converter->ReadJson(reader, read); });
        if constexpr (std::is_same_v<T, Base>) {
            out = std::move(read);
        } else {
            auto typed = std::dynamic_pointer_cast<T>(read);
            if (read && !typed) {
                value.Fail("the record is a " + ShortTypeName(typeid(*read)) + ", not a " +
                           ShortTypeName(typeid(T)));
            }
            out = std::move(typed);
        }
    }
};

}  // namespace Kestrel::Engine
