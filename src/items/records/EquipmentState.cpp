/*
 * Writes and reads the saved records of owned equipment and tools as keyed JSON values. Each key
 * has to be spelled alike in a record's write and read methods, or its value is not found again on
 * loading.
 */
#include "items/records/EquipmentState.h"

#include "platform/json/Reader.h"
#include "platform/json/Writer.h"

namespace Cobbleton::Items {

void EquipmentVisualState::WriteJson(Kestrel::Json::Writer& writer) const {
    writer("isNew", isNew);
    writer("isNewInWorkshop", isNewInWorkshop);
}

void EquipmentVisualState::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("isNew", isNew);
    reader("isNewInWorkshop", isNewInWorkshop);
}

void EquipmentState::WriteJson(Kestrel::Json::Writer& writer) const {
    writer("id", id);
    writer("model", model);
    writer("level", level);
    writer("worn", worn);
    // The new marks are a record of their own, stored under one key with their own pair of
    // methods.
    writer("visual", visual);
}

void EquipmentState::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("id", id);
    reader("model", model);
    reader("level", level);
    reader("worn", worn);
    reader("visual", visual);
}

// Uses the same keys as equipment, without the new marks.
void ToolState::WriteJson(Kestrel::Json::Writer& writer) const {
    writer("id", id);
    writer("model", model);
    writer("level", level);
    writer("worn", worn);
}

void ToolState::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("id", id);
    reader("model", model);
    reader("level", level);
    reader("worn", worn);
}

}  // namespace Cobbleton::Items
