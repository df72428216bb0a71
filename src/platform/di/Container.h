#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "platform/di/BindingId.h"
#include "platform/di/IObjectModel.h"
#include "platform/di/Inject.h"
#include "platform/di/Lifecycle.h"
#include "platform/di/TypeId.h"
#include "platform/di/detail/Binding.h"

namespace Kestrel::Engine {
class FrameLoop;
}

namespace Kestrel::Di {

class Container;
class Installer;
class Instantiator;
class Kernel;

template <class Concrete, class... Contracts>
class BindStatement;
template <class Contract>
class DecorateStatement;
template <class TFactory>
class FactoryStatement;
template <class TPool>
class PoolStatement;

// What a method binding (FromMethod) is given: the container of the binding, and who asks.
class InjectContext {
public:
    InjectContext(Di::Container& container, TypeId contract, const BindingId& id, TypeId consumer,
                  const Detail::BindingData* binding)
        : container_(container), contract_(contract), id_(id), consumer_(consumer), binding_(binding) {}

    Di::Container& Container() const { return container_; }
    TypeId Contract() const { return contract_; }
    const BindingId& Id() const { return id_; }
    // The class whose dependency is being resolved; null when resolved from outside.
    TypeId Consumer() const { return consumer_; }
    const Detail::BindingData& Binding() const { return *binding_; }

    template <class T>
    std::shared_ptr<T> Resolve(const BindingId& id = {}) const;

private:
    Di::Container& container_;
    TypeId contract_;
    const BindingId& id_;
    TypeId consumer_;
    const Detail::BindingData* binding_;
};

// The dependency-injection container. Installers bind contracts to sources, one statement per
// binding (c.Bind<IAppReloader>().To<AppReloader>().AsSingle()); the container builds instances
// on request, resolving each constructor's declared Dependencies from itself and its parents.
//
// Lookup: a request is served by the nearest container (this one, then its parents) that has a
// matching binding; two matching bindings there are an error. Lists (std::vector<std::shared_ptr<T>>)
// take every matching binding of the whole chain, outermost container first, each container in
// binding order. A binding's own dependencies are resolved from the container that holds it.
//
// Lifecycle: Start() creates the non-lazy instances (this container first, then its
// sub-containers in creation order), then runs the kernel: Initialize of every IInitializable bound
// here (binding order), then Tick and LateTick every frame at the frame loop's Tickables and
// LateTickables slots. Teardown() (also run by the destructor) unhooks the ticks, disposes the
// IDisposables in reverse order, tears down the sub-containers, withdraws what its installers bound
// into parent containers, and releases every instance it holds.
//
// A statement is taken in when its line ends; mistakes in it (no source, a class bound as single
// twice) are reported by the first resolution after it, or by Start.
//
// Containers are owned by shared pointers: roots by whoever creates them, sub-containers by their
// parent (they go down with it). Services never hold their container strongly: they get it
// through Instantiator, Lazy or factories, which hold it weakly.
class Container final : public std::enable_shared_from_this<Container> {
    struct PassKey {
        explicit PassKey() = default;
    };

public:
    static std::shared_ptr<Container> Create();

    Container(PassKey, Container* parent);
    ~Container();
    Container(const Container&) = delete;
    Container& operator=(const Container&) = delete;

    // A child whose bindings stay private; the parent makes a contract visible with
    // Bind<T>().FromSubContainerResolve(child). Owned by this container.
    std::shared_ptr<Container> CreateSubContainer();
    // A child with a kernel of its own (bound there, cached), whose kernel this container takes
    // in among its lifecycle interfaces, so the child's services run with this container's.
    std::shared_ptr<Container> CreateSubContainerWithKernel();
    Container* Parent() const { return parent_; }

    // The engine's object model (inherited by sub-containers) and where this container's
    // hierarchy lookups look (a scene or a game object; inherited; empty: every loaded scene).
    void SetObjectModel(std::shared_ptr<IObjectModel> model);
    IObjectModel& ObjectModel() const;
    std::shared_ptr<IObjectModel> ObjectModelPtr() const;
    void SetHierarchyRoot(ObjectPtr root);
    ObjectPtr HierarchyRoot() const;
    // Where new game objects go when a binding names no parent (inherited; empty: scene root).
    void SetDefaultParent(ObjectPtr parent);
    ObjectPtr DefaultParent() const;

    // Runs an installer on this container. Bindings it makes into a parent container are
    // withdrawn when this container is torn down.
    void Install(Installer& installer);
    // Builds the installer with `args` (through the container when it declares Dependencies) and
    // keeps it until teardown, so that its methods can build sub-containers on first use.
    template <class TInstaller, class... Args>
    void Install(Args&&... args);

    template <class... Contracts>
    BindStatement<std::tuple_element_t<0, std::tuple<Contracts...>>, Contracts...> Bind();
    // Under the listed interfaces (or T::Interfaces when none are listed).
    template <class T, class... Listed>
    auto BindInterfacesTo();
    template <class T, class... Listed>
    auto BindInterfacesAndSelfTo();
    // Bind<T>().FromInstance(value); a shared pointer binds the object it points to.
    template <class T>
    auto BindInstance(T&& instance);
    template <class TFactory>
    FactoryStatement<TFactory> BindFactory();
    template <class TPool>
    PoolStatement<TPool> BindMemoryPool();
    // Every later resolution of Contract through this container (and below), single or in a
    // list, gets the decorator, built around what it would have got. Decorators of one container
    // wrap in statement order. A decorated instance that its binding shares (single, cached, an
    // instance) gets one decorator, shared too; each transient one gets its own.
    template <class Contract>
    DecorateStatement<Contract> Decorate();

    template <class T>
    std::shared_ptr<T> Resolve(const BindingId& id = {});
    template <class T>
    std::shared_ptr<T> TryResolve(const BindingId& id = {});
    template <class T>
    std::vector<std::shared_ptr<T>> ResolveAll(const BindingId& id = {});
    template <class T>
    bool HasBinding(const BindingId& id = {});

    // A plain object built with its Dependencies; `args` fill the parameters of their types.
    template <class T, class... Args>
    std::shared_ptr<T> Instantiate(Args&&... args);
    // A copy of the template under `parent` (empty: the default parent), with Construct called on
    // every component of the new tree. Returns its root game object.
    // `place` (when given) runs on the held copy before any component wakes: the caller sets the
    // position and rotation there.
    ObjectPtr InstantiatePrefab(const ObjectPtr& prefab, const ObjectPtr& parent = nullptr,
                                const std::function<void(const ObjectPtr&)>& place = nullptr);
    // The same, returning the new tree's T (on the root first, else the first below); `args` go
    // to that component's Construct.
    template <class T, class... Args>
    std::shared_ptr<T> InstantiatePrefabForComponent(const ObjectPtr& prefab, const ObjectPtr& parent,
                                                     Args&&... args);
    template <class T, class... Args>
    std::shared_ptr<T> InstantiateComponentOnNewGameObject(const std::string& name, const ObjectPtr& parent,
                                                           Args&&... args);
    // Calls Construct on every component under `root` (a loaded scene, an object). An object with a
    // context of its own (ISubContext) is handed to that context instead, which builds its container
    // below this one and injects its own tree (so do InstantiatePrefab and its kin).
    void Inject(const ObjectPtr& root);

    void Start();
    void Start(Engine::FrameLoop* loop);
    void Teardown();
    bool IsStarted() const { return started_; }
    bool IsTornDown() const { return tornDown_; }

    // The type-erased core behind the templates of this layer.
    std::shared_ptr<void> ResolveErased(TypeId contract, const BindingId& id, TypeId consumer, bool optional);
    void ResolveAllErased(TypeId contract, const BindingId& id, TypeId consumer, bool localOnly,
                          std::vector<std::shared_ptr<void>>& out);
    bool HasBindingErased(TypeId contract, const BindingId& id, bool localOnly);
    Detail::BindingData& OpenStatement();
    void CloseStatement(Detail::BindingData& binding) noexcept;
    std::shared_ptr<Instantiator> SelfInstantiator();
    // A game object named `name` under the default parent, made once per container (pools park
    // their items under it).
    ObjectPtr GroupObject(const std::string& name);
    void Construct(IObject& component, Detail::Arguments* args);
    template <class T>
    std::shared_ptr<T> InstantiatePrefabForComponentWith(const ObjectPtr& prefab, const ObjectPtr& parent,
                                                         Detail::Arguments& args);
    void BuildSubContainer(Detail::SubContainerSource& source);
    void ResolveNonLazy();
    void ThrowIfTornDown() const;
    void KeepInstaller(std::shared_ptr<Installer> installer);

private:
    struct Key {
        TypeId type;
        BindingId id;
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const noexcept;
    };
    struct Entry {
        Detail::BindingData* binding;
        Detail::Caster cast;
    };
    struct FrameHooks;

    void InjectTree(const ObjectPtr& root);
    void Flush();
    void Finalize(Detail::BindingData& binding);
    void Withdraw(Detail::BindingData& binding);
    std::shared_ptr<void> Produce(Detail::BindingData& binding, TypeId contract, const BindingId& id,
                                  TypeId consumer);
    std::shared_ptr<void> Decorate(std::shared_ptr<void> value, TypeId contract, const BindingId& id,
                                   Container* found, const Detail::BindingData& decorated);
    bool IsAncestorOf(const Container* other) const;
    void ForgetChild(Container* child);

    Container* parent_;
    std::vector<std::shared_ptr<Container>> children_;
    std::vector<std::unique_ptr<Detail::BindingData>> bindings_;
    std::size_t flushed_ = 0;
    std::unordered_map<Key, std::vector<Entry>, KeyHash> index_;
    std::unordered_map<Key, std::vector<Detail::BindingData*>, KeyHash> decorators_;
    std::unordered_map<Key, std::vector<Detail::BindingData*>, KeyHash> singles_;
    std::vector<Detail::BindingData*> nonLazy_;
    std::vector<Detail::BindingData*> published_;
    std::vector<std::shared_ptr<Installer>> installers_;
    std::unordered_map<std::string, ObjectPtr> groups_;
    std::shared_ptr<Instantiator> instantiator_;
    std::shared_ptr<IObjectModel> objectModel_;
    ObjectPtr hierarchyRoot_;
    ObjectPtr defaultParent_;
    std::shared_ptr<Kernel> kernel_;
    std::unique_ptr<FrameHooks> hooks_;
    bool started_ = false;
    bool releasing_ = false;
    bool tornDown_ = false;
};

}  // namespace Kestrel::Di

#include "platform/di/detail/ContainerTemplates.h"
