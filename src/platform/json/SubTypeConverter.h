#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Exceptions.h"
#include "platform/json/JsonConverter.h"
#include "platform/json/JsonException.h"
#include "platform/json/Reader.h"

namespace Kestrel::Json {

// Reads a record family told apart by a discriminator member: loads the object, reads the
// discriminator, asks `Create` for a fresh record of the named class and fills it from the same
// object (the discriminator lands in the record's own field like any other member). It never
// writes: records write their own members, the discriminator among them.
template <class T>
class SubTypeConverter : public JsonConverter<std::shared_ptr<T>> {
public:
    bool CanWrite() const final { return false; }

    void WriteJson(Writer&, const std::shared_ptr<T>&) const final {
        throw NotImplementedException("SubTypeConverter does not write");
    }

    void ReadJson(const Reader& reader, std::shared_ptr<T>& value) const final {
        const OrderedJson& node = reader.Node();
        if (!node.is_object()) {
            reader.Fail(std::string("Expected object, found ") + node.type_name());
        }
        std::optional<std::string> subTypeName;
        if (const OrderedJson* discriminator = reader.Find(TypeName())) {
            if (discriminator->is_string()) {
                subTypeName = discriminator->get_ref<const std::string&>();
            } else if (!discriminator->is_null()) {
                subTypeName = discriminator->dump();
            }
        }
        std::shared_ptr<T> record;
        try {
            record = Create(subTypeName);
        } catch (const JsonException& error) {
            reader.Fail(error.Reason());
        } catch (const Exception& error) {
            reader.Fail(error.what());
        }
        if (!record) {
            reader.Fail("No record was created for type " + subTypeName.value_or(""));
        }
        record->ReadJson(reader);
        value = std::move(record);
    }

    // The name of the discriminator member.
    virtual std::string_view TypeName() const = 0;
    // A new record of the class the name stands for; fails for a name it does not know.
    virtual std::shared_ptr<T> Create(const std::optional<std::string>& subTypeName) const = 0;
};

}  // namespace Kestrel::Json
