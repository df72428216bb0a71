#pragma once

#include <memory>

#include "platform/di/Container.h"

// The two ways a stage's system installer puts one system into its group's phase lists; the place
// of the binding in the installer is the system's place in that phase's run order.
namespace Cobbleton::Ecs::SystemBinding {

// One system of the group, in the phase list of TPhase.
template <class TPhase, class TSystem>
void Bind(Kestrel::Di::Container& s) {
    s.Bind<TPhase>().template To<TSystem>().AsCached();
}

// The same for a system class whose constructor's dependencies are not declared: built from them here.
template <class TPhase, class TSystem, class... TDependencies>
void BindWith(Kestrel::Di::Container& s) {
    s.Bind<TPhase>()
        .FromMethod([](Kestrel::Di::InjectContext& context) {
            return std::static_pointer_cast<TPhase>(std::make_shared<TSystem>(context.Resolve<TDependencies>()...));
        })
        .AsCached();
}

}  // namespace Cobbleton::Ecs::SystemBinding
