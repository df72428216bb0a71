#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/di/Arguments.h"
#include "platform/di/BindingId.h"
#include "platform/di/IObjectModel.h"
#include "platform/di/TypeId.h"

namespace Kestrel::Di {

class Container;
class InjectContext;

namespace Detail {

enum class Scope : std::uint8_t { Unset, Transient, Cached, Single };

enum class Source : std::uint8_t {
    None,
    New,
    Instance,
    Method,
    Resolve,
    SubContainer,
    Hierarchy,
    NewComponent,
    Prefab,
};

// Turns a pointer to the binding's yielded type into a pointer to one of its contracts.
using Caster = std::shared_ptr<void> (*)(const std::shared_ptr<void>&);

template <class From, class To>
std::shared_ptr<void> Cast(const std::shared_ptr<void>& value) {
    std::shared_ptr<To> typed = std::static_pointer_cast<From>(value);
    return typed;
}

struct Contract {
    TypeId type;
    Caster cast;
};

// One instance shared by the contracts of a statement (and, for singles made by their
// constructor, by every statement of the same class and id in one container).
struct SharedInstance {
    std::shared_ptr<void> value;
};

// A sub-container built on first use by a method or an installer.
struct SubContainerSource {
    std::function<void(Container&)> install;
    std::shared_ptr<Container> container;
    bool withKernel = false;
};

// One statement of an installer, as the container keeps it. Created when the statement starts
// (so binding order is statement order) and filled in by the statement's calls; the container
// takes it into its index once the statement has ended.
struct BindingData {
    Container* owner = nullptr;
    std::vector<Contract> contracts;
    TypeId concrete = nullptr;  // the type `create` yields
    BindingId id;
    Source source = Source::None;
    Scope scope = Scope::Unset;
    std::shared_ptr<void> (*create)(InjectContext&) = nullptr;
    std::shared_ptr<void> state;  // what `create` works from: an instance, a method, a container
    std::shared_ptr<SharedInstance> cache;
    Arguments arguments;
    std::vector<TypeId> injectInto;  // when not empty: visible to these consumers only
    std::function<void(const std::shared_ptr<void>&)> onInstantiated;
    std::string gameObjectName;
    ObjectPtr parent;
    std::shared_ptr<SubContainerSource> subContainer;
    // A decorator's instances around the shared instances of the bindings it decorated.
    std::vector<std::pair<const BindingData*, std::shared_ptr<void>>> decorations;
    Container* publisher = nullptr;  // the installing container, when it is below `owner`
    int openStatements = 0;
    bool isDecorator = false;
    bool nonLazy = false;
    bool ifNotBound = false;
    bool active = false;
    bool nonLazyDone = false;
    bool withdrawn = false;
    bool isFactoryOrPool = false;

    std::string Describe() const;  // "Bind<Kestrel::IFoo>().To<Kestrel::Foo>()" for messages
};

}  // namespace Detail
}  // namespace Kestrel::Di
