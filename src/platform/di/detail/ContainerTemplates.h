/*
 * Puts a typed front on the container's type-erased core. Binding calls open a BindingData and
 * return a statement object that fills it in and closes it when destroyed. Resolving calls pass
 * TypeOf<T>() down and cast the returned shared_ptr<void> statically, so the erased pointer must
 * already point at the T itself, not at the class behind it. Building calls put the container, the
 * consumer and the caller's arguments into a ResolveScope, and the templates of Resolve.h do the
 * construction.
 */
#pragma once

// Included by Container.h: the member templates of Container.

#include <type_traits>
#include <utility>

#include "platform/di/Installer.h"
#include "platform/di/detail/Resolve.h"
#include "platform/di/detail/Statements.h"

namespace Kestrel::Di {

template <class T>
std::shared_ptr<T> InjectContext::Resolve(const BindingId& id) const {
    // Goes through the public Resolve, so the lookup carries a null consumer even when this
    // context has one.
    return container_.template Resolve<T>(id);
}

template <class TInstaller, class... Args>
void Container::Install(Args&&... args) {
    static_assert(std::is_base_of_v<Installer, TInstaller>, "Di: Install takes an installer");
    std::shared_ptr<TInstaller> installer;
    // With Dependencies, `args` are matched to parameters by type and the rest is resolved;
    // without, they go to the constructor by position.
    if constexpr (Detail::HasDependencies<TInstaller>) {
        installer = Instantiate<TInstaller>(std::forward<Args>(args)...);
    } else {
        installer = std::make_shared<TInstaller>(std::forward<Args>(args)...);
        // make_shared bypasses Detail::New, which would have called the injection method, so it is
        // called here, before the installer runs.
        if constexpr (Detail::HasInjectionMethod<TInstaller>) {
            Detail::ResolveScope scope{*this, TypeOf<TInstaller>(), nullptr};
            Detail::CallInjectionMethod(scope, *installer);
        }
    }
    // Kept with the container: bindings built later (sub-containers by method) may call back into it.
    KeepInstaller(installer);
    // TInstaller cannot be deduced from this call, so it picks the overload that takes an
    // installer instead of recursing.
    Install(*installer);
}

template <class... Contracts>
BindStatement<std::tuple_element_t<0, std::tuple<Contracts...>>, Contracts...> Container::Bind() {
    // The first contract stands in as the concrete class until To<>() replaces it: Bind<IFoo,
    // IBar>() starts as BindStatement<IFoo, IFoo, IBar>.
    return BindStatement<std::tuple_element_t<0, std::tuple<Contracts...>>, Contracts...>(this,
                                                                                          &OpenStatement());
}

namespace Detail {
// The unnamed pointer is null and never read; it exists so that the interface list can be deduced
// from its type.
template <class T, class... Interfaces>
auto BindListed(Container& container, Types<Interfaces...>*) {
    return container.template Bind<Interfaces...>().template To<T>();
}
template <class T, class... Interfaces>
auto BindListedAndSelf(Container& container, Types<Interfaces...>*) {
    // T comes first and is therefore the concrete class already, which makes a To<T>()
    // unnecessary.
    return container.template Bind<T, Interfaces...>();
}
}  // namespace Detail

template <class T, class... Listed>
auto Container::BindInterfacesTo() {
    // Interfaces listed in the call take precedence; T::Interfaces is consulted only when the list
    // is empty.
    if constexpr (sizeof...(Listed) == 0) {
        static_assert(
            requires { typename T::Interfaces; },
            "Di: list the interfaces, or declare `using Interfaces = Di::Types<...>` in the class");
        return Detail::BindListed<T>(*this, static_cast<typename T::Interfaces*>(nullptr));
    } else {
        return Bind<Listed...>().template To<T>();
    }
}

template <class T, class... Listed>
auto Container::BindInterfacesAndSelfTo() {
    if constexpr (sizeof...(Listed) == 0) {
        static_assert(
            requires { typename T::Interfaces; },
            "Di: list the interfaces, or declare `using Interfaces = Di::Types<...>` in the class");
        return Detail::BindListedAndSelf<T>(*this, static_cast<typename T::Interfaces*>(nullptr));
    } else {
        return Bind<T, Listed...>();
    }
}

template <class T>
auto Container::BindInstance(T&& instance) {
    using Decayed = std::remove_cvref_t<T>;
    // A shared_ptr<Foo> is bound under Foo, its static element type, and a null one is refused by
    // SetSource. Anything else is stored as a value of its ArgumentType.
    if constexpr (Detail::IsSharedPtr<Decayed>::value) {
        return Bind<typename Decayed::element_type>().FromInstance(std::forward<T>(instance));
    } else {
        return Bind<Detail::ArgumentType<T>>().FromInstance(
            Detail::ArgumentType<T>(std::forward<T>(instance)));
    }
}

template <class TFactory>
FactoryStatement<TFactory> Container::BindFactory() {
    return FactoryStatement<TFactory>(this, &OpenStatement());
}

template <class TPool>
PoolStatement<TPool> Container::BindMemoryPool() {
    return PoolStatement<TPool>(this, &OpenStatement());
}

template <class Contract>
DecorateStatement<Contract> Container::Decorate() {
    Detail::BindingData& data = OpenStatement();
    // Set before With<>() fills in the rest, so the record already counts as a decorator when it
    // is closed.
    data.isDecorator = true;
    return DecorateStatement<Contract>(this, &data);
}

template <class T>
std::shared_ptr<T> Container::Resolve(const BindingId& id) {
    return std::static_pointer_cast<T>(ResolveErased(TypeOf<T>(), id, nullptr, false));
}

template <class T>
std::shared_ptr<T> Container::TryResolve(const BindingId& id) {
    // Differs from Resolve in the last flag alone, which marks the request as optional.
    return std::static_pointer_cast<T>(ResolveErased(TypeOf<T>(), id, nullptr, true));
}

template <class T>
std::vector<std::shared_ptr<T>> Container::ResolveAll(const BindingId& id) {
    std::vector<std::shared_ptr<void>> values;
    ResolveAllErased(TypeOf<T>(), id, nullptr, false, values);
    std::vector<std::shared_ptr<T>> result;
    result.reserve(values.size());
    for (auto& value : values) {
        result.push_back(std::static_pointer_cast<T>(std::move(value)));
    }
    return result;
}

template <class T>
bool Container::HasBinding(const BindingId& id) {
    return HasBindingErased(TypeOf<T>(), id, false);
}

template <class T, class... Args>
std::shared_ptr<T> Container::Instantiate(Args&&... args) {
    ThrowIfTornDown();
    // Without arguments the scope gets a null `args`, and there is nothing to check afterwards.
    if constexpr (sizeof...(Args) == 0) {
        Detail::ResolveScope scope{*this, TypeOf<T>(), nullptr};
        return Detail::New<T>(scope);
    } else {
        auto arguments = Detail::Arguments::Make(std::forward<Args>(args)...);
        Detail::ResolveScope scope{*this, TypeOf<T>(), &arguments};
        auto value = Detail::New<T>(scope);
        // Runs after construction, because only then is it known which arguments a parameter took.
        // If it throws, the new object is released with `value`.
        arguments.CheckAllUsed(TypeOf<T>());
        return value;
    }
}

template <class T, class... Args>
std::shared_ptr<T> Container::InstantiatePrefabForComponent(const ObjectPtr& prefab, const ObjectPtr& parent,
                                                            Args&&... args) {
    auto arguments = Detail::Arguments::Make(std::forward<Args>(args)...);
    return InstantiatePrefabForComponentWith<T>(prefab, parent, arguments);
}

template <class T>
std::shared_ptr<T> Container::InstantiatePrefabForComponentWith(const ObjectPtr& prefab,
                                                                const ObjectPtr& parent,
                                                                Detail::Arguments& args) {
    ThrowIfTornDown();
    IObjectModel& model = ObjectModel();
    ObjectPtr root = model.Instantiate(prefab, parent ? parent : DefaultParent());
    // The target: on the root first, else the first below.
    std::vector<ObjectPtr> components;
    model.GetComponents(root, components);
    model.GetComponentsInHierarchy(root, components);
    std::shared_ptr<T> target;
    IObject* targetObject = nullptr;
    for (const auto& component : components) {
        if (auto found = std::dynamic_pointer_cast<T>(component)) {
            target = std::move(found);
            // Kept beside `target` because a T pointer may hold a different address than the
            // IObject pointer of the same object, and the injection loop compares IObject
            // addresses.
            targetObject = component.get();
            break;
        }
    }
    // The copy exists already but the try block has not begun, so this path has to destroy it
    // itself.
    if (!target) {
        model.Destroy(root);
        throw InvalidOperationException("Di: the template has no component of type " + TypeName(TypeOf<T>()));
    }
    try {
        // Objects with contexts of their own are injected by them (a target among them gets no
        // arguments, which the check below reports).
        std::vector<ObjectPtr> injected;
        std::vector<ISubContext*> contexts;
        model.GetComponentsToInject(root, injected, contexts);
        for (const auto& component : injected) {
            // Siblings get null, so a component that happens to want the same type cannot take an
            // argument meant for the target.
            Construct(*component, component.get() == targetObject ? &args : nullptr);
        }
        for (ISubContext* context : contexts) {
            context->Build(*this);
            // A context made while this container is running is started right after its build.
            if (IsStarted()) {
                context->Start();
            }
        }
        args.CheckAllUsed(TypeOf<T>());
    } catch (...) {
        model.Destroy(root);
        throw;
    }
    // Reached on success alone: a copy is either released here or destroyed on a failing path,
    // never both.
    model.Release(root);
    return target;
}

template <class T, class... Args>
std::shared_ptr<T> Container::InstantiateComponentOnNewGameObject(const std::string& name,
                                                                  const ObjectPtr& parent, Args&&... args) {
    ThrowIfTornDown();
    auto arguments = Detail::Arguments::Make(std::forward<Args>(args)...);
    // The arguments are passed on even when empty; the callee checks that they were used and
    // destroys the game object on failure.
    return Detail::NewComponentOnNewGameObject<T>(*this, name, parent, &arguments);
}

}  // namespace Kestrel::Di
