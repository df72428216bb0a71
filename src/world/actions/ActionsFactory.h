#pragma once

#include <memory>
#include <vector>

#include "core/assets/IAssetLoader.h"
#include "platform/async/CancellationToken.h"
#include "platform/async/Task.h"
#include "platform/di/Inject.h"
#include "platform/di/Instantiator.h"
#include "world/actions/IAction.h"

namespace Cobbleton::Ecs::Actions {

// Turns action data into actions; each data class builds its own, so it keeps no list of kinds.
class ActionsFactory {
public:
    using Dependencies = Kestrel::Di::Inject<std::shared_ptr<Kestrel::Di::Instantiator>,
                                             std::shared_ptr<Kestrel::IAssetLoader>>;

    ActionsFactory(std::shared_ptr<Kestrel::Di::Instantiator> instantiator,
                   std::shared_ptr<Kestrel::IAssetLoader> assetLoader);

    Kestrel::Task<std::shared_ptr<IAction>> CreateAsync(std::shared_ptr<IActionData> data,
                                                        Kestrel::CancellationToken token) const;
    // Starts every item at once and gives the actions in input order; the first failure fails the
    // whole list.
    Kestrel::Task<std::vector<std::shared_ptr<IAction>>> CreateAsync(
        std::vector<std::shared_ptr<IActionData>> actions, Kestrel::CancellationToken token) const;

private:
    std::shared_ptr<Kestrel::Di::Instantiator> instantiator;
    std::shared_ptr<Kestrel::IAssetLoader> assetLoader;
};

}  // namespace Cobbleton::Ecs::Actions
