#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Exceptions.h"
#include "platform/json/JsonConverter.h"
#include "platform/json/SubTypeConverter.h"

namespace Cobbleton::Ecs {

// The reader of a family of editor data records (condition data, action data) told apart by
// "type": each data class is registered under its name when its kind is built, and records of an
// unknown "type" fail the file that holds them. The first Register attaches the reader to the
// family; registering a name again replaces its class.
template <class Base>
class DataTypeRegistry final : public Kestrel::Json::SubTypeConverter<Base> {
public:
    template <class T>
    requires std::is_base_of_v<Base, T>
    static void Register(std::string name) {
        Instance().creators.insert_or_assign(std::move(name), [] { return std::make_shared<T>(); });
    }

    static bool IsRegistered(const std::string& name) { return Instance().creators.contains(name); }

    std::string_view TypeName() const override { return "type"; }

    std::shared_ptr<Base> Create(const std::optional<std::string>& subTypeName) const override {
        if (subTypeName) {
            if (auto found = creators.find(*subTypeName); found != creators.end()) {
                return found->second();
            }
        }
        throw Kestrel::InvalidOperationException("Unknown data type \"" + subTypeName.value_or("") + "\"");
    }

private:
    static DataTypeRegistry& Instance() {
        static const std::shared_ptr<DataTypeRegistry> instance = [] {
            auto created = std::make_shared<DataTypeRegistry>();
            Kestrel::Json::AttachConverter<std::shared_ptr<Base>>(created);
            return created;
        }();
        if (Kestrel::Json::AttachedConverter<std::shared_ptr<Base>>() != instance.get()) {
            Kestrel::Json::AttachConverter<std::shared_ptr<Base>>(instance);
        }
        return *instance;
    }

    std::map<std::string, std::function<std::shared_ptr<Base>()>, std::less<>> creators;
};

}  // namespace Cobbleton::Ecs
