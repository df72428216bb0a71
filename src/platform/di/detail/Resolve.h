/*
 * Turns the dependencies a class declares into the values its constructor or injection method
 * receives. New and CallConstruct expand an Inject<> list into one ParamTraits<P>::Get per entry.
 * Most kinds of dependency first look for a matching argument in the ResolveScope and then ask the
 * container through its type-erased calls. The scope is passed by reference through the whole
 * expansion, so the constructor and a later injection method draw on the same arguments. Entries
 * are resolved in declared order, which the braced calls guarantee.
 */
#pragma once

// Included by Container.h: how declared dependencies are resolved and objects are built.

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/base/Exceptions.h"

namespace Kestrel::Di {

// A dependency resolved on first Get(), for services that must not be built before they are used.
template <class T>
class Lazy {
public:
    // A default-made Lazy has no container, so Get() throws until a resolved one is assigned over
    // it.
    Lazy() = default;
    // The container is held weakly, so an object that lives in the container and keeps a Lazy does
    // not keep its own container alive.
    Lazy(std::weak_ptr<Container> container, BindingId id, TypeId consumer)
        : container_(std::move(container)), id_(std::move(id)), consumer_(consumer) {}

    // The first successful call stores the result, and later calls return it even after the
    // container is gone. If resolving throws, value_ stays empty and the next call tries again.
    std::shared_ptr<T> Get() {
        if (!value_) {
            auto container = container_.lock();
            if (!container) {
                throw InvalidOperationException("Di: the container of a lazy dependency is gone");
            }
            value_ =
                std::static_pointer_cast<T>(container->ResolveErased(TypeOf<T>(), id_, consumer_, false));
        }
        return value_;
    }
    // The raw pointer outlives the temporary that Get() returns because value_ still owns the
    // object.
    T* operator->() { return Get().get(); }

private:
    std::weak_ptr<Container> container_;
    BindingId id_;
    TypeId consumer_ = nullptr;
    std::shared_ptr<T> value_;
};

namespace Detail {

// Lives on the stack for one build. `consumer` is the type being built, which the container
// receives with each lookup; `args` is null when the caller gave none.
struct ResolveScope {
    Container& container;
    TypeId consumer;
    Arguments* args;
};

// A static object, so the returned reference stays valid. Expansion starts with this id, and the
// Id<> and Named<> wrappers replace it.
inline const BindingId& NoId() {
    static const BindingId none;
    return none;
}

// Arguments are matched by type and only for dependencies without an id: given an int argument, a
// plain int parameter can take it, while Named<"size", int> goes to the container. Null means
// there is no argument to use.
template <class P>
void* TakeArgument(ResolveScope& scope, const BindingId& id) {
    return id.IsEmpty() && scope.args != nullptr ? scope.args->Take(TypeOf<P>()) : nullptr;
}

// A copy of a bound value.
template <class P>
struct ParamTraits {
    static_assert(!std::is_reference_v<P>,
                  "Di: dependencies are shared pointers, values or pointers given as arguments, never references");
    using Type = P;
    static Type Get(ResolveScope& scope, const BindingId& id) {
        if (void* argument = TakeArgument<P>(scope, id)) {
            return *static_cast<P*>(argument);
        }
        // The local pointer keeps a value made just for this request alive until the return has
        // copied it.
        auto value = scope.container.ResolveErased(TypeOf<P>(), id, scope.consumer, false);
        return *static_cast<P*>(value.get());
    }
};

// A raw pointer is never resolved from the container (it would own nothing): the caller hands it
// over as an argument, as a factory does with the world its products run in.
template <class T>
struct ParamTraits<T*> {
    using Type = T*;
    // Since arguments are skipped for dependencies with an id, a raw pointer wrapped in Named<>
    // ends in the exception below.
    static Type Get(ResolveScope& scope, const BindingId& id) {
        if (void* argument = TakeArgument<Type>(scope, id)) {
            return *static_cast<Type*>(argument);
        }
        throw InvalidOperationException("Di: a raw pointer dependency is only given as an argument");
    }
};

template <class T>
struct ParamTraits<std::shared_ptr<T>> {
    using Type = std::shared_ptr<T>;
    // The two lookups use different keys: an argument is sought as shared_ptr<T>, a binding as T.
    static Type Get(ResolveScope& scope, const BindingId& id) {
        if (void* argument = TakeArgument<Type>(scope, id)) {
            return *static_cast<Type*>(argument);
        }
        return std::static_pointer_cast<T>(
            scope.container.ResolveErased(TypeOf<T>(), id, scope.consumer, false));
    }
};

template <class T>
struct ParamTraits<std::vector<std::shared_ptr<T>>> {
    using Type = std::vector<std::shared_ptr<T>>;
    static Type Get(ResolveScope& scope, const BindingId& id) {
        // An argument of this vector type replaces the container's list as a whole; the two are
        // not merged.
        if (void* argument = TakeArgument<Type>(scope, id)) {
            return *static_cast<Type*>(argument);
        }
        std::vector<std::shared_ptr<void>> values;
        scope.container.ResolveAllErased(TypeOf<T>(), id, scope.consumer, false, values);
        Type result;
        result.reserve(values.size());
        for (auto& value : values) {
            result.push_back(std::static_pointer_cast<T>(std::move(value)));
        }
        return result;
    }
};

// The constructor receives a plain shared_ptr<T>. Only the final `true` tells the container that a
// missing binding is acceptable, so the receiver must be ready for null.
template <class T>
struct ParamTraits<Optional<T>> {
    using Type = std::shared_ptr<T>;
    static Type Get(ResolveScope& scope, const BindingId& id) {
        if (void* argument = TakeArgument<Type>(scope, id)) {
            return *static_cast<Type*>(argument);
        }
        return std::static_pointer_cast<T>(
            scope.container.ResolveErased(TypeOf<T>(), id, scope.consumer, true));
    }
};

template <class T>
struct ParamTraits<Lazy<T>> {
    using Type = Lazy<T>;
    // Resolves nothing now, so two classes that need each other can be built if one of them takes
    // the other as Lazy. The consumer is stored so that the later lookup is made on behalf of the
    // same class. weak_from_this needs a container owned by a shared_ptr.
    static Type Get(ResolveScope& scope, const BindingId& id) {
        return Lazy<T>(scope.container.weak_from_this(), id, scope.consumer);
    }
};

// Unwraps to P with its own id and ignores the incoming one, so the innermost wrapper wins: Id<A,
// Named<"b", P>> resolves P with "b". Wrapping Optional<T> or a vector works too, as the id is
// handed on to their Get.
template <auto IdValue, class P>
struct ParamTraits<Id<IdValue, P>> {
    static_assert(std::is_enum_v<decltype(IdValue)>, "Di: Id<> takes an enum value; use Named<> for strings");
    using Type = typename ParamTraits<P>::Type;
    static Type Get(ResolveScope& scope, const BindingId&) {
        return ParamTraits<P>::Get(scope, BindingId(IdValue));
    }
};

template <FixedString Name, class P>
struct ParamTraits<Named<Name, P>> {
    using Type = typename ParamTraits<P>::Type;
    static Type Get(ResolveScope& scope, const BindingId&) {
        return ParamTraits<P>::Get(scope, BindingId(Name.View()));
    }
};

// A tag parameter, made on the spot without consulting arguments or container.
template <>
struct ParamTraits<InjectionConstructor> {
    using Type = InjectionConstructor;
    static Type Get(ResolveScope&, const BindingId&) { return InjectionConstructor{}; }
};

template <class T>
concept HasDependencies = requires {
    typename T::Dependencies;
};

template <class T>
concept HasInjectionMethod = requires {
    typename T::InjectionMethod;
};

// False also when Construct is overloaded or inaccessible, since its address cannot be formed
// then. Such a component counts as having no Construct at all.
template <class T>
concept HasConstructMethod = requires {
    &T::Construct;
};

template <class T>
concept HasConstructDependencies = requires {
    typename T::ConstructDependencies;
};

// Never called, only used in decltype to read a parameter list: Construct(const
// std::shared_ptr<IFoo>&, int) gives Inject<std::shared_ptr<IFoo>, int>.
template <class C, class R, class... A>
Inject<std::remove_cvref_t<A>...>* ConstructSignature(R (C::*)(A...));
template <class C, class R, class... A>
Inject<std::remove_cvref_t<A>...>* ConstructSignature(R (C::*)(A...) noexcept);

template <class M>
struct MethodTraits {
    // The condition depends on M, so it fires only when a class really names something other than
    // a Method<>.
    static_assert(sizeof(M) == 0, "Di: InjectionMethod names a Di::Method<&Class::Name>");
};
template <auto MethodPointer, class Declared>
struct MethodTraits<Method<MethodPointer, Declared>> {
    static_assert(std::is_member_function_pointer_v<decltype(MethodPointer)>,
                  "Di: Di::Method takes a pointer to a member function");
    // With Declared left void, the dependencies come from the method's signature. A declared list
    // is needed for ids or Optional, which a signature cannot express. Both alternatives are
    // formed in either case, so the method must be one that ConstructSignature accepts: a const
    // member function is not.
    static constexpr auto pointer = MethodPointer;
    using Dependencies =
        std::conditional_t<std::is_void_v<Declared>,
                           std::remove_pointer_t<decltype(ConstructSignature(MethodPointer))>, Declared>;
};

template <auto MethodPointer, class T, class... Params>
struct MethodCall {
    // A constructor, so that the braced call below resolves the parameters left to right.
    MethodCall(T& target, typename ParamTraits<Params>::Type... values) {
        (target.*MethodPointer)(std::move(values)...);
    }
};

template <auto MethodPointer, class T, class... Params>
void CallMethodWith(ResolveScope& scope, T& target, Inject<Params...>*) {
    static_assert(std::is_invocable_v<decltype(MethodPointer), T&, typename ParamTraits<Params>::Type...>,
                  "Di: the injection method cannot be called with the types its dependencies declare");
    MethodCall<MethodPointer, T, Params...>{target, ParamTraits<Params>::Get(scope, NoId())...};
}

// Calls the method T::InjectionMethod names.
template <class T>
void CallInjectionMethod(ResolveScope& scope, T& target) {
    using Traits = MethodTraits<typename T::InjectionMethod>;
    // The null pointer only carries the list's type, from which the callee deduces Params.
    CallMethodWith<Traits::pointer>(scope, target, static_cast<typename Traits::Dependencies*>(nullptr));
}

template <class T, class... Params>
std::shared_ptr<T> NewWith(ResolveScope& scope, Inject<Params...>*) {
    static_assert(std::is_constructible_v<T, typename ParamTraits<Params>::Type...>,
                  "Di: the class cannot be constructed from the types its Dependencies declare");
    // Braces: resolved left to right, in the declared order. A plain new (not make_shared, no
    // tuple) keeps what every bound class instantiates small, so installers compile fast.
    return std::shared_ptr<T>(new T{ParamTraits<Params>::Get(scope, NoId())...});
}

// Builds T from its declared Dependencies (or its default constructor), then calls its
// injection method if it names one.
template <class T>
std::shared_ptr<T> New(ResolveScope& scope) {
    static_assert(!std::is_abstract_v<T>,
                  "Di: an abstract class cannot be constructed: bind it To<> a class, or give it a source");
    std::shared_ptr<T> value;
    if constexpr (HasDependencies<T>) {
        value = NewWith<T>(scope, static_cast<typename T::Dependencies*>(nullptr));
    } else {
        static_assert(
            std::is_default_constructible_v<T>,
            "Di: declare `using Dependencies = Di::Inject<...>` for a class without a default constructor");
        // The constructor takes no arguments here; whatever the scope holds can still be taken by
        // the injection method.
        value = std::make_shared<T>();
    }
    // Runs after a shared_ptr owns the object, so unlike the constructor the method may use
    // shared_from_this. It sees the arguments the constructor did not take.
    if constexpr (HasInjectionMethod<T>) {
        CallInjectionMethod(scope, *value);
    }
    return value;
}

// Mirrors the static assertions in New. Factories and pools use it to decide whether they get a
// default way to build their product, so the two must change together.
template <class T>
constexpr bool CanBuild =
    !std::is_abstract_v<T> && (HasDependencies<T> || std::is_default_constructible_v<T>);

// Whether the container injects a component after making it: by its InjectionMethod, else by
// a method named Construct.
template <class T>
concept HasComponentInjection = HasInjectionMethod<T> || HasConstructMethod<T>;

template <class T, class... Params>
struct ConstructCall {
    // A constructor, so that the braced call below resolves the parameters left to right.
    ConstructCall(T& component, typename ParamTraits<Params>::Type... values) {
        component.Construct(std::move(values)...);
    }
};

template <class T, class... Params>
void ConstructWith(ResolveScope& scope, T& component, Inject<Params...>*) {
    ConstructCall<T, Params...>{component, ParamTraits<Params>::Get(scope, NoId())...};
}

// Calls T::Construct with its dependencies; `args` fill the parameters of their types.
template <class T>
void CallConstruct(Container& container, T& component, Arguments* args) {
    ResolveScope scope{container, TypeOf<T>(), args};
    // Order of preference: InjectionMethod, then an explicit ConstructDependencies list, then the
    // parameter types of Construct itself. Checking for unused arguments is left to the caller.
    if constexpr (HasInjectionMethod<T>) {
        CallInjectionMethod(scope, component);
    } else if constexpr (HasConstructDependencies<T>) {
        ConstructWith(scope, component, static_cast<typename T::ConstructDependencies*>(nullptr));
    } else {
        ConstructWith(scope, component, static_cast<decltype(ConstructSignature(&T::Construct))>(nullptr));
    }
}

// Matches the exact type, so references and const have to be stripped before asking.
template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};

// The result of a method binding, as the binding's yielded type.
template <class Concrete, class R>
std::shared_ptr<void> ToYield(R&& result) {
    using Result = std::remove_cvref_t<R>;
    if constexpr (IsSharedPtr<Result>::value) {
        static_assert(std::is_convertible_v<typename Result::element_type*, Concrete*>,
                      "Di: the method returns a type that is not the bound one");
        // Converted to Concrete before the type is erased, because casters later read the void
        // pointer as a Concrete. For a method returning shared_ptr<Derived>, erasing directly
        // would keep the Derived address, which may differ.
        std::shared_ptr<Concrete> typed = std::forward<R>(result);
        return typed;
    } else {
        static_assert(std::is_convertible_v<Result, Concrete>,
                      "Di: the method returns a type that is not the bound one");
        return std::make_shared<Concrete>(std::forward<R>(result));
    }
}

template <class Concrete, class F>
std::shared_ptr<void> CallMethod(F& method, InjectContext& context) {
    // A callable that accepts both forms gets the context. It is called as an lvalue, so state in
    // a mutable lambda carries over between requests.
    if constexpr (std::is_invocable_v<F&, InjectContext&>) {
        return ToYield<Concrete>(method(context));
    } else {
        static_assert(std::is_invocable_v<F&>, "Di: a method binding takes (Di::InjectContext&) or nothing");
        return ToYield<Concrete>(method());
    }
}

// Supplies the name of a new game object when the binding gives none.
std::string ShortTypeName(TypeId type);

}  // namespace Detail
}  // namespace Kestrel::Di
