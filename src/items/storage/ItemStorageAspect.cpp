/*
 * Changes an entity's item storage and records each change in its ItemStorageChangedFrame. Items
 * arrive at once through AddItem, or in two steps: RegisterIncomingTransaction queues a transfer
 * and CloseTransaction later moves it into the storage. Until then the transfer is only pending,
 * and no input is recorded for it. OnGetAspectFactory has to fill the stash pointers before the
 * other methods are used.
 */
#include "items/storage/ItemStorageAspect.h"

#include <algorithm>
#include <string>
#include <utility>

#include "platform/base/Exceptions.h"
#include "platform/ecs/World.h"

namespace Cobbleton::Items {

void ItemStorageAspect::OnGetAspectFactory(Kestrel::Ecs::World& world) {
    storageStash = &world.GetStash<ItemStorage>();
    changedStash = &world.GetStash<ItemStorageChangedFrame>();
}

// Reuses the component when the entity already has one, so several changes gather in the same
// lists instead of the last one replacing the others.
ItemStorageChangedFrame& ItemStorageAspect::ChangedFrame() const {
    if (ItemStorageChangedFrame* frame = changedStash->TryGet(entity)) {
        return *frame;
    }
    return changedStash->Set(entity, ItemStorageChangedFrame{});
}

void ItemStorageAspect::AddItem(const CountedEntityItem& item, ItemSourceType type,
                                const std::optional<std::string>& originId) const {
    Storage().AddItem(item);
    ChangedFrame().input->push_back(InputTransaction{item, type, originId});
}

bool ItemStorageAspect::RemoveItem(const CountedEntityItem& item, SpendResourceType type,
                                   const std::optional<std::string>& originId) const {
    // A refused removal ends here, so a failed spend neither marks the storage as changed nor
    // appears in the output.
    if (!Storage().RemoveItem(item)) {
        return false;
    }
    ChangedFrame().output->push_back(OutputTransaction{item, type, originId});
    return true;
}

TransactionId ItemStorageAspect::RegisterIncomingTransaction(const CountedEntityItem& item, ItemSourceType type,
                                                             const std::optional<std::string>& originId) const {
    // The caller needs this id, together with the item's id, to find or close the transfer later.
    const TransactionId transactionId = TransactionId::New();
    Transactions().push_back(PendingTransaction{transactionId, InputTransaction{item, type, originId}});
    return transactionId;
}

namespace {

// Both ids have to match; the right transaction with another item gives the end iterator.
ItemStorage::Transactions::iterator FindPending(ItemStorage::Transactions& transactions,
                                                const TransactionId& transactionId, std::string_view itemId) {
    return std::find_if(transactions.begin(), transactions.end(), [&](const PendingTransaction& pending) {
        return pending.id == transactionId && pending.transaction.item.Id() == itemId;
    });
}

}  // namespace

// Throws when nothing matches, unlike CloseTransaction. The reference points into the pending
// list, so it must not be used once the transfer is closed.
const InputTransaction& ItemStorageAspect::GetTransaction(const TransactionId& transactionId,
                                                          std::string_view itemId) const {
    auto& transactions = Transactions();
    if (const auto found = FindPending(transactions, transactionId, itemId); found != transactions.end()) {
        return found->transaction;
    }
    throw Kestrel::ArgumentOutOfRangeException("Не найдена транзакция с id " + transactionId.ToString() +
                                               " и/или ресурсом " + std::string(itemId));
}

void ItemStorageAspect::CloseTransaction(std::string_view itemId, const TransactionId& transactionId) const {
    auto& transactions = Transactions();
    const auto found = FindPending(transactions, transactionId, itemId);
    // An unknown or already closed transfer is ignored, so closing the same one twice adds its
    // items once.
    if (found == transactions.end()) {
        return;
    }
    // Taken out before the erase destroys the entry. A pending transfer of 5 leaves the list, adds
    // 5 to the storage and is recorded as one input of 5.
    InputTransaction transaction = std::move(found->transaction);
    transactions.erase(found);
    Storage().AddItem(transaction.item);
    // Moved only here, since AddItem above still reads the item.
    ChangedFrame().input->push_back(std::move(transaction));
}

}  // namespace Cobbleton::Items
