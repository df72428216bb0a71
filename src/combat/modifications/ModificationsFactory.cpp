/*
 * Builds runtime modifications by handing the one asset loader received at construction to each
 * data object, which does the actual building. The debugger is a single shared instance, created
 * on the first call of Active.
 */
#include "combat/modifications/ModificationsFactory.h"

#include <utility>

#include "platform/async/WhenAll.h"

namespace Cobbleton::Combat {

ModificationsFactory::ModificationsFactory(std::shared_ptr<Kestrel::IAssetLoader> assetLoader)
    : assetLoader_(std::move(assetLoader)) {}

Kestrel::Task<std::shared_ptr<IModification>> ModificationsFactory::CreateAsync(
    const IModificationData& data, Kestrel::CancellationToken cancellation) const {
    return data.CreateAsync(assetLoader_, std::move(cancellation));
}

// The list comes by value, so the coroutine owns it and keeps the data objects alive while it
// waits, even if the caller lets go of its own.
Kestrel::Task<ModificationArray> ModificationsFactory::LoadAsync(
    std::vector<std::shared_ptr<IModificationData>> data, Kestrel::CancellationToken cancellation) const {
    std::vector<Kestrel::Task<std::shared_ptr<IModification>>> creations;
    creations.reserve(data.size());
    for (const auto& element : data) {
        creations.push_back(element->CreateAsync(assetLoader_, cancellation));
    }
    auto all = Kestrel::WhenAll(std::move(creations));
    ModificationArray modifications = co_await all;
    co_return modifications;
}

ModificationDebugger& ModificationDebugger::Active() {
    static ModificationDebugger instance;
    return instance;
}

void ModificationDebugger::Draw(const Kestrel::Engine::Transform*, float, const IModificationData&) const {}

}  // namespace Cobbleton::Combat
