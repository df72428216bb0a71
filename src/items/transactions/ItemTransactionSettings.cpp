/*
 * Reads three transfer timing values from JSON straight into the fields that also hold their
 * defaults.
 */
#include "items/transactions/ItemTransactionSettings.h"

#include "platform/json/Reader.h"

namespace Cobbleton::Items {

void ItemTransactionSettings::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("flyTime", flyTime);
    reader("steps", steps);
    reader("delay", delay);
}

}  // namespace Cobbleton::Items
