/*
 * Turns the polymorphic parts of a save into JSON and back by way of type names. For conditions,
 * world objects, stages and analytics configs, a converter's Create looks the name up in a table
 * and makes an empty record of the matching class. Quest progress has its own table, which also
 * serves writing, where the class of the object gives the name. Dates travel as text. None of this
 * takes effect until AttachSaveStateConverters has registered the converters, and
 * DetachSaveStateConverters takes them out again.
 */
#include "app/converters/SaveStateConverters.h"

#include <typeinfo>

#include <fmt/format.h>

#include "analytics/records/Config.h"
#include "buildings/records/BuildObjectConditionState.h"
#include "buildings/records/ConstructionSiteState.h"
#include "buildings/records/CraftBuildingState.h"
#include "buildings/records/CraftStartedConditionState.h"
#include "buildings/records/ResourceGetterState.h"
#include "buildings/records/ShowMeObjectState.h"
#include "buildings/records/TransformerBuildingState.h"
#include "buildings/records/TransformerItemPriceConditionState.h"
#include "buildings/records/TransformerLevelConditionState.h"
#include "buildings/records/WorkshopState.h"
#include "combat/records/KillEnemyConditionState.h"
#include "combat/records/SpawnPointState.h"
#include "combat/records/TurretBuildingState.h"
#include "combat/records/TurretUsageConditionState.h"
#include "content/records/ChestState.h"
#include "content/records/ChoiceDoneConditionState.h"
#include "content/records/ChoiceObjectState.h"
#include "content/records/TreasureMarkState.h"
#include "home/records/FactoryState.h"
#include "home/records/InhabitantHomeState.h"
#include "home/records/ReceptionState.h"
#include "home/records/WarehouseState.h"
#include "home/records/WorkshopCarriageState.h"
#include "items/records/CarryItemState.h"
#include "items/records/ResourceContainerState.h"
#include "items/records/ResourceGatherConditionState.h"
#include "platform/engine/Debug.h"
#include "platform/json/Json.h"
#include "quests/records/QuestCompleteConditionState.h"
#include "stages/records/DisposedWorldObjectState.h"
#include "stages/records/ExplorationStageState.h"
#include "stages/records/GetToTileConditionState.h"
#include "stages/records/HomeStageState.h"
#include "stages/records/TeleportState.h"
#include "stages/records/TilesBuildingConditionState.h"
#include "units/records/InhabitantState.h"
#include "world/records/InteractionDurationConditionState.h"
#include "world/records/RescueConditionState.h"
#include "world/records/SignalConditionState.h"

namespace Cobbleton::App {

namespace {

// One row of a lookup table. The name is only a view, so the text behind it must outlive the
// table; the factory is a plain function pointer, which keeps the row a simple constant.
template <class Base>
struct SubType {
    std::string_view name;
    std::shared_ptr<Base> (*create)();
};

// Needs a Record that derives from Base, can be made without arguments and has a static TypeName.
// The lambda captures nothing, which is what lets it convert to the function pointer.
template <class Base, class Record>
constexpr SubType<Base> Row() {
    return SubType<Base>{Record::TypeName, [] { return std::shared_ptr<Base>(std::make_shared<Record>()); }};
}

// Compares the name with each row in turn, exactly and with regard to case, and the first match
// wins. N is deduced from the array, so a table can grow without a change here. The result is a
// default-made record, never null; filling it is left to the caller.
template <class Base, std::size_t N>
std::shared_ptr<Base> CreateFrom(const SubType<Base> (&table)[N], const std::optional<std::string>& name) {
    if (name) {
        for (const auto& row : table) {
            if (row.name == *name) {
                return row.create();
            }
        }
    }
    // An absent name and an unknown one both end here. "Foo" gives the message followed by Foo,
    // while an absent name gives the message alone.
    throw Kestrel::Json::JsonException(std::string(UnsupportedTypeMessage) + name.value_or(""));
}

using World::ConditionState;
using World::WorldObjectState;

// A new condition class needs a row here, or reading a save that names it ends in the
// JsonException of CreateFrom. The order matters only if two rows share a name.
const SubType<ConditionState> conditionStates[] = {
    Row<ConditionState, Stages::GetToTileConditionState>(),
    Row<ConditionState, Stages::TilesBuildingConditionState>(),
    Row<ConditionState, Buildings::BuildObjectConditionState>(),
    Row<ConditionState, Quest::QuestCompleteConditionState>(),
    Row<ConditionState, Combat::TurretUsageConditionState>(),
    Row<ConditionState, Buildings::TransformerLevelConditionState>(),
    Row<ConditionState, World::InteractionDurationConditionState>(),
    Row<ConditionState, Combat::KillEnemyConditionState>(),
    Row<ConditionState, Content::ChoiceDoneConditionState>(),
    Row<ConditionState, World::SignalConditionState>(),
    Row<ConditionState, Buildings::CraftStartedConditionState>(),
    Row<ConditionState, World::RescueConditionState>(),
    Row<ConditionState, Items::ResourceGatherConditionState>(),
    Row<ConditionState, Buildings::TransformerItemPriceConditionState>(),
};

// The same rule holds for world objects: the name stored in a save must equal the TypeName of a
// row. Renaming a TypeName therefore cuts off saves written with the old one.
const SubType<WorldObjectState> worldObjectStates[] = {
    Row<WorldObjectState, Combat::TurretBuildingState>(),
    Row<WorldObjectState, Combat::SpawnPointState>(),
    Row<WorldObjectState, Units::InhabitantState>(),
    Row<WorldObjectState, Home::ReceptionState>(),
    Row<WorldObjectState, Stages::DisposedWorldObjectState>(),
    Row<WorldObjectState, Buildings::CraftBuildingState>(),
    Row<WorldObjectState, Home::WorkshopCarriageState>(),
    Row<WorldObjectState, Home::WarehouseState>(),
    Row<WorldObjectState, Buildings::TransformerBuildingState>(),
    Row<WorldObjectState, Items::ResourceContainerState>(),
    Row<WorldObjectState, Buildings::ResourceGetterState>(),
    Row<WorldObjectState, Home::InhabitantHomeState>(),
    Row<WorldObjectState, Home::FactoryState>(),
    Row<WorldObjectState, Items::CarryItemState>(),
    Row<WorldObjectState, Content::ChestState>(),
    Row<WorldObjectState, Content::TreasureMarkState>(),
    Row<WorldObjectState, Buildings::ShowMeObjectState>(),
    Row<WorldObjectState, Stages::TeleportState>(),
    Row<WorldObjectState, Buildings::WorkshopState>(),
    Row<WorldObjectState, Content::ChoiceObjectState>(),
    Row<WorldObjectState, Buildings::ConstructionSiteState>(),
};

const SubType<Stages::StageState> stageStates[] = {
    Row<Stages::StageState, Stages::ExplorationStageState>(),
    Row<Stages::StageState, Stages::HomeStageState>(),
};

// With a single row, AnalyticsConfig's name is the only one accepted for this base.
const SubType<Analytics::Config> configs[] = {
    Row<Analytics::Config, Analytics::AnalyticsConfig>(),
};

using Quest::Progress::QuestProgress;

// Unlike SubType, this row serves both directions: reading goes from name to factory, writing from
// type to name. The type_info reference stays valid because such objects live until the program
// ends.
struct ProgressType {
    std::string_view name;
    const std::type_info& type;
    std::shared_ptr<QuestProgress> (*create)();
};

// The name comes from the static TypeAid.type of the record, not from a TypeName as in Row.
template <class Record>
ProgressType ProgressRow() {
    return ProgressType{Record::TypeAid.type, typeid(Record),
                        [] { return std::shared_ptr<QuestProgress>(std::make_shared<Record>()); }};
}

// Tried in this order when reading.
const ProgressType progressTypes[] = {
    ProgressRow<Quest::Progress::GetResourceProgress>(),
    ProgressRow<Quest::Progress::GetEquipmentProgress>(),
    ProgressRow<Quest::Progress::BuildObjectProgress>(),
    ProgressRow<Quest::Progress::KillEnemyProgress>(),
    ProgressRow<Quest::Progress::InhabitantSavedProgress>(),
    ProgressRow<Quest::Progress::CountProgress>(),
    ProgressRow<Quest::Progress::ExchangeCompleteProgress>(),
    ProgressRow<Quest::Progress::UpgradeTransformerProgress>(),
    ProgressRow<Quest::Progress::FindObjectProgress>(),
    ProgressRow<Quest::Progress::TrueConditionProgress>(),
    ProgressRow<Quest::Progress::TeleportToLocationProgress>(),
    ProgressRow<Quest::Progress::TurretSeatProgress>(),
    ProgressRow<Quest::Progress::OpenChestProgress>(),
    ProgressRow<Quest::Progress::CraftStartedProgress>(),
    ProgressRow<Quest::Progress::UpgradeItemProgress>(),
    ProgressRow<Quest::Progress::CompleteProgress>(),
};

// The names the reader gives the kinds of JSON values.
std::string_view TokenKind(const Kestrel::Json::OrderedJson& value) {
    // Signed and unsigned numbers share a name because the JSON library tells them apart: a parsed
    // 5 is unsigned, a parsed -5 is signed, and both are "Integer" here.
    switch (value.type()) {
        case nlohmann::json::value_t::object:
            return "Object";
        case nlohmann::json::value_t::array:
            return "Array";
        case nlohmann::json::value_t::string:
            return "String";
        case nlohmann::json::value_t::boolean:
            return "Boolean";
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
            return "Integer";
        case nlohmann::json::value_t::number_float:
            return "Float";
        // Takes in null and also the library's remaining kinds, binary and discarded.
        default:
            return "Null";
    }
}

}  // namespace

std::shared_ptr<World::ConditionState> ConditionStateConverter::Create(
    const std::optional<std::string>& name) const {
    return CreateFrom(conditionStates, name);
}

std::shared_ptr<World::WorldObjectState> WorldObjectStateConverter::Create(
    const std::optional<std::string>& name) const {
    return CreateFrom(worldObjectStates, name);
}

std::shared_ptr<Stages::StageState> StageStateConverter::Create(
    const std::optional<std::string>& name) const {
    return CreateFrom(stageStates, name);
}

// Covers the Config base alone; a name from another table is looked up only in configs and so is
// refused unless it is listed there too.
std::shared_ptr<Analytics::Config> GameConfigsConverter::Create(
    const std::optional<std::string>& name) const {
    return CreateFrom(configs, name);
}

// Finds the row by the class of the object and writes the record's fields and its type name into
// one object. The value must not be null, since it is dereferenced at once.
void QuestProgressConverter::WriteJson(Kestrel::Json::Writer& writer,
                                       const std::shared_ptr<QuestProgress>& value) const {
    for (const auto& row : progressTypes) {
        // An exact comparison: a class derived from a listed one does not match its parent's row
        // and needs its own.
        if (row.type == typeid(*value)) {
            writer.BeginObject();
            value->WriteJson(writer);
            // Written after the record's own fields, into the same object. ReadJson finds it by
            // key, so its place does not matter.
            writer("type", row.name);
            writer.EndObject();
            return;
        }
    }
    // Reached before any BeginObject, so an unlisted class leaves nothing half-written.
    throw Kestrel::InvalidOperationException(std::string("Not a quest progress class: ") +
                                             typeid(*value).name());
}

// Treats bad input in two ways. A value that is not an object, or a type name not in the table,
// goes to reader.Fail; a missing or non-text "type" is logged and yields null, so that the rest of
// the save can still be read.
void QuestProgressConverter::ReadJson(const Kestrel::Json::Reader& reader,
                                      std::shared_ptr<QuestProgress>& value) const {
    const auto& node = reader.Node();
    if (!node.is_object()) {
        reader.Fail(std::string("Expected object, found ") + node.type_name());
    }
    const auto* type = reader.Find("type");
    if (type == nullptr) {
        // The log text says that the object's type is missing and it cannot be deserialised,
        // followed by the whole node, indented.
        Kestrel::Engine::Debug::LogError(
            fmt::format("Отсутствует тип объекта, не возможно десериализовать {0}: {1}", "QuestProgress",
                        Kestrel::Json::Dump(node, Kestrel::Json::Formatting::Indented)));
        value = nullptr;
        return;
    }
    // This check must precede get_ref below, which throws for a value that is not a string. For
    // {"type": 5} the log says that the field must be a string but is in fact "Integer", and the
    // value becomes null.
    if (!type->is_string()) {
        Kestrel::Engine::Debug::LogError(
            fmt::format("Поле {0} должно быть строкой, но фактически {1}", "type", TokenKind(*type)));
        value = nullptr;
        return;
    }
    // A reference into the parsed document, not a copy; it is used only while the node is there.
    const auto& name = type->get_ref<const std::string&>();
    for (const auto& row : progressTypes) {
        if (row.name == name) {
            auto progress = row.create();
            // The record reads from the same reader, so it sees the whole object, "type" included.
            // It is handed to value only afterwards: if reading throws, value keeps what it had.
            progress->ReadJson(reader);
            value = std::move(progress);
            return;
        }
    }
    reader.Fail("Неподдерживаемый тип QuestProgress: " + name);
}

// Writes a date as one JSON string; ReadJson takes back only a string, so the text from
// FormatUtcDateTime has to be one that ParseUtcDateTime accepts.
void UtcDateTimeConverter::WriteJson(Kestrel::Json::Writer& writer,
                                     const Kestrel::Json::UtcDateTime& value) const {
    writer.String(Kestrel::Json::FormatUtcDateTime(value));
}

void UtcDateTimeConverter::ReadJson(const Kestrel::Json::Reader& reader,
                                    Kestrel::Json::UtcDateTime& value) const {
    const auto& node = reader.Node();
    if (!node.is_string()) {
        reader.Fail(std::string("Expected date text, found ") + node.type_name());
    }
    auto date = Kestrel::Json::ParseUtcDateTime(node.get_ref<const std::string&>());
    // ParseUtcDateTime gives an empty result for text it cannot read. The assignment below relies
    // on Fail not returning, as it dereferences the result without another check.
    if (!date) {
        reader.Fail("Text \"" + node.get_ref<const std::string&>() + "\" is not a date");
    }
    value = *date;
}

// Call this before reading or writing a save. Each converter is registered for the exact type in
// the angle brackets, here a shared_ptr to the base class, so a field has to be declared with that
// type to be handled by it.
void AttachSaveStateConverters() {
    using namespace Kestrel::Json;
    AttachConverter<std::shared_ptr<World::ConditionState>>(std::make_shared<ConditionStateConverter>());
    AttachConverter<std::shared_ptr<World::WorldObjectState>>(std::make_shared<WorldObjectStateConverter>());
    AttachConverter<std::shared_ptr<Stages::StageState>>(std::make_shared<StageStateConverter>());
    AttachConverter<std::shared_ptr<Analytics::Config>>(std::make_shared<GameConfigsConverter>());
    AttachConverter<std::shared_ptr<QuestProgress>>(std::make_shared<QuestProgressConverter>());
    AttachConverter<UtcDateTime>(std::make_shared<UtcDateTimeConverter>());
}

// Mirrors the six registrations above. A type added there needs a line here as well, or its
// converter stays registered after this call.
void DetachSaveStateConverters() {
    using namespace Kestrel::Json;
    DetachConverter<std::shared_ptr<World::ConditionState>>();
    DetachConverter<std::shared_ptr<World::WorldObjectState>>();
    DetachConverter<std::shared_ptr<Stages::StageState>>();
    DetachConverter<std::shared_ptr<Analytics::Config>>();
    DetachConverter<std::shared_ptr<QuestProgress>>();
    DetachConverter<UtcDateTime>();
}

}  // namespace Cobbleton::App
