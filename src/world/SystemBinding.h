#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>

#include "platform/base/TypeName.h"
#include "platform/di/Container.h"
#include "platform/ecs/Systems.h"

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

// A group's container with the record of its phase lists: binding a class a second time fails at
// once, naming the class and both places, and `ExpectCounts` fails a list that is longer or
// shorter than the group's, so a system lost or doubled in a merge never runs silently.
class SystemList {
public:
    explicit SystemList(Kestrel::Di::Container& container) : container(container) {}

    // Records TSystem as the next entry of TPhase's list; the binding itself is the caller's.
    template <class TPhase, class TSystem>
    void Record() {
        Record(PhaseName<TPhase>(), typeid(TSystem));
    }

    // Fails naming the first phase whose list does not hold the expected number of systems.
    void ExpectCounts(int initializers, int updates, int fixedUpdates, int lateUpdates, int cleanups) const;

    Kestrel::Di::Container& container;

private:
    template <class TPhase>
    static constexpr std::string_view PhaseName() {
        if constexpr (std::is_same_v<TPhase, Kestrel::Ecs::IInitializer>) {
            return "initializer";
        } else if constexpr (std::is_same_v<TPhase, Kestrel::Ecs::IFixedSystem>) {
            return "fixed update";
        } else if constexpr (std::is_same_v<TPhase, Kestrel::Ecs::ILateSystem>) {
            return "late update";
        } else if constexpr (std::is_same_v<TPhase, Kestrel::Ecs::ICleanupSystem>) {
            return "cleanup";
        } else {
            static_assert(std::is_same_v<TPhase, Kestrel::Ecs::ISystem>, "not a system phase");
            return "update";
        }
    }
    void Record(std::string_view phase, std::type_index system);

    std::unordered_map<std::type_index, std::string> places_;
    std::unordered_map<std::string_view, int> counts_;
};

template <class TPhase, class TSystem>
void Bind(SystemList& s) {
    s.Record<TPhase, TSystem>();
    Bind<TPhase, TSystem>(s.container);
}

template <class TPhase, class TSystem, class... TDependencies>
void BindWith(SystemList& s) {
    s.Record<TPhase, TSystem>();
    BindWith<TPhase, TSystem, TDependencies...>(s.container);
}

}  // namespace Cobbleton::Ecs::SystemBinding
