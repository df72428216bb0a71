/*
 * Holds the parts of binding statements that do not depend on the bound types. While an installer
 * runs, the setters record source, state and options in the open BindingData; options are checked
 * against the source, so that has to be set first. When an object is requested, the record's
 * `create` leads to the functions further down, which read `state` or `subContainer` back as
 * exactly the type the statement stored there.
 */
#include <string>
#include <utility>

#include "platform/base/Exceptions.h"
#include "platform/di/Container.h"
#include "platform/di/Kernel.h"

namespace Kestrel::Di::Detail {

// Reached through Data() once a move or Take() has emptied the statement, as when a variable
// holding Bind<IFoo>() is used again after To<Foo>().
void StatementBase::ThrowContinued() {
    throw InvalidOperationException(
        "Di: this binding statement was continued already; go on with the statement "
        "its last call returned");
}

void StatementBase::SetSource(Source source, CreateFunction create, std::shared_ptr<void> state) {
    BindingData& data = Data();
    // For an instance the state is the object itself, so null is refused; a source such as New
    // legitimately has none.
    if (source == Source::Instance && !state) {
        throw ArgumentNullException("Di: FromInstance got nothing for " + data.Describe());
    }
    data.source = source;
    data.create = create;
    data.state = std::move(state);
}

void StatementBase::SetArguments(Arguments arguments) {
    BindingData& data = Data();
    if (data.source != Source::New && data.source != Source::NewComponent && data.source != Source::Prefab) {
        throw InvalidOperationException("Di: arguments are given only to objects the container builds: " +
                                        data.Describe());
    }
    // Replaces earlier arguments; a second WithArguments does not add to the first.
    data.arguments = std::move(arguments);
}

namespace {
void RequireObjectSource(const BindingData& data, const char* option) {
    if (data.source != Source::NewComponent && data.source != Source::Prefab) {
        throw InvalidOperationException(std::string("Di: ") + option +
                                        " applies to new game objects only: " + data.Describe());
    }
}
}  // namespace

void StatementBase::SetGameObjectName(std::string name) {
    RequireObjectSource(Data(), "WithGameObjectName");
    Data().gameObjectName = std::move(name);
}

void StatementBase::SetParent(ObjectPtr parent) {
    RequireObjectSource(Data(), "UnderTransform");
    Data().parent = std::move(parent);
}

void StatementBase::SetSubContainer(std::function<void(Container&)> install, CreateFunction create) {
    BindingData& data = Data();
    data.source = Source::SubContainer;
    // Shared, because WithKernel gives a second binding the same source. Its container stays empty
    // until something is resolved from it.
    data.subContainer = std::make_shared<SubContainerSource>();
    data.subContainer->install = std::move(install);
    data.create = create;
}

void StatementBase::AddKernelOfSubContainer() {
    BindingData& data = Data();
    // A container passed in ready-made is kept in `state`, so it ends here although its source is
    // SubContainer too.
    if (!data.subContainer) {
        throw InvalidOperationException(
            "Di: WithKernel applies to sub-containers built by a method or an installer: " + data.Describe());
    }
    data.subContainer->withKernel = true;
    // Opened now to take this place in the binding order. `data` is used again below, so opening a
    // statement must leave existing records where they are.
    BindingData& kernel = container_->OpenStatement();
    SetContracts<Kernel, IInitializable, ITickable, ILateTickable, IDisposable>(kernel);
    kernel.source = Source::SubContainer;
    kernel.scope = Scope::Cached;
    kernel.subContainer = data.subContainer;
    kernel.create = &CreateFromSubContainer<Kernel>;
    // No statement object owns this record, so it is closed by hand.
    container_->CloseStatement(kernel);
}

void AddContract(BindingData& data, TypeId type, Caster cast) {
    data.contracts.push_back(Contract{type, cast});
}

std::shared_ptr<void> CreateFromState(InjectContext& context) {
    return context.Binding().state;
}

std::shared_ptr<void> ResolveFromContainer(InjectContext& context, TypeId type) {
    const auto& id = *static_cast<const BindingId*>(context.Binding().state.get());
    // Passes the original consumer on, so the inner lookup is made for the class that asked.
    return context.Container().ResolveErased(type, id, context.Consumer(), false);
}

std::shared_ptr<void> ResolveFromGivenSubContainer(InjectContext& context, TypeId type) {
    const auto& source = *static_cast<const SubContainerResolve*>(context.Binding().state.get());
    return source.container->ResolveErased(type, source.id, nullptr, false);
}

std::shared_ptr<void> ResolveFromSubContainer(InjectContext& context, TypeId type) {
    SubContainerSource& source = *context.Binding().subContainer;
    if (!source.container) {
        context.Container().BuildSubContainer(source);
    }
    // The build must have set `container`. The lookup uses no id: one given to the outer binding
    // does not apply inside.
    return source.container->ResolveErased(type, NoId(), nullptr, false);
}

void ThrowNoComponent(TypeId type) {
    throw InvalidOperationException("Di: no component of type " + TypeName(type) +
                                    " in the hierarchy, inactive objects included");
}

void ThrowNullArgument(const char* what) {
    throw ArgumentNullException(std::string("Di: ") + what);
}

std::shared_ptr<Container> LockContainer(const std::weak_ptr<Container>& container) {
    auto locked = container.lock();
    // A container can be torn down while others still hold it, so a successful lock is not enough.
    if (!locked || locked->IsTornDown()) {
        throw InvalidOperationException("Di: the container behind this factory or pool was torn down");
    }
    return locked;
}

}  // namespace Kestrel::Di::Detail
