#include "items/storage/ItemStorageAspect.h"

#include <string>
#include <utility>

#include "platform/base/Exceptions.h"
#include "platform/bytes/Guid.h"
#include "platform/ecs/World.h"

namespace Cobbleton::Items {

void ItemStorageAspect::OnGetAspectFactory(Kestrel::Ecs::World& world) {
    storageStash = &world.GetStash<ItemStorage>();
    changedStash = &world.GetStash<ItemStorageChangedFrame>();
}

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
    if (!Storage().RemoveItem(item)) {
        return false;
    }
    ChangedFrame().output->push_back(OutputTransaction{item, type, originId});
    return true;
}

std::string ItemStorageAspect::RegisterIncomingTransaction(const CountedEntityItem& item, ItemSourceType type,
                                                           const std::optional<std::string>& originId) const {
    std::string transactionId = Kestrel::Guid::NewGuid().ToStringD();
    auto& transactions = Transactions();
    const std::string& itemId = item.Id();
    auto found = transactions.find(itemId);
    if (found == transactions.end()) {
        found = transactions.emplace(itemId, Pooled<ItemStorage::TransactionsOfItem>()).first;
    }
    (*found->second)[transactionId] = InputTransaction{item, type, originId};
    return transactionId;
}

namespace {

// The pending transfers are keyed by their id text; a lookup from a view reuses one key buffer, so
// that closing a transfer allocates nothing once the buffer has grown to an id's length.
const std::string& LookupKey(std::string_view id) {
    static thread_local std::string key;
    key.assign(id);
    return key;
}

}  // namespace

const InputTransaction& ItemStorageAspect::GetTransaction(std::string_view transactionId,
                                                          std::string_view itemId) const {
    auto& transactions = Transactions();
    if (const auto ofItem = transactions.find(itemId); ofItem != transactions.end()) {
        if (const auto found = ofItem->second->find(LookupKey(transactionId)); found != ofItem->second->end()) {
            return found->second;
        }
    }
    throw Kestrel::ArgumentOutOfRangeException("Не найдена транзакция с id " + std::string(transactionId) +
                                               " и/или ресурсом " + std::string(itemId));
}

void ItemStorageAspect::CloseTransaction(std::string_view itemId, std::string_view transactionId) const {
    auto& transactions = Transactions();
    const auto ofItem = transactions.find(itemId);
    if (ofItem == transactions.end()) {
        return;
    }
    const auto found = ofItem->second->find(LookupKey(transactionId));
    if (found == ofItem->second->end()) {
        return;
    }
    InputTransaction transaction = std::move(found->second);
    ofItem->second->erase(found);
    Storage().AddItem(transaction.item);
    ChangedFrame().input->push_back(std::move(transaction));
}

}  // namespace Cobbleton::Items
