/*
 * A chained text builder: construct it with the record's name, add fields in the order they should
 * read, and call Done once, last.
 */
#pragma once

#include <string>
#include <string_view>

#include "items/components/CountedItems.h"
#include "platform/ecs/Entity.h"

namespace Cobbleton::Quest {

// Builds the text form of a record: "Name { a = 1, b = True }".
class RecordText {
public:
    explicit RecordText(std::string_view name);

    RecordText& Field(std::string_view name, const std::string& value);
    // A string literal passed as the value would land here and not in the std::string overload,
    // because pointer to bool is a standard conversion.
    RecordText& Field(std::string_view name, bool value);
    RecordText& Field(std::string_view name, int value);
    RecordText& Field(std::string_view name, const Kestrel::Ecs::Entity& value);
    RecordText& Field(std::string_view name, const Items::CountedEntityItem& value);
    std::string Done();

private:
    RecordText& Raw(std::string_view name, std::string_view value);

    std::string text;
    bool first = true;
};

}  // namespace Cobbleton::Quest
