#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "app/backend/BackendConfig.h"
#include "app/backend/RemoteConfigAggregator.h"
#include "platform/base/Exceptions.h"
#include "platform/base/TypeName.h"
#include "platform/di/Inject.h"
#include "platform/json/Json.h"

namespace Kestrel::Backend {

// One config class of the family T: how to make its default record, and whether it has one (a
// class declares its discriminator as a public static `TypeName` to have a default record).
template <class T>
struct RemoteConfigClass {
    std::type_index type;
    std::shared_ptr<T> (*create)();
    bool hasTypeName;

    template <class C>
    static RemoteConfigClass Of() {
        static_assert(std::is_base_of_v<T, C> && !std::is_abstract_v<C> && std::is_default_constructible_v<C>,
                      "a config class is a concrete kind of the family with a parameterless constructor");
        constexpr bool named = requires {
            C::TypeName;
        };
        return RemoteConfigClass{std::type_index(typeid(C)),
                                 [] { return std::shared_ptr<T>(std::make_shared<C>()); }, named};
    }
};

// Every config class of the family, as its owner lists them (in place of a search of the classes
// that derive from T).
template <class T>
using RemoteConfigClasses = std::vector<RemoteConfigClass<T>>;

// Turns a delivered config set into typed records, read through the converter attached to the
// family's base (which picks the class by "type"), or makes the default records.
template <class T>
class RemoteConfigParser {
    static_assert(Json::HasConverterBase<T>, "config records are read through their family's converter");

public:
    using Dependencies = Di::Inject<RemoteConfigClasses<T>>;
    explicit RemoteConfigParser(RemoteConfigClasses<T> configClasses)
        : configClasses_(std::move(configClasses)) {}

    // No answer: one default set. An answer: one set for each "settings" entry, in its order.
    std::vector<RemoteConfigAggregator<T>> ParseGameConfigs(const BackendConfig* backendConfig) const {
        std::vector<RemoteConfigAggregator<T>> result;
        if (backendConfig == nullptr) {
            result.push_back(RemoteConfigAggregator<T>{{}, {}, CreateMockConfigs()});
            return result;
        }
        result.reserve(backendConfig->settings.size());
        for (const auto& [version, text] : backendConfig->settings) {
            result.push_back(
                RemoteConfigAggregator<T>{backendConfig->configHash, version, ParseTypedConfigs(text)});
        }
        return result;
    }

    // A JSON object whose members map a discriminator to its record's members. A member that names
    // no config class or cannot be read fails the whole text, as do two records of one class.
    RemoteConfigMap<T> ParseTypedConfigs(std::string_view text) const {
        Json::OrderedJson document = Json::Parse(text);
        const Json::Reader reader(document, Json::DefaultSettings);
        if (!document.is_object()) {
            reader.Fail(std::string("Expected object, found ") + document.type_name());
        }
        RemoteConfigMap<T> configs;
        for (auto& [name, value] : document.items()) {
            if (!value.is_object()) {
                reader.Member(name, value).Fail(std::string("Expected object, found ") + value.type_name());
            }
            value["type"] = name;
            std::shared_ptr<T> record;
            reader.Member(name, value).Read(record);
            const std::type_index type(typeid(*record));
            if (!configs.emplace(type, std::move(record)).second) {
                throw ArgumentException("The config set holds two records of " + TypeName(type) + " (at /" +
                                        std::string(name) + ")");
            }
        }
        return configs;
    }

    // A default record of every listed class that declares its TypeName; a later one of a class
    // replaces an earlier one. Classes without it are made and dropped.
    RemoteConfigMap<T> CreateMockConfigs() const {
        RemoteConfigMap<T> configs;
        for (const auto& configClass : configClasses_) {
            auto record = configClass.create();
            if (configClass.hasTypeName) {
                configs.insert_or_assign(configClass.type, std::move(record));
            }
        }
        return configs;
    }

private:
    RemoteConfigClasses<T> configClasses_;
};

}  // namespace Kestrel::Backend
