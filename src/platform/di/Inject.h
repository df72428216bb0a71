#pragma once

#include "platform/di/BindingId.h"

namespace Kestrel::Di {

// A class tells the container what its constructor takes:
//     using Dependencies = Di::Inject<std::shared_ptr<IAppReloader>, std::shared_ptr<IClientLogger>>;
// The container checks at compile time that the class can be built from exactly these, resolves
// them left to right and passes them in that order. Each entry is the parameter type itself or a
// marker below:
//   std::shared_ptr<T>                  the single binding of T (missing: an error)
//   std::vector<std::shared_ptr<T>>     every binding of T, outer containers first, binding order
//   T (any other value type)            a copy of the bound value (a float, a token, a settings record)
//   Di::Optional<T>                     std::shared_ptr<T>, empty when nothing is bound
//   Di::Lazy<T>                         resolved on first Get() (Container.h)
//   Di::Id<Enum::Value, P>              P resolved with an enum id
//   Di::Named<"Name", P>                P resolved with a string id
//   Di::InjectionConstructor           the marker of the constructor to use (below)
// Extra arguments (WithArguments, factories, Instantiate) fill the parameters whose type they
// match exactly, before the container is asked. A class without Dependencies is default-constructed.
// Components are injected through `Construct(...)`, whose parameters are read from its signature
// (or from `using ConstructDependencies = Di::Inject<...>` when ids are needed), or through the
// method their InjectionMethod names.
template <class... Params>
struct Inject {};

// Names the constructor to inject in a class that has several which the declared types would
// reach: that constructor takes the marker first, and Dependencies lists it first.
//     using Dependencies = Di::Inject<Di::InjectionConstructor, std::shared_ptr<INavGraph>>;
//     PositionRandomizer(Di::InjectionConstructor, std::shared_ptr<INavGraph> graph);
//     PositionRandomizer();
// Code that builds such an object by hand passes Di::InjectionConstructor{}.
struct InjectionConstructor {
    explicit constexpr InjectionConstructor() = default;
};

// A method the container calls right after the constructor, on every object it builds (and on a
// component, in place of Construct), with its dependencies resolved like a constructor's:
//     using InjectionMethod = Di::Method<&SpawnSystem::Construct>;   // parameters from the signature
//     using InjectionMethod =
//         Di::Method<&SpawnSystem::Construct, Di::Inject<Di::Id<TokenIds::Session, CancellationToken>>>;
// Extra arguments left over by the constructor fill its parameters of their types. The method
// must not be overloaded; one of a base class serves the classes derived from it.
template <auto MethodPointer, class Dependencies = void>
struct Method {};

// A list of interfaces a class is bound under (`using Interfaces = Di::Types<I1, I2>`), read by
// BindInterfacesTo<T>() when the binding does not list them.
template <class... Ts>
struct Types {};

template <class T>
struct Optional {};

template <auto IdValue, class Param>
struct Id {};

template <FixedString Name, class Param>
struct Named {};

}  // namespace Kestrel::Di
