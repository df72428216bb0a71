/*
 * Stores binding statements, turns them into indexed bindings, builds and decorates instances on
 * request, and runs a container's life from start to teardown. A statement is appended by
 * OpenStatement and taken in by Flush, which the resolving methods call on each container they
 * search. A resolution then goes from the index through Produce, which caches and detects cycles,
 * to Decorate. Three thread-local stacks carry the context of nested calls: bindings being built,
 * inner instances offered to decorators, and containers being installed. Start creates non-lazy
 * instances before the kernel runs, and Teardown undoes things in an order that keeps raw pointers
 * between containers valid.
 */
#include "platform/di/Container.h"

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

#include "platform/base/Exceptions.h"
#include "platform/di/Construct.h"
#include "platform/di/Instantiator.h"
#include "platform/di/Kernel.h"
#include "platform/engine/Debug.h"
#include "platform/engine/FrameLoop.h"

namespace Kestrel::Di {

namespace {

// Everything runs on the main thread; thread_local keeps tests on other threads apart anyway.
struct Frame {
    const Detail::BindingData* binding;
    TypeId contract;
};
// Bindings being built, outermost first. Produce searches it for cycles, and Path prints it in
// error messages.
thread_local std::vector<Frame> resolving;

// While a decorator is built, its request for the decorated contract gets the inner instance.
struct Override {
    TypeId contract;
    TypeId consumer;
    std::shared_ptr<void> value;
};
thread_local std::vector<Override> overrides;

thread_local std::vector<Container*> installing;

// Declare it directly after the push it undoes. It pops on exceptions too, so a failed build or
// install leaves no stale entry for the next call on this thread.
template <class T>
struct PopOnExit {
    std::vector<T>& stack;
    ~PopOnExit() { stack.pop_back(); }
};

std::string Describe(TypeId contract, const BindingId& id) {
    std::string text = TypeName(contract);
    if (!id.IsEmpty()) {
        text += " with id " + id.ToString();
    }
    return text;
}

// Renders the chain of requests up to the failing one: with A and B being built and A asked for
// again, the text is "A -> B -> A".
std::string Path(TypeId last) {
    std::string text;
    for (const auto& frame : resolving) {
        text += TypeName(frame.contract);
        text += " -> ";
    }
    return text + TypeName(last);
}

// An empty injectInto list admits every consumer. With a list, a request from outside has a null
// consumer, which matches only if null itself is listed.
bool Visible(const Detail::BindingData& binding, TypeId consumer) {
    return binding.injectInto.empty() || std::find(binding.injectInto.begin(), binding.injectInto.end(),
                                                   consumer) != binding.injectInto.end();
}

}  // namespace

namespace Detail {

// Runs over the used marks after the arguments have been offered to the target, so a surplus or
// mistyped argument is an error instead of being dropped silently.
void Arguments::CheckAllUsed(TypeId target) const {
    for (const auto& entry : args_) {
        if (!entry.used) {
            throw InvalidOperationException("Di: an argument of type " + TypeName(entry.type) + " given to " +
                                            TypeName(target) + " fills none of its parameters");
        }
    }
}

// Rebuilds the statement roughly as it was written, for error messages. The To or With part is
// left out when the sole contract is the concrete type itself.
std::string BindingData::Describe() const {
    std::string text = isDecorator ? "Decorate<" : "Bind<";
    for (std::size_t i = 0; i < contracts.size(); ++i) {
        text += (i == 0 ? "" : ", ") + TypeName(contracts[i].type);
    }
    text += ">()";
    if (concrete != nullptr && (contracts.size() != 1 || contracts[0].type != concrete)) {
        text += (isDecorator ? ".With<" : ".To<") + TypeName(concrete) + ">()";
    }
    if (!id.IsEmpty()) {
        text += ".WithId(" + id.ToString() + ")";
    }
    return text;
}

std::string ShortTypeName(TypeId type) {
    std::string name = TypeName(type);
    const std::size_t templateStart = name.find('<');
    // The search stops at the first '<' so that namespaces inside template arguments are not cut
    // at: "Kestrel::Pool<Kestrel::Item>" has '<' at 13 and the separator at 7, giving
    // "Pool<Kestrel::Item>". Without a '<' the whole name is searched.
    const std::size_t separator = name.rfind("::", templateStart);
    return separator == std::string::npos ? name : name.substr(separator + 2);
}

}  // namespace Detail

struct Container::FrameHooks {
    Engine::SlotRegistration tick;
    Engine::SlotRegistration lateTick;
};

std::size_t Container::KeyHash::operator()(const Key& key) const noexcept {
    const std::size_t hash = std::hash<const void*>{}(key.type);
    return key.id.IsEmpty() ? hash : hash ^ (key.id.Hash() * 0x9e3779b97f4a7c15ull);
}

std::shared_ptr<Container> Container::Create() {
    return std::make_shared<Container>(PassKey{}, nullptr);
}

Container::Container(PassKey, Container* parent) : parent_(parent) {}

// An exception leaving a destructor would end the process, so whatever Teardown throws is logged
// here.
Container::~Container() {
    try {
        Teardown();
    } catch (...) {
        Engine::Debug::LogException(std::current_exception());
    }
}

std::shared_ptr<Container> Container::CreateSubContainer() {
    ThrowIfTornDown();
    auto child = std::make_shared<Container>(PassKey{}, this);
    children_.push_back(child);
    return child;
}

std::shared_ptr<Container> Container::CreateSubContainerWithKernel() {
    auto child = CreateSubContainer();
    child->Bind<Kernel>().AsCached();
    // Only the child kernel's interfaces are bound here, not Kernel itself, so Start of this
    // container still makes its own kernel and finds the child's among the lifecycle services.
    BindInterfacesTo<Kernel>().FromSubContainerResolve(child).AsCached();
    return child;
}

void Container::SetObjectModel(std::shared_ptr<IObjectModel> model) {
    objectModel_ = std::move(model);
}

std::shared_ptr<IObjectModel> Container::ObjectModelPtr() const {
    for (const Container* container = this; container != nullptr; container = container->parent_) {
        if (container->objectModel_) {
            return container->objectModel_;
        }
    }
    return nullptr;
}

// Takes the nearest model up the parent chain, like ObjectModelPtr, but throws where that one
// returns null.
IObjectModel& Container::ObjectModel() const {
    for (const Container* container = this; container != nullptr; container = container->parent_) {
        if (container->objectModel_) {
            return *container->objectModel_;
        }
    }
    throw InvalidOperationException("Di: no object model is set on this container or its parents");
}

void Container::SetHierarchyRoot(ObjectPtr root) {
    hierarchyRoot_ = std::move(root);
}

ObjectPtr Container::HierarchyRoot() const {
    for (const Container* container = this; container != nullptr; container = container->parent_) {
        if (container->hierarchyRoot_) {
            return container->hierarchyRoot_;
        }
    }
    return nullptr;
}

void Container::SetDefaultParent(ObjectPtr parent) {
    defaultParent_ = std::move(parent);
}

ObjectPtr Container::DefaultParent() const {
    for (const Container* container = this; container != nullptr; container = container->parent_) {
        if (container->defaultParent_) {
            return container->defaultParent_;
        }
    }
    return nullptr;
}

void Container::Install(Installer& installer) {
    ThrowIfTornDown();
    // While this entry is on top, OpenStatement can tell which container's installer is making a
    // binding in some ancestor.
    installing.push_back(this);
    PopOnExit<Container*> pop{installing};
    installer.InstallBindings(*this);
}

void Container::KeepInstaller(std::shared_ptr<Installer> installer) {
    ThrowIfTornDown();
    installers_.push_back(std::move(installer));
}

Detail::BindingData& Container::OpenStatement() {
    ThrowIfTornDown();
    // Each binding is held by its own pointer, so the reference returned here, and the raw
    // pointers in the tables, stay valid when the vector grows.
    auto& binding = *bindings_.emplace_back(std::make_unique<Detail::BindingData>());
    binding.owner = this;
    binding.openStatements = 1;
    if (!installing.empty()) {
        Container* installer = installing.back();
        // Only bindings made into a proper ancestor are recorded as published: they outlive the
        // installing container unless its Teardown withdraws them. Bindings into the container
        // itself go down with it.
        if (installer != this && IsAncestorOf(installer)) {
            binding.publisher = installer;
            installer->published_.push_back(&binding);
        }
    }
    return binding;
}

void Container::CloseStatement(Detail::BindingData& binding) noexcept {
    --binding.openStatements;
}

// Takes in statements strictly in the order they were made and stops at the first one still open,
// so later closed statements wait behind it. This keeps index order equal to binding order.
void Container::Flush() {
    while (flushed_ < bindings_.size()) {
        Detail::BindingData& binding = *bindings_[flushed_];
        if (binding.openStatements > 0) {
            return;
        }
        // Counted before Finalize runs, so a statement that throws is reported once and not taken
        // in again by the next resolution.
        ++flushed_;
        if (!binding.withdrawn) {
            Finalize(binding);
        }
    }
}

// Checks one closed statement and enters it into the tables. The index is written only after the
// checks, so a rejected binding is not found by lookups.
void Container::Finalize(Detail::BindingData& binding) {
    if (binding.isDecorator) {
        if (!binding.create) {
            throw InvalidOperationException("Di: " + binding.Describe() +
                                            " was not finished with With<TDecorator>()");
        }
        // Decorators go into their own table and return before any cache is set, so Produce builds
        // a new decorator on each call; sharing is handled in Decorate.
        decorators_[Key{binding.contracts[0].type, binding.id}].push_back(&binding);
        binding.active = true;
        return;
    }
    if (!binding.create) {
        throw InvalidOperationException("Di: " + binding.Describe() +
                                        " has no source and no scope: end it with AsSingle(), AsCached() or "
                                        "AsTransient(), or give it a source");
    }
    if (binding.ifNotBound) {
        // Drops the contracts that an earlier statement here or any parent already binds under the
        // same id. With IA bound before, a conditional statement for IA and IB keeps only IB; if
        // none remains, the binding stays inactive.
        std::erase_if(binding.contracts, [this, &binding](const Detail::Contract& contract) {
            auto found = index_.find(Key{contract.type, binding.id});
            return (found != index_.end() && !found->second.empty()) ||
                   (parent_ != nullptr && parent_->HasBindingErased(contract.type, binding.id, false));
        });
        if (binding.contracts.empty()) {
            return;
        }
    }
    // A given instance exists already and counts as shared; any other source without a scope
    // builds a new object per request.
    if (binding.scope == Detail::Scope::Unset) {
        binding.scope =
            binding.source == Detail::Source::Instance ? Detail::Scope::Cached : Detail::Scope::Transient;
    }
    if (binding.scope == Detail::Scope::Single && binding.source == Detail::Source::New &&
        !binding.isFactoryOrPool) {
        // Single bindings of one concrete type and id form a group with one cache. Foo bound as
        // single to IA and, in another statement, to IB yields the same object for both; a
        // different id starts a separate group.
        auto& group = singles_[Key{binding.concrete, binding.id}];
        for (const Detail::BindingData* other : group) {
            // The group builds one object, so arguments on any of its statements would apply or
            // not depending on which contract is resolved first.
            if (!other->arguments.Empty() || !binding.arguments.Empty()) {
                throw InvalidOperationException("Di: " + Describe(binding.concrete, binding.id) +
                                                " is bound as single more than once in one container, with "
                                                "arguments: bind it once, under all its contracts");
            }
            for (const auto& contract : binding.contracts) {
                for (const auto& taken : other->contracts) {
                    if (contract.type == taken.type) {
                        throw InvalidOperationException("Di: " + Describe(binding.concrete, binding.id) +
                                                        " is bound as single to " + TypeName(contract.type) +
                                                        " twice in one container");
                    }
                }
            }
        }
        binding.cache = group.empty() ? std::make_shared<Detail::SharedInstance>() : group.front()->cache;
        group.push_back(&binding);
    } else if (binding.scope != Detail::Scope::Transient) {
        // Cached bindings, and single ones whose source is not plain construction, get a cache of
        // their own that covers the contracts of this statement only.
        binding.cache = std::make_shared<Detail::SharedInstance>();
    }
    for (const auto& contract : binding.contracts) {
        index_[Key{contract.type, binding.id}].push_back(Entry{&binding, contract.cast});
    }
    if (binding.nonLazy) {
        nonLazy_.push_back(&binding);
    }
    binding.active = true;
}

// Takes a binding out of every table but leaves the BindingData in bindings_, because flushed_ is
// a position in that vector and other code may still hold its address. A statement withdrawn
// before Flush reached it is skipped there by its flag.
void Container::Withdraw(Detail::BindingData& binding) {
    binding.withdrawn = true;
    if (binding.active) {
        auto& table = binding.isDecorator ? decorators_ : singles_;
        for (auto& [key, list] : table) {
            std::erase(list, &binding);
        }
        // Decorators here let go of what they were built around.
        for (auto& [key, list] : decorators_) {
            for (Detail::BindingData* decorator : list) {
                std::erase_if(decorator->decorations,
                              [&binding](const auto& entry) { return entry.first == &binding; });
            }
        }
        for (const auto& contract : binding.contracts) {
            auto found = index_.find(Key{contract.type, binding.id});
            if (found != index_.end()) {
                std::erase_if(found->second,
                              [&binding](const Entry& entry) { return entry.binding == &binding; });
                if (found->second.empty()) {
                    index_.erase(found);
                }
            }
        }
        std::erase(nonLazy_, &binding);
    }
    binding.active = false;
    binding.publisher = nullptr;
    // Drops only this binding's hold: other members of a single group keep the shared cache and
    // the instance in it.
    binding.cache.reset();
    binding.create = nullptr;
    binding.state.reset();
    binding.onInstantiated = nullptr;
    binding.subContainer.reset();
    binding.decorations.clear();
}

// Returns the cached instance or runs the binding's source. It must be called on the container
// that holds the binding, since the context passed to the source resolves from this container.
std::shared_ptr<void> Container::Produce(Detail::BindingData& binding, TypeId contract, const BindingId& id,
                                         TypeId consumer) {
    // Checked before the cycle search, so a finished shared instance can be asked for again while
    // its own binding is still on the stack, as from onInstantiated.
    if (binding.cache && binding.cache->value) {
        return binding.cache->value;
    }
    for (const auto& frame : resolving) {
        // Compares bindings, not contracts: a decorator or a parent's binding may build the same
        // contract inside another without being a cycle.
        if (frame.binding == &binding) {
            throw InvalidOperationException("Di: circular dependency: " + Path(contract));
        }
    }
    resolving.push_back(Frame{&binding, contract});
    PopOnExit<Frame> pop{resolving};
    InjectContext context(*this, contract, id, consumer, &binding);
    std::shared_ptr<void> value = binding.create(context);
    if (!value) {
        throw InvalidOperationException("Di: " + binding.Describe() + " yielded nothing");
    }
    if (binding.cache) {
        // The source may have run nested resolutions that filled this cache. The instance stored
        // first wins, so all holders share one, and the new one is dropped without its callback.
        if (binding.cache->value) {
            return binding.cache->value;
        }
        // Stored before onInstantiated, so a callback that resolves the same contract gets this
        // instance and not a circular dependency error.
        binding.cache->value = value;
    }
    if (binding.onInstantiated) {
        binding.onInstantiated(value);
    }
    return value;
}

std::shared_ptr<void> Container::ResolveErased(TypeId contract, const BindingId& id, TypeId consumer,
                                               bool optional) {
    ThrowIfTornDown();
    // A decorator asking for the contract it wraps must get the inner instance; a normal lookup
    // would lead back to the decorator itself. The newest entry is tried first, so nested
    // decorators each see their own inner value.
    for (auto it = overrides.rbegin(); it != overrides.rend(); ++it) {
        if (it->contract == contract && it->consumer == consumer) {
            return it->value;
        }
    }
    const Key key{contract, id};
    Container* found = nullptr;
    Entry entry{};
    // Bindings hidden from this consumer count as absent: if a child binds the contract only for
    // A, a request from B goes on to the parent. The search ends at the first container with a
    // visible match.
    for (Container* container = this; container != nullptr && found == nullptr;
         container = container->parent_) {
        container->Flush();
        auto bindings = container->index_.find(key);
        if (bindings == container->index_.end()) {
            continue;
        }
        int matches = 0;
        for (const auto& candidate : bindings->second) {
            if (Visible(*candidate.binding, consumer)) {
                if (matches++ == 0) {
                    // Copied, since building the instance may add bindings and move the entries of
                    // the index.
                    entry = candidate;
                }
            }
        }
        // Ambiguity is an error even for an optional request; optional covers only a contract with
        // no match.
        if (matches > 1) {
            throw InvalidOperationException("Di: " + std::to_string(matches) + " bindings of " +
                                            Describe(contract, id) + " match where one is needed (" +
                                            Path(contract) + ")");
        }
        if (matches == 1) {
            found = container;
        }
    }
    if (found == nullptr) {
        // An Instantiator is available without a binding, but one bound explicitly in the chain
        // was found above and takes precedence.
        if (contract == TypeOf<Instantiator>() && id.IsEmpty()) {
            return SelfInstantiator();
        }
        if (optional) {
            return nullptr;
        }
        std::string message = "Di: nothing is bound to " + Describe(contract, id);
        if (consumer != nullptr) {
            message += ", which " + TypeName(consumer) + " depends on";
        }
        throw InvalidOperationException(message + " (" + Path(contract) + ")");
    }
    // Built by the container that holds the binding, so its dependencies do not see overriding
    // bindings of the container that was asked. Decorators, however, are collected from the asking
    // container.
    std::shared_ptr<void> value = entry.cast(found->Produce(*entry.binding, contract, id, consumer));
    return Decorate(std::move(value), contract, id, found, *entry.binding);
}

std::shared_ptr<void> Container::Decorate(std::shared_ptr<void> value, TypeId contract, const BindingId& id,
                                          Container* found, const Detail::BindingData& decorated) {
    // Decorators of the containers from the one holding the binding down to this one; the
    // outer container's decorators sit innermost.
    std::vector<Container*> chain;
    // Has no null check: `found` must be this container or one of its ancestors. With x and
    // decorator A in the parent and decorator B here, resolving here gives B(A(x)), while
    // resolving in the parent gives A(x).
    for (Container* container = this;; container = container->parent_) {
        if (!container->decorators_.empty()) {
            chain.push_back(container);
        }
        if (container == found) {
            break;
        }
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        Container* container = *it;
        auto decorators = container->decorators_.find(Key{contract, id});
        if (decorators == container->decorators_.end()) {
            continue;
        }
        // Copied, because building a decorator may run code that binds more decorators.
        const std::vector<Detail::BindingData*> list = decorators->second;
        for (Detail::BindingData* decorator : list) {
            // A shared instance gets one decorator per decorated binding: every resolution, and
            // every list, sees the same chain.
            const bool shared = decorated.cache != nullptr;
            auto& made = decorator->decorations;
            auto at = std::find_if(made.begin(), made.end(),
                                   [&decorated](const auto& entry) { return entry.first == &decorated; });
            // The stored result already wraps the inner layers, so it replaces the value and the
            // walk goes on with the next decorator.
            if (shared && at != made.end()) {
                value = at->second;
                continue;
            }
            // Lasts for one loop pass: the next decorator pushes its own entry, whose value is the
            // decorator made in this pass.
            overrides.push_back(Override{contract, decorator->concrete, value});
            PopOnExit<Override> pop{overrides};
            value = decorator->contracts[0].cast(container->Produce(*decorator, contract, id, nullptr));
            if (shared) {
                made.emplace_back(&decorated, value);
            }
        }
    }
    return value;
}

// Appends to `out` and leaves it unchanged when nothing matches; several matches are expected
// here. Walking the chain in reverse puts the outermost container's instances first.
void Container::ResolveAllErased(TypeId contract, const BindingId& id, TypeId consumer, bool localOnly,
                                 std::vector<std::shared_ptr<void>>& out) {
    ThrowIfTornDown();
    std::vector<Container*> chain;
    for (Container* container = this; container != nullptr;
         container = localOnly ? nullptr : container->parent_) {
        chain.push_back(container);
    }
    const Key key{contract, id};
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        Container* container = *it;
        container->Flush();
        auto bindings = container->index_.find(key);
        if (bindings == container->index_.end()) {
            continue;
        }
        // Copied, as producing an instance can add to or withdraw from this list while it is
        // walked.
        const std::vector<Entry> entries = bindings->second;
        for (const auto& entry : entries) {
            if (Visible(*entry.binding, consumer)) {
                auto value = entry.cast(container->Produce(*entry.binding, contract, id, consumer));
                out.push_back(Decorate(std::move(value), contract, id, container, *entry.binding));
            }
        }
    }
}

// Only looks at the index and builds nothing. It does not consider injectInto, so a binding
// limited to certain consumers counts as well.
bool Container::HasBindingErased(TypeId contract, const BindingId& id, bool localOnly) {
    ThrowIfTornDown();
    const Key key{contract, id};
    for (Container* container = this; container != nullptr;
         container = localOnly ? nullptr : container->parent_) {
        container->Flush();
        auto bindings = container->index_.find(key);
        if (bindings != container->index_.end() && !bindings->second.empty()) {
            return true;
        }
    }
    return false;
}

std::shared_ptr<Instantiator> Container::SelfInstantiator() {
    ThrowIfTornDown();
    if (!instantiator_) {
        // Holds the container weakly; a strong pointer stored in the container itself would form a
        // cycle that keeps both alive.
        instantiator_ = std::make_shared<Instantiator>(weak_from_this());
    }
    return instantiator_;
}

ObjectPtr Container::GroupObject(const std::string& name) {
    auto found = groups_.find(name);
    if (found != groups_.end()) {
        return found->second;
    }
    IObjectModel& model = ObjectModel();
    ObjectPtr group = model.CreateGameObject(name, DefaultParent());
    model.Release(group);
    groups_.emplace(name, group);
    return group;
}

void Container::Construct(IObject& component, Detail::Arguments* args) {
    // Looks up the exact dynamic type, so a class derived from a registered one needs its own
    // registration. With no function found, the component is left alone and `args` goes unused.
    if (auto construct = Detail::FindConstructFunction(typeid(component))) {
        construct(*this, component, args);
    }
}

// The copy stays held until Release, so placing and injection are done before its components wake.
// If either throws, the half-injected copy is destroyed and the exception passes on.
ObjectPtr Container::InstantiatePrefab(const ObjectPtr& prefab, const ObjectPtr& parent,
                                       const std::function<void(const ObjectPtr&)>& place) {
    ThrowIfTornDown();
    IObjectModel& model = ObjectModel();
    ObjectPtr root = model.Instantiate(prefab, parent ? parent : DefaultParent());
    try {
        if (place) {
            place(root);
        }
        InjectTree(root);
    } catch (...) {
        model.Destroy(root);
        throw;
    }
    model.Release(root);
    return root;
}

void Container::Inject(const ObjectPtr& root) {
    ThrowIfTornDown();
    InjectTree(root);
}

// Gathers the components and nested contexts first, then injects all components before any context
// builds its container below this one.
void Container::InjectTree(const ObjectPtr& root) {
    std::vector<ObjectPtr> components;
    std::vector<ISubContext*> contexts;
    ObjectModel().GetComponentsToInject(root, components, contexts);
    for (const auto& component : components) {
        Construct(*component, nullptr);
    }
    for (ISubContext* context : contexts) {
        context->Build(*this);
        // Before Start of this container a nested context is only built here; one that appears
        // later has missed that start and is started at once.
        if (started_) {
            context->Start();
        }
    }
}

void Container::BuildSubContainer(Detail::SubContainerSource& source) {
    auto sub = CreateSubContainer();
    try {
        if (source.withKernel) {
            sub->Bind<Kernel>().AsCached();
        }
        // Marks the new container as the installing one, so what the source binds into ancestors
        // is withdrawn with it.
        installing.push_back(sub.get());
        PopOnExit<Container*> pop{installing};
        source.install(*sub);
    } catch (...) {
        // Removes what the failed install bound into ancestors and takes the child off this
        // container's list, so a later attempt begins with a new child.
        sub->Teardown();
        throw;
    }
    source.container = sub;
    sub->ResolveNonLazy();
}

void Container::ResolveNonLazy() {
    Flush();
    // Both lists are copied because creating instances can add bindings and sub-containers. The
    // active check skips a binding withdrawn in the meantime.
    const std::vector<Detail::BindingData*> list = nonLazy_;
    for (Detail::BindingData* binding : list) {
        if (binding->active && !binding->nonLazyDone) {
            // Set before producing, so a nested or repeated call, such as Start after
            // BuildSubContainer, does not build a transient instance twice.
            binding->nonLazyDone = true;
            Produce(*binding, binding->contracts.front().type, binding->id, nullptr);
        }
    }
    const std::vector<std::shared_ptr<Container>> children = children_;
    for (const auto& child : children) {
        child->ResolveNonLazy();
    }
}

void Container::Start() {
    Start(Engine::FrameLoop::TryCurrent());
}

void Container::Start(Engine::FrameLoop* loop) {
    ThrowIfTornDown();
    if (started_) {
        throw InvalidOperationException("Di: the container was started already");
    }
    // Set before any instance is created, so contexts injected while non-lazy instances are built
    // are started too.
    started_ = true;
    Flush();
    // Flush stops only at an open statement, so a remainder means that the one at flushed_ has not
    // ended.
    if (flushed_ < bindings_.size()) {
        throw InvalidOperationException("Di: a binding statement is still open at start: " +
                                        bindings_[flushed_]->Describe());
    }
    ResolveNonLazy();
    // Looks in this container only: finding a parent's kernel would initialize the parent's
    // services a second time.
    kernel_ = HasBindingErased(TypeOf<Kernel>(), Detail::NoId(), true)
                  ? Resolve<Kernel>()
                  : std::make_shared<Kernel>(SelfInstantiator());
    kernel_->Initialize();
    if (loop != nullptr) {
        hooks_ = std::make_unique<FrameHooks>();
        // The callbacks hold a plain pointer, which is valid because Teardown drops the hooks
        // before it lets go of the kernel.
        Kernel* kernel = kernel_.get();
        hooks_->tick = loop->Register(Engine::FrameSlot::Tickables, [kernel] { kernel->Tick(); });
        hooks_->lateTick = loop->Register(Engine::FrameSlot::LateTickables, [kernel] { kernel->LateTick(); });
    }
}

// Calling it again, or while instances are being released, does nothing. The kernel disposes its
// services first, while children and bindings still exist for them to use.
void Container::Teardown() {
    if (tornDown_ || releasing_) {
        return;
    }
    auto self = weak_from_this().lock();  // a parent may drop its last hold on us below
    hooks_.reset();
    if (auto kernel = std::move(kernel_)) {
        kernel->Dispose();
    }
    // Moved out so that a child calling ForgetChild finds nothing and cannot change the list being
    // walked.
    auto children = std::move(children_);
    children_.clear();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        (*it)->Teardown();
    }
    children.clear();
    // These pointers lead into ancestors' bindings_, which still exist: an ancestor tears down its
    // children before it clears its own bindings.
    for (Detail::BindingData* binding : published_) {
        binding->owner->Withdraw(*binding);
    }
    published_.clear();

    // From here on, destructors that try to resolve from this container get an exception instead
    // of half-emptied tables.
    releasing_ = true;
    // Later bindings release their instances first. All BindingData objects stay allocated until
    // the tables pointing at them are cleared below.
    for (auto it = bindings_.rbegin(); it != bindings_.rend(); ++it) {
        Detail::BindingData& binding = **it;
        binding.cache.reset();
        binding.create = nullptr;
        binding.state.reset();
        binding.onInstantiated = nullptr;
        binding.subContainer.reset();
        binding.decorations.clear();
        binding.parent.reset();
        binding.arguments = Detail::Arguments();
    }
    index_.clear();
    decorators_.clear();
    singles_.clear();
    nonLazy_.clear();
    groups_.clear();
    instantiator_.reset();
    objectModel_.reset();
    hierarchyRoot_.reset();
    defaultParent_.reset();
    bindings_.clear();
    // Released after the bindings, whose sources may call methods of these installers.
    installers_.clear();
    flushed_ = 0;
    tornDown_ = true;
    releasing_ = false;
    if (Container* parent = std::exchange(parent_, nullptr)) {
        parent->ForgetChild(this);
    }
}

void Container::ThrowIfTornDown() const {
    if (tornDown_ || releasing_) {
        throw InvalidOperationException("Di: the container was torn down");
    }
}

// Starts at the parent of `other`, so a container is not its own ancestor.
bool Container::IsAncestorOf(const Container* other) const {
    for (const Container* container = other->parent_; container != nullptr; container = container->parent_) {
        if (container == this) {
            return true;
        }
    }
    return false;
}

void Container::ForgetChild(Container* child) {
    auto found =
        std::find_if(children_.begin(), children_.end(),
                     [child](const std::shared_ptr<Container>& held) { return held.get() == child; });
    if (found != children_.end()) {
        auto held = std::move(*found);  // released after the erase, never inside the vector
        children_.erase(found);
    }
}

Di::Container& Instantiator::Container() const {
    auto container = container_.lock();
    // Both checks are needed: a container can be torn down while someone still holds a shared
    // pointer to it.
    if (!container || container->IsTornDown()) {
        throw InvalidOperationException("Di: the container behind this instantiator was torn down");
    }
    return *container;
}

}  // namespace Kestrel::Di
