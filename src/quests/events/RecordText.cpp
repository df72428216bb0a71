/*
 * Assembles a record in one string: the constructor opens the brace, each Field formats its value
 * and passes it to Raw, and Done closes the brace.
 */
#include "quests/events/RecordText.h"

namespace Cobbleton::Quest {

RecordText::RecordText(std::string_view name) : text(name) {
    text += " { ";
}

RecordText& RecordText::Raw(std::string_view name, std::string_view value) {
    // Only the second and later fields get a comma: "Name { a = 1" becomes "Name { a = 1, b =
    // True".
    if (!first)
        text += ", ";
    first = false;
    text.append(name).append(" = ").append(value);
    return *this;
}

RecordText& RecordText::Field(std::string_view name, const std::string& value) {
    return Raw(name, value);
}

RecordText& RecordText::Field(std::string_view name, bool value) {
    return Raw(name, value ? "True" : "False");
}

RecordText& RecordText::Field(std::string_view name, int value) {
    return Raw(name, std::to_string(value));
}

RecordText& RecordText::Field(std::string_view name, const Kestrel::Ecs::Entity& value) {
    return Raw(name, "Entity(" + std::to_string(value.index) + ":" + std::to_string(value.generation) + ")");
}

RecordText& RecordText::Field(std::string_view name, const Items::CountedEntityItem& value) {
    // The inner record's string is a temporary that lives until Raw returns, so the view stays
    // valid while it is appended.
    return Raw(name,
               RecordText("CountedEntityItem").Field("item", value.item).Field("count", value.count).Done());
}

std::string RecordText::Done() {
    // A record without fields reads "Name { }".
    text += first ? "}" : " }";
    // A member is not moved out implicitly, hence std::move; the builder is spent afterwards.
    return std::move(text);
}

}  // namespace Cobbleton::Quest
