/*
 * Reads an inhabitant's model from JSON and registers its type as a data asset. ReadJson has the
 * base class read its part first, then takes the two messages through ReadMessage and the
 * remaining values straight from the reader.
 */
#include "units/inhabitants/InhabitantDataModel.h"

#include <optional>

#include "core/assets/DataAssetRegistry.h"
#include "platform/engine/scenes/RecordJson.h"
#include "platform/json/Reader.h"
#include "units/inhabitants/AddInhabitantHomeAction.h"

namespace Cobbleton::Units {

namespace {

void ReadMessage(const Kestrel::Json::Reader& reader, std::string_view name, InhabitantMessageData& message) {
    struct Record {
        InhabitantMessageData value;
        void ReadJson(const Kestrel::Json::Reader& r) {
            Kestrel::Engine::ReadLocalized(r, "text", value.text);
            r("duration", value.duration);
            r("cooldown", value.cooldown);
        }
    };
    // If this stays unset, the message keeps the value it had. Otherwise the whole message is
    // replaced by a record that began with default values, so a key left out of it does not keep
    // the earlier value.
    std::optional<Record> record;
    reader(name, record);
    if (record) {
        message = std::move(record->value);
    }
}

}  // namespace

void InhabitantDataModel::ReadJson(const Kestrel::Json::Reader& reader) {
    WorldObjectDataModel::ReadJson(reader);
    ReadMessage(reader, "conditionNotCompleteMessage", conditionNotCompleteMessage);
    ReadMessage(reader, "conditionCompleteMessage", conditionCompleteMessage);
    reader("completeMessageDelay", completeMessageDelay);
    reader("performDuration", performDuration);
    reader("conditions", conditions);
    reader("actions", actions);
}

void RegisterInhabitantDataAssets(Kestrel::DataAssetRegistry& registry) {
    // The model's actions name the add-to-home action by its data class.
    RegisterAddInhabitantHomeAction();
    registry.Register<InhabitantDataModel>();
}

}  // namespace Cobbleton::Units
