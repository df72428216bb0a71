#include "items/storage/ItemStorageAspect.h"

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

const InputTransaction& ItemStorageAspect::GetTransaction(std::string_view transactionId,
                                                          std::string_view itemId) const {
    auto& transactions = Transactions();
    if (const auto ofItem = transactions.find(itemId); ofItem != transactions.end()) {
        if (const auto found = ofItem->second->find(std::string(transactionId)); found != ofItem->second->end()) {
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
    const auto found = ofItem->second->find(std::string(transactionId));
    if (found == ofItem->second->end()) {
        return;
    }
    const InputTransaction transaction = found->second;
    ofItem->second->erase(found);
    Storage().AddItem(transaction.item);
    ChangedFrame().input->push_back(transaction);
}

}  // namespace Cobbleton::Items
