/*
 * Saves and loads an item transfer that is still in flight, using the same six keys in both
 * directions.
 */
#include "items/records/ItemTransactionState.h"

#include "platform/json/Reader.h"
#include "platform/json/Writer.h"

namespace Cobbleton::Items {

void ItemTransactionState::WriteJson(Kestrel::Json::Writer& writer) const {
    writer("transactionId", transactionId);
    writer("receiverId", receiverId);
    writer("itemId", itemId);
    writer("count", count);
    // The origin is optional, so a transfer may have none.
    writer("originId", originId);
    // Stored as the enum's number, so the existing values of ItemSourceType must not be
    // renumbered.
    writer("type", type);
}

void ItemTransactionState::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("transactionId", transactionId);
    reader("receiverId", receiverId);
    reader("itemId", itemId);
    reader("count", count);
    reader("originId", originId);
    reader("type", type);
}

}  // namespace Cobbleton::Items
