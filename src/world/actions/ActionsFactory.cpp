/*
 * Hands the shared instantiator and asset loader to the data record, whose virtual CreateAsync
 * builds the action; the list overload sends its items through the single one and joins their
 * tasks.
 */
#include "world/actions/ActionsFactory.h"

#include "platform/async/WhenAll.h"

namespace Cobbleton::Ecs::Actions {

ActionsFactory::ActionsFactory(std::shared_ptr<Kestrel::Di::Instantiator> objectInstantiator,
                               std::shared_ptr<Kestrel::IAssetLoader> loader)
    : instantiator(std::move(objectInstantiator)), assetLoader(std::move(loader)) {}

Kestrel::Task<std::shared_ptr<IAction>> ActionsFactory::CreateAsync(std::shared_ptr<IActionData> data,
                                                                    Kestrel::CancellationToken token) const {
    // The record picks the kind of action through virtual dispatch, so data must not be null.
    return data->CreateAsync(instantiator, assetLoader, std::move(token));
}

Kestrel::Task<std::vector<std::shared_ptr<IAction>>> ActionsFactory::CreateAsync(
    std::vector<std::shared_ptr<IActionData>> actions, Kestrel::CancellationToken token) const {
    std::vector<Kestrel::Task<std::shared_ptr<IAction>>> tasks;
    tasks.reserve(actions.size());
    for (const auto& data : actions) {
        // The token is copied here, not moved, because the later items need it too.
        tasks.push_back(CreateAsync(data, token));
    }
    return Kestrel::WhenAll(std::move(tasks));
}

}  // namespace Cobbleton::Ecs::Actions
