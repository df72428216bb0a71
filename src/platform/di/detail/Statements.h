#pragma once

// Included by Container.h: the binding statements. Each call returns the statement to continue with;
// the statement ends (and the container may take it in) when the last of them goes away, at the
// end of the installer's line. The templates stay thin: what does not depend on the bound types
// lives in StatementBase (Statements.cpp), so that a file of installers compiles fast.

#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/base/Exceptions.h"
#include "platform/di/Factory.h"
#include "platform/di/Kernel.h"
#include "platform/di/MemoryPool.h"

namespace Kestrel::Di {

template <class Concrete>
class SourcedStatement;
template <class Concrete>
class SubContainerStatement;

namespace Detail {

using CreateFunction = std::shared_ptr<void> (*)(InjectContext&);

class StatementBase {
public:
    StatementBase(StatementBase&& other) noexcept
        : container_(other.container_), data_(std::exchange(other.data_, nullptr)) {}
    StatementBase& operator=(StatementBase&&) = delete;
    ~StatementBase() {
        if (data_ != nullptr) {
            container_->CloseStatement(*data_);
        }
    }

protected:
    StatementBase(Container* container, BindingData* data) : container_(container), data_(data) {}

    BindingData& Data() const {
        if (data_ == nullptr) {
            ThrowContinued();
        }
        return *data_;
    }
    BindingData* Take() {
        Data();
        return std::exchange(data_, nullptr);
    }

    void SetSource(Source source, CreateFunction create, std::shared_ptr<void> state);
    void SetScope(Scope scope) { Data().scope = scope; }
    void SetId(BindingId id) { Data().id = std::move(id); }
    void SetArguments(Arguments arguments);
    void SetInjectInto(std::vector<TypeId> consumers) { Data().injectInto = std::move(consumers); }
    void SetNonLazy() { Data().nonLazy = true; }
    void SetIfNotBound() { Data().ifNotBound = true; }
    void SetGameObjectName(std::string name);
    void SetParent(ObjectPtr parent);
    void SetSubContainer(std::function<void(Container&)> install, CreateFunction create);
    void AddKernelOfSubContainer();
    [[noreturn]] static void ThrowContinued();

    Container* container_;
    BindingData* data_;
};

void AddContract(BindingData& data, TypeId type, Caster cast);

template <class Concrete, class... Contracts>
void SetContracts(BindingData& data) {
    static_assert((std::is_convertible_v<Concrete*, Contracts*> && ...),
                  "Di: the bound class does not implement every contract of the binding");
    data.concrete = TypeOf<Concrete>();
    data.contracts.clear();
    (AddContract(data, TypeOf<Contracts>(), &Cast<Concrete, Contracts>), ...);
}

template <class Concrete>
std::shared_ptr<void> CreateNew(InjectContext& context) {
    const BindingData& binding = context.Binding();
    if (binding.arguments.Empty()) {
        ResolveScope scope{context.Container(), TypeOf<Concrete>(), nullptr};
        return New<Concrete>(scope);
    }
    Arguments args = binding.arguments;
    ResolveScope scope{context.Container(), TypeOf<Concrete>(), &args};
    auto value = New<Concrete>(scope);
    args.CheckAllUsed(TypeOf<Concrete>());
    return value;
}

std::shared_ptr<void> CreateFromState(InjectContext& context);
std::shared_ptr<void> ResolveFromContainer(InjectContext& context, TypeId type);
std::shared_ptr<void> ResolveFromGivenSubContainer(InjectContext& context, TypeId type);
std::shared_ptr<void> ResolveFromSubContainer(InjectContext& context, TypeId type);
[[noreturn]] void ThrowNoComponent(TypeId type);
[[noreturn]] void ThrowNullArgument(const char* what);

template <class Concrete>
std::shared_ptr<void> CreateByResolve(InjectContext& context) {
    return ResolveFromContainer(context, TypeOf<Concrete>());
}
template <class Concrete>
std::shared_ptr<void> CreateFromGivenSubContainer(InjectContext& context) {
    return ResolveFromGivenSubContainer(context, TypeOf<Concrete>());
}
template <class Concrete>
std::shared_ptr<void> CreateFromSubContainer(InjectContext& context) {
    return ResolveFromSubContainer(context, TypeOf<Concrete>());
}

template <class Concrete, class F>
std::shared_ptr<void> CreateByMethod(InjectContext& context) {
    F& method = *static_cast<F*>(context.Binding().state.get());
    return CallMethod<Concrete>(method, context);
}

template <class Concrete>
std::shared_ptr<Concrete> FindInHierarchy(Container& container) {
    std::vector<ObjectPtr> components;
    container.ObjectModel().GetComponentsInHierarchy(container.HierarchyRoot(), components);
    for (const auto& component : components) {
        if (auto found = std::dynamic_pointer_cast<Concrete>(component)) {
            return found;
        }
    }
    ThrowNoComponent(TypeOf<Concrete>());
}

template <class Concrete>
std::shared_ptr<void> CreateFromHierarchy(InjectContext& context) {
    return FindInHierarchy<Concrete>(context.Container());
}

template <class Concrete>
std::shared_ptr<Concrete> NewComponentOnNewGameObject(Container& container, const std::string& name,
                                                      const ObjectPtr& parent, Arguments* args) {
    static_assert(std::is_base_of_v<IObject, Concrete>,
                  "Di: a new component must be a component of the object model");
    static_assert(std::is_default_constructible_v<Concrete>,
                  "Di: components are default-constructed and receive their dependencies through Construct");
    IObjectModel& model = container.ObjectModel();
    ObjectPtr gameObject = model.CreateGameObject(name.empty() ? ShortTypeName(TypeOf<Concrete>()) : name,
                                                  parent ? parent : container.DefaultParent());
    auto component = std::make_shared<Concrete>();
    try {
        model.AddComponent(gameObject, component);
        if constexpr (HasComponentInjection<Concrete>) {
            CallConstruct<Concrete>(container, *component, args);
        }
        if (args != nullptr) {
            args->CheckAllUsed(TypeOf<Concrete>());
        }
    } catch (...) {
        model.Destroy(gameObject);
        throw;
    }
    model.Release(gameObject);
    return component;
}

template <class Concrete>
std::shared_ptr<void> CreateNewComponent(InjectContext& context) {
    const BindingData& binding = context.Binding();
    Arguments args = binding.arguments;
    return NewComponentOnNewGameObject<Concrete>(context.Container(), binding.gameObjectName, binding.parent,
                                                 &args);
}

template <class Concrete>
std::shared_ptr<void> CreateFromPrefab(InjectContext& context) {
    const BindingData& binding = context.Binding();
    Arguments args = binding.arguments;
    auto prefab = std::static_pointer_cast<IObject>(binding.state);
    return context.Container().template InstantiatePrefabForComponentWith<Concrete>(prefab, binding.parent,
                                                                                    args);
}

template <class F>
std::function<void(Container&)> InstallMethod(F method) {
    static_assert(std::is_invocable_v<F&, Container&>, "Di: a sub-container method takes (Di::Container&)");
    return [method = std::move(method)](Container& sub) mutable { method(sub); };
}

template <class TInstaller, class... Args>
std::function<void(Container&)> InstallInstaller(Args&&... args) {
    return [args = std::make_tuple(ArgumentType<Args>(std::forward<Args>(args))...)](Container& sub) {
        std::apply([&sub](const auto&... values) { sub.template Install<TInstaller>(values...); }, args);
    };
}

struct SubContainerResolve {
    std::shared_ptr<Container> container;
    BindingId id;
};

}  // namespace Detail

// Bind<...>(): the class, the id and the source are still open.
template <class Concrete, class... Contracts>
class BindStatement : public Detail::StatementBase {
public:
    BindStatement(Container* container, Detail::BindingData* data) : StatementBase(container, data) {
        if (data->contracts.empty()) {
            (Detail::AddContract(*data, TypeOf<Contracts>(), nullptr), ...);  // named in messages
        }
    }

    BindStatement WithId(BindingId id) {
        SetId(std::move(id));
        return std::move(*this);
    }
    template <class T>
    BindStatement<T, Contracts...> To() {
        return BindStatement<T, Contracts...>(container_, Take());
    }

    SourcedStatement<Concrete> FromNew() { return Source(Detail::Source::New, &Detail::CreateNew<Concrete>); }

    // An object (a shared pointer binds the object it points to) or a value (copied).
    template <class U>
    SourcedStatement<Concrete> FromInstance(U&& instance) {
        return Source(Detail::Source::Instance, &Detail::CreateFromState,
                      Detail::ToYield<Concrete>(std::forward<U>(instance)));
    }

    // method(Di::InjectContext&) or method(), returning a shared pointer or a value. Transient by
    // default: run again for every request.
    template <class F>
    SourcedStatement<Concrete> FromMethod(F method) {
        return Source(Detail::Source::Method, &Detail::CreateByMethod<Concrete, F>,
                      std::make_shared<F>(std::move(method)));
    }

    // What this container resolves for Concrete (with `id`): one object under several contracts.
    SourcedStatement<Concrete> FromResolve(BindingId id = {}) {
        return Source(Detail::Source::Resolve, &Detail::CreateByResolve<Concrete>,
                      std::make_shared<BindingId>(std::move(id)));
    }

    // What `sub` resolves for Concrete (with `subId`).
    SourcedStatement<Concrete> FromSubContainerResolve(std::shared_ptr<Container> sub, BindingId subId = {}) {
        if (!sub) {
            Detail::ThrowNullArgument("FromSubContainerResolve got no container");
        }
        return Source(Detail::Source::SubContainer, &Detail::CreateFromGivenSubContainer<Concrete>,
                      std::make_shared<Detail::SubContainerResolve>(
                          Detail::SubContainerResolve{std::move(sub), std::move(subId)}));
    }
    // A sub-container built on first use: go on with ByMethod or ByInstaller.
    SubContainerStatement<Concrete> FromSubContainerResolve() {
        Detail::SetContracts<Concrete, Contracts...>(Data());
        return SubContainerStatement<Concrete>(container_, Take());
    }

    // The first component of type Concrete under the container's hierarchy root, inactive
    // objects included.
    SourcedStatement<Concrete> FromComponentInHierarchy() {
        return Source(Detail::Source::Hierarchy, &Detail::CreateFromHierarchy<Concrete>);
    }

    // A new game object (named after the class unless WithGameObjectName says otherwise, under
    // UnderTransform's parent or the default parent) holding a new Concrete, given its Construct.
    SourcedStatement<Concrete> FromNewComponentOnNewGameObject() {
        return Source(Detail::Source::NewComponent, &Detail::CreateNewComponent<Concrete>);
    }

    // The Concrete of a new copy of `prefab` (every component of it given its Construct).
    SourcedStatement<Concrete> FromComponentInNewPrefab(ObjectPtr prefab) {
        return Source(Detail::Source::Prefab, &Detail::CreateFromPrefab<Concrete>, std::move(prefab));
    }

    SourcedStatement<Concrete> AsSingle() { return FromNew().AsSingle(); }
    SourcedStatement<Concrete> AsCached() { return FromNew().AsCached(); }
    SourcedStatement<Concrete> AsTransient() { return FromNew().AsTransient(); }

private:
    SourcedStatement<Concrete> Source(Detail::Source source, Detail::CreateFunction create,
                                      std::shared_ptr<void> state = nullptr) {
        Detail::SetContracts<Concrete, Contracts...>(Data());
        SetSource(source, create, std::move(state));
        return SourcedStatement<Concrete>(container_, Take());
    }
};

// The source is set: scope and options follow, in any order.
template <class Concrete>
class SourcedStatement : public Detail::StatementBase {
public:
    SourcedStatement(Container* container, Detail::BindingData* data) : StatementBase(container, data) {}

    // One instance. Built by its constructor, it is one instance per class and id in this
    // container, shared by every statement that binds the class so.
    SourcedStatement AsSingle() { return Scoped(Detail::Scope::Single); }
    // One instance for this statement, shared by its contracts.
    SourcedStatement AsCached() { return Scoped(Detail::Scope::Cached); }
    // A new instance for every request.
    SourcedStatement AsTransient() { return Scoped(Detail::Scope::Transient); }

    SourcedStatement WithId(BindingId id) {
        SetId(std::move(id));
        return std::move(*this);
    }

    // Extra constructor (or Construct) arguments, each filling the parameter of its type.
    template <class... Args>
    SourcedStatement WithArguments(Args&&... args) {
        SetArguments(Detail::Arguments::Make(std::forward<Args>(args)...));
        return std::move(*this);
    }

    // Visible only when injecting into one of these classes.
    template <class... Consumers>
    SourcedStatement WhenInjectedInto() {
        SetInjectInto({TypeOf<Consumers>()...});
        return std::move(*this);
    }

    // Built when the container starts, not on first use.
    SourcedStatement NonLazy() {
        SetNonLazy();
        return std::move(*this);
    }

    // Made only for the contracts that nothing visible from this container is bound to yet.
    SourcedStatement IfNotBound() {
        SetIfNotBound();
        return std::move(*this);
    }

    // Runs once for every instance the binding builds, before anyone receives it.
    template <class F>
    SourcedStatement OnInstantiated(F callback) {
        static_assert(std::is_invocable_v<F&, const std::shared_ptr<Concrete>&>,
                      "Di: OnInstantiated takes (const std::shared_ptr<T>&)");
        Data().onInstantiated = [callback = std::move(callback)](const std::shared_ptr<void>& value) mutable {
            callback(std::static_pointer_cast<Concrete>(value));
        };
        return std::move(*this);
    }

    SourcedStatement WithGameObjectName(std::string name) {
        SetGameObjectName(std::move(name));
        return std::move(*this);
    }
    SourcedStatement UnderTransform(ObjectPtr parent) {
        SetParent(std::move(parent));
        return std::move(*this);
    }

    // The sub-container built by ByMethod/ByInstaller gets a kernel of its own, which this
    // container takes in among its lifecycle interfaces at this point of its binding order.
    SourcedStatement WithKernel() {
        AddKernelOfSubContainer();
        return std::move(*this);
    }

private:
    SourcedStatement Scoped(Detail::Scope scope) {
        SetScope(scope);
        return std::move(*this);
    }
};

template <class Concrete>
class SubContainerStatement : public Detail::StatementBase {
public:
    SubContainerStatement(Container* container, Detail::BindingData* data) : StatementBase(container, data) {}

    // method(Di::Container& sub) fills the sub-container.
    template <class F>
    SourcedStatement<Concrete> ByMethod(F method) {
        SetSubContainer(Detail::InstallMethod(std::move(method)), &Detail::CreateFromSubContainer<Concrete>);
        return SourcedStatement<Concrete>(container_, Take());
    }
    template <class TInstaller, class... Args>
    SourcedStatement<Concrete> ByInstaller(Args&&... args) {
        SetSubContainer(Detail::InstallInstaller<TInstaller>(std::forward<Args>(args)...),
                        &Detail::CreateFromSubContainer<Concrete>);
        return SourcedStatement<Concrete>(container_, Take());
    }
};

// Decorate<Contract>(): With<TDecorator>() names the class built around the decorated instance; it
// receives that instance where its Dependencies ask for Contract.
template <class Contract>
class DecorateStatement : public Detail::StatementBase {
public:
    DecorateStatement(Container* container, Detail::BindingData* data) : StatementBase(container, data) {
        Detail::AddContract(*data, TypeOf<Contract>(), nullptr);
    }

    DecorateStatement WithId(BindingId id) {
        SetId(std::move(id));
        return std::move(*this);
    }
    template <class TDecorator>
    void With() {
        Detail::SetContracts<TDecorator, Contract>(Data());
        SetSource(Detail::Source::New, &Detail::CreateNew<TDecorator>, nullptr);
        // Shared as the decorated binding's instance is (Container::Decorate).
        SetScope(Detail::Scope::Transient);
        Detail::BindingData& data = *Take();
        container_->CloseStatement(data);
    }
};

namespace Detail {

template <class TFactory>
struct FactoryOptions {
    // Builds the creator a new factory gets, in the factory binding's container.
    std::function<typename TFactory::Creator(Container&)> makeCreator;
    ObjectPtr parent;
};

template <class TFactory>
std::shared_ptr<void> CreateFactory(InjectContext& context) {
    auto& options = *static_cast<FactoryOptions<TFactory>*>(context.Binding().state.get());
    ResolveScope scope{context.Container(), TypeOf<TFactory>(), nullptr};
    auto factory = New<TFactory>(scope);
    if (!options.makeCreator) {
        throw InvalidOperationException(
            "Di: the factory " + TypeName(TypeOf<TFactory>()) +
            " cannot build its abstract product: give it FromFactory or FromMethod");
    }
    factory->SetCreator(options.makeCreator(context.Container()));
    return factory;
}

std::shared_ptr<Container> LockContainer(const std::weak_ptr<Container>& container);

}  // namespace Detail

// BindFactory<TFactory>(): TFactory derives from PlaceholderFactory<TValue, TParams...>.
template <class TFactory>
class FactoryStatement : public Detail::StatementBase {
    using Value = typename TFactory::ValueType;
    using Params = typename TFactory::Params;
    using Options = Detail::FactoryOptions<TFactory>;

public:
    FactoryStatement(Container* container, Detail::BindingData* data)
        : StatementBase(container, data), options_(std::make_shared<Options>()) {
        Detail::SetContracts<TFactory, TFactory>(*data);
        SetSource(Detail::Source::New, &Detail::CreateFactory<TFactory>, options_);
        SetScope(Detail::Scope::Cached);
        data->isFactoryOrPool = true;
        if constexpr (Detail::CanBuild<Value>) {
            options_->makeCreator = [](Container& container) {
                return NewCreator(container.weak_from_this(), static_cast<Params*>(nullptr));
            };
        }
    }

    FactoryStatement WithId(BindingId id) {
        SetId(std::move(id));
        return std::move(*this);
    }

    // Create goes to an object of TCustom (an IFactory of the same signature), which the
    // container builds with its Dependencies, one per factory.
    template <class TCustom>
    FactoryStatement FromFactory() {
        Data();
        options_->makeCreator = [](Container& container) -> typename TFactory::Creator {
            return Forward(container.template Instantiate<TCustom>(), static_cast<Params*>(nullptr));
        };
        return std::move(*this);
    }

    // method(Di::Container&, params...) returning std::shared_ptr<TValue>.
    template <class F>
    FactoryStatement FromMethod(F method) {
        Data();
        options_->makeCreator = [method = std::move(method)](Container& container) ->
            typename TFactory::Creator {
                return BindMethod(container.weak_from_this(), method, static_cast<Params*>(nullptr));
            };
        return std::move(*this);
    }

    // Create instantiates `prefab` (under UnderTransform's parent) and returns its TValue, whose
    // Construct receives the parameters.
    FactoryStatement FromComponentInNewPrefab(ObjectPtr prefab) {
        Data();
        options_->makeCreator = [prefab = std::move(prefab), options = options_.get()](Container& container) {
            return PrefabCreator(container.weak_from_this(), prefab, options->parent,
                                 static_cast<Params*>(nullptr));
        };
        return std::move(*this);
    }
    FactoryStatement UnderTransform(ObjectPtr parent) {
        Data();
        options_->parent = std::move(parent);
        return std::move(*this);
    }

    FactoryStatement AsSingle() { return Scoped(Detail::Scope::Single); }
    FactoryStatement AsCached() { return Scoped(Detail::Scope::Cached); }
    // Every requester gets a factory of its own.
    FactoryStatement AsTransient() { return Scoped(Detail::Scope::Transient); }
    FactoryStatement NonLazy() {
        SetNonLazy();
        return std::move(*this);
    }

private:
    FactoryStatement Scoped(Detail::Scope scope) {
        SetScope(scope);
        return std::move(*this);
    }

    template <class... P>
    static typename TFactory::Creator NewCreator(std::weak_ptr<Container> weak, Types<P...>*) {
        return [weak = std::move(weak)](P... params) {
            return Detail::LockContainer(weak)->template Instantiate<Value>(std::forward<P>(params)...);
        };
    }

    template <class TCustom, class... P>
    static typename TFactory::Creator Forward(std::shared_ptr<TCustom> custom, Types<P...>*) {
        static_assert(std::is_base_of_v<IFactory<Value, P...>, TCustom>,
                      "Di: FromFactory takes an IFactory of the same product and parameters");
        return
            [custom = std::move(custom)](P... params) { return custom->Create(std::forward<P>(params)...); };
    }

    template <class F, class... P>
    static typename TFactory::Creator BindMethod(std::weak_ptr<Container> weak, F method, Types<P...>*) {
        return [weak = std::move(weak),
                method = std::move(method)](P... params) mutable -> std::shared_ptr<Value> {
            return method(*Detail::LockContainer(weak), std::forward<P>(params)...);
        };
    }

    template <class... P>
    static typename TFactory::Creator PrefabCreator(std::weak_ptr<Container> weak, ObjectPtr prefab,
                                                    ObjectPtr parent, Types<P...>*) {
        return [weak = std::move(weak), prefab = std::move(prefab), parent = std::move(parent)](P... params) {
            return Detail::LockContainer(weak)->template InstantiatePrefabForComponent<Value>(
                prefab, parent, std::forward<P>(params)...);
        };
    }

    std::shared_ptr<Options> options_;
};

namespace Detail {

template <class TPool>
struct PoolOptions {
    using Value = typename TPool::ValueType;
    MemoryPoolSettings settings;
    // Builds the pool's item factory, in the pool binding's container, given the pool's parent.
    std::function<std::function<std::shared_ptr<Value>()>(Container&, const ObjectPtr&)> makeFactory;
    std::string group;
    std::string gameObjectName;
    ObjectPtr parent;
};

template <class TPool>
std::shared_ptr<void> CreatePool(InjectContext& context) {
    auto& options = *static_cast<PoolOptions<TPool>*>(context.Binding().state.get());
    Container& owner = context.Container();
    ResolveScope scope{owner, TypeOf<TPool>(), nullptr};
    auto pool = New<TPool>(scope);
    ObjectPtr parent = options.parent;
    if constexpr (std::is_base_of_v<ObjectMemoryPoolBase, TPool>) {
        if (!parent && !options.group.empty()) {
            parent = owner.GroupObject(options.group);
        }
        if (!parent) {
            parent = owner.DefaultParent();
        }
        pool->SetObjects(owner.ObjectModelPtr(), parent);
    }
    if (!options.makeFactory) {
        throw InvalidOperationException("Di: the pool " + TypeName(TypeOf<TPool>()) +
                                        " has no item source: give it FromComponentInNewPrefab, "
                                        "FromNewComponentOnNewGameObject or FromMethod");
    }
    pool->Setup(options.settings, options.makeFactory(owner, parent));
    pool->Prewarm();
    return pool;
}

}  // namespace Detail

// BindMemoryPool<TPool>(): TPool is (or derives from) MemoryPool<TValue, TParams...> or
// ObjectMemoryPool<TValue, TParams...>. The pool is filled to its initial size when it is built.
template <class TPool>
class PoolStatement : public Detail::StatementBase {
    using Value = typename TPool::ValueType;
    using Options = Detail::PoolOptions<TPool>;

public:
    PoolStatement(Container* container, Detail::BindingData* data)
        : StatementBase(container, data), options_(std::make_shared<Options>()) {
        Detail::SetContracts<TPool, TPool>(*data);
        SetSource(Detail::Source::New, &Detail::CreatePool<TPool>, options_);
        SetScope(Detail::Scope::Cached);
        data->isFactoryOrPool = true;
        if constexpr (!std::is_base_of_v<ObjectMemoryPoolBase, TPool>) {
            SetNewSource();
        }
    }

    PoolStatement WithId(BindingId id) {
        SetId(std::move(id));
        return std::move(*this);
    }
    PoolStatement WithInitialSize(int size) {
        Data();
        options_->settings.InitialSize = size;
        return std::move(*this);
    }
    // Idle items beyond this many are destroyed when despawned.
    PoolStatement WithMaxSize(int size) {
        Data();
        options_->settings.MaxSize = size;
        return std::move(*this);
    }
    PoolStatement WithFixedSize(int size) {
        Data();
        options_->settings.InitialSize = size;
        options_->settings.ExpandMethod = PoolExpandMethod::Disabled;
        return std::move(*this);
    }
    PoolStatement ExpandByOneAtATime() { return Expand(PoolExpandMethod::OneAtATime); }
    PoolStatement ExpandByDoubling() { return Expand(PoolExpandMethod::Doubling); }

    PoolStatement FromNew() {
        Data();
        SetNewSource();
        return std::move(*this);
    }
    // method(Di::Container&) or method(), returning std::shared_ptr<TValue>.
    template <class F>
    PoolStatement FromMethod(F method) {
        Data();
        options_->makeFactory = [method = std::move(method)](Container& container, const ObjectPtr&) {
            return [weak = container.weak_from_this(), method]() mutable -> std::shared_ptr<Value> {
                if constexpr (std::is_invocable_v<F&, Container&>) {
                    return method(*Detail::LockContainer(weak));
                } else {
                    return method();
                }
            };
        };
        return std::move(*this);
    }
    // Items are copies of `prefab`, made under the pool's group.
    PoolStatement FromComponentInNewPrefab(ObjectPtr prefab) {
        Data();
        options_->makeFactory = [prefab = std::move(prefab)](Container& container, const ObjectPtr& parent) {
            return [weak = container.weak_from_this(), prefab, parent] {
                return Detail::LockContainer(weak)->template InstantiatePrefabForComponent<Value>(prefab,
                                                                                                  parent);
            };
        };
        return std::move(*this);
    }
    // Items are new components on new game objects, made under the pool's group.
    PoolStatement FromNewComponentOnNewGameObject() {
        Data();
        options_->makeFactory = [options = options_.get()](Container& container, const ObjectPtr& parent) {
            return [weak = container.weak_from_this(), name = options->gameObjectName, parent] {
                return Detail::LockContainer(weak)->template InstantiateComponentOnNewGameObject<Value>(
                    name, parent);
            };
        };
        return std::move(*this);
    }
    PoolStatement WithGameObjectName(std::string name) {
        Data();
        options_->gameObjectName = std::move(name);
        return std::move(*this);
    }
    // The items are parked under a game object of this name (one per container and name).
    PoolStatement UnderTransformGroup(std::string name) {
        Data();
        options_->group = std::move(name);
        return std::move(*this);
    }
    PoolStatement UnderTransform(ObjectPtr parent) {
        Data();
        options_->parent = std::move(parent);
        return std::move(*this);
    }

    PoolStatement AsSingle() { return Scoped(Detail::Scope::Single); }
    PoolStatement AsCached() { return Scoped(Detail::Scope::Cached); }
    // Every requester gets a pool of its own.
    PoolStatement AsTransient() { return Scoped(Detail::Scope::Transient); }
    PoolStatement NonLazy() {
        SetNonLazy();
        return std::move(*this);
    }

private:
    PoolStatement Scoped(Detail::Scope scope) {
        SetScope(scope);
        return std::move(*this);
    }
    PoolStatement Expand(PoolExpandMethod method) {
        Data();
        options_->settings.ExpandMethod = method;
        return std::move(*this);
    }
    void SetNewSource() {
        if constexpr (Detail::CanBuild<Value>) {
            options_->makeFactory = [](Container& container, const ObjectPtr&) {
                return [weak = container.weak_from_this()] {
                    return Detail::LockContainer(weak)->template Instantiate<Value>();
                };
            };
        }
    }

    std::shared_ptr<Options> options_;
};

}  // namespace Kestrel::Di
