/*
 * Pins down the rules of the dependency container on small classes made for each case. Bindings
 * are written first, as contract, target, scope and conditions; a resolve then picks the binding,
 * builds the object from its declared Dependencies and keeps or drops it by scope. Sub-containers
 * look to their parents, and decorators are laid over what was found. Wrong set-ups are expected
 * to throw InvalidOperationException, either at Start or at the resolve, with a message that names
 * the types concerned. Counters and logs at namespace or class level are shared between tests and
 * have to be reset by those that read them.
 */
#include "platform/di/Container.h"
#include "platform/di/Installer.h"
#include "platform/di/Instantiator.h"

#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/base/Exceptions.h"

namespace Kestrel::Di {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

struct IGreeter {
    virtual ~IGreeter() = default;
    virtual std::string Greet() = 0;
};
struct INamed {
    virtual ~INamed() = default;
};

// Counts how many were built, so tests see what the scopes share.
struct Greeter : IGreeter, INamed {
    Greeter() { ++built; }
    std::string Greet() override { return "hello"; }
    // Static, so it carries over from one test to the next unless SetUp resets it.
    static inline int built = 0;
};

struct Loud : IGreeter {
    std::string Greet() override { return "HELLO"; }
};

class ContainerTest : public ::testing::Test {
protected:
    void SetUp() override { Greeter::built = 0; }
    std::shared_ptr<Container> c = Container::Create();
};

TEST_F(ContainerTest, ScopesDecideHowManyInstancesExist) {
    // Single: one Greeter per container however many statements bind it so.
    c->Bind<IGreeter>().To<Greeter>().AsSingle();
    c->Bind<INamed>().To<Greeter>().AsSingle();
    // The two interface parts of one Greeter lie at different addresses, so both pointers are cast
    // back to the class before they are compared.
    EXPECT_EQ(static_cast<void*>(dynamic_cast<Greeter*>(c->Resolve<IGreeter>().get())),
              static_cast<void*>(dynamic_cast<Greeter*>(c->Resolve<INamed>().get())));
    EXPECT_EQ(Greeter::built, 1);

    // Cached: one per statement.
    auto other = Container::Create();
    other->Bind<IGreeter>().To<Greeter>().AsCached();
    other->Bind<INamed>().To<Greeter>().AsCached();
    other->Resolve<IGreeter>();
    other->Resolve<IGreeter>();
    other->Resolve<INamed>();
    // The count runs on: 1 from the single above and 2 here, one for each statement. The repeated
    // request for IGreeter builds nothing.
    EXPECT_EQ(Greeter::built, 3);

    // Transient: one per request.
    auto third = Container::Create();
    third->Bind<Greeter>().AsTransient();
    EXPECT_NE(third->Resolve<Greeter>(), third->Resolve<Greeter>());
    // Two requests bring the count from 3 to 5.
    EXPECT_EQ(Greeter::built, 5);
}

TEST_F(ContainerTest, OneStatementServesAllItsContracts) {
    c->BindInterfacesTo<Greeter, IGreeter, INamed>().AsSingle();
    // BindInterfacesTo leaves out the class itself, so only the contracts can be asked for.
    EXPECT_FALSE(c->HasBinding<Greeter>());
    auto greeter = c->Resolve<IGreeter>();
    // A sideways cast from one interface to the other, which works because both belong to the same
    // object.
    EXPECT_EQ(dynamic_cast<INamed*>(greeter.get()), c->Resolve<INamed>().get());

    auto withSelf = Container::Create();
    withSelf->BindInterfacesAndSelfTo<Greeter, IGreeter>().AsCached();
    EXPECT_EQ(withSelf->Resolve<Greeter>().get(), withSelf->Resolve<IGreeter>().get());
}

// Names its own contracts, so a binding can leave them out; Greeter has no such list and needs
// them in the statement.
struct Declared : IGreeter, INamed {
    using Interfaces = Types<IGreeter, INamed>;
    std::string Greet() override { return "declared"; }
};

TEST_F(ContainerTest, InterfacesCanBeListedByTheClass) {
    c->BindInterfacesTo<Declared>().AsSingle();
    EXPECT_EQ(c->Resolve<IGreeter>()->Greet(), "declared");
    EXPECT_TRUE(c->HasBinding<INamed>());
    EXPECT_FALSE(c->HasBinding<Declared>());
}

// Records the order in which constructors run.
std::vector<std::string> built;

struct First {
    // This is the vector of the namespace, not the counter Greeter::built, which has the same
    // name.
    First() { built.push_back("First"); }
};
struct Second {
    using Dependencies = Inject<std::shared_ptr<First>>;
    explicit Second(std::shared_ptr<First> first) : first(std::move(first)) { built.push_back("Second"); }
    std::shared_ptr<First> first;
};
struct Settings {
    int retries = 0;
};
// Lists Second before First although Second itself needs First. That separates the order of
// declaration from the order of construction.
struct Client {
    using Dependencies =
        Inject<std::shared_ptr<Second>, std::shared_ptr<First>, Settings, Optional<IGreeter>>;
    Client(std::shared_ptr<Second> second, std::shared_ptr<First> first, Settings settings,
           std::shared_ptr<IGreeter> greeter)
        : second(std::move(second)),
          first(std::move(first)),
          settings(settings),
          greeter(std::move(greeter)) {}
    std::shared_ptr<Second> second;
    std::shared_ptr<First> first;
    Settings settings;
    std::shared_ptr<IGreeter> greeter;
};

TEST_F(ContainerTest, DependenciesAreResolvedInTheDeclaredOrder) {
    built.clear();
    c->Bind<First>().AsSingle();
    c->Bind<Second>().AsSingle();
    c->BindInstance(Settings{3});
    c->Bind<Client>().AsSingle();

    auto client = c->Resolve<Client>();

    // Second is asked for first, but its own dependency has to exist before its constructor runs.
    // The container then reuses the single First for the client's second parameter, so it appears
    // once.
    EXPECT_THAT(built, ElementsAre("First", "Second"));
    EXPECT_EQ(client->second->first, client->first);
    EXPECT_EQ(client->settings.retries, 3);
    EXPECT_EQ(client->greeter, nullptr);  // optional and unbound
}

struct Graph {};
// Three constructors the declared graph would reach; the marked one is the container's.
struct Scatter {
    using Dependencies = Inject<InjectionConstructor, std::shared_ptr<Graph>>;
    Scatter() = default;
    // Also accepts a graph alone, because of the default seed. The marker in Dependencies is what
    // keeps the container away from it.
    explicit Scatter(std::shared_ptr<Graph> graph, int seed = 270369) : graph(std::move(graph)), seed(seed) {}
    Scatter(InjectionConstructor, std::shared_ptr<Graph> graph)
        : graph(std::move(graph)), withPathfind(true) {}
    std::shared_ptr<Graph> graph;
    int seed = 0;
    // Set by the marked constructor alone, so it shows which one ran.
    bool withPathfind = false;
};

// Services arrive in two steps: the constructor's, then the injection method's.
struct Spawn {
    using Dependencies = Inject<std::shared_ptr<First>>;
    explicit Spawn(std::shared_ptr<First> first) : first(std::move(first)) { built.push_back("Spawn"); }
    // Called by the container after construction. The parameters are resolved like those of a
    // constructor; a service may be taken by value and settings by const reference.
    void Construct(std::shared_ptr<Second> second, const Settings& settings, int tag) {
        // By now the constructor has to have stored first; the text logged tells whether it did.
        built.push_back(first ? "Construct after the constructor" : "Construct first");
        this->second = std::move(second);
        this->settings = settings;
        this->tag = tag;
    }
    using InjectionMethod = Method<&Spawn::Construct>;
    std::shared_ptr<First> first;
    std::shared_ptr<Second> second;
    Settings settings;
    int tag = 0;
};
// The method of a base serves the derived class, and ids are declared as for a constructor.
struct NamedSpawn : Spawn {
    using InjectionMethod =
        Method<&Spawn::Construct, Inject<std::shared_ptr<Second>, Named<"Spawn", Settings>, int>>;
    using Spawn::Spawn;
};
// No Dependencies: default-constructed, then the method.
struct MethodOnly {
    // Since C++17 noexcept is part of a method's type, so this checks that such a method is
    // accepted as well.
    void Setup(std::shared_ptr<First> given) noexcept { first = std::move(given); }
    using InjectionMethod = Method<&MethodOnly::Setup>;
    std::shared_ptr<First> first;
};

TEST_F(ContainerTest, AClassNamesItsInjectionConstructorAndItsInjectionMethod) {
    built.clear();
    c->Bind<Graph>().AsSingle();
    c->Bind<Scatter>().AsTransient();
    auto scatter = c->Resolve<Scatter>();
    EXPECT_TRUE(scatter->withPathfind);
    EXPECT_EQ(scatter->graph, c->Resolve<Graph>());

    c->Bind<First>().AsSingle();
    c->Bind<Second>().AsSingle();
    c->BindInstance(Settings{3});
    c->BindInstance(Settings{5}).WithId("Spawn");
    // The constructor of Spawn has no int, so 42 can only fill the tag of Construct: arguments
    // reach both steps.
    c->Bind<Spawn>().AsSingle().WithArguments(42);
    auto spawn = c->Resolve<Spawn>();
    // Second is needed by the method and not by the constructor, so it is built between the two.
    EXPECT_THAT(built, ElementsAre("First", "Spawn", "Second", "Construct after the constructor"));
    EXPECT_EQ(spawn->second, c->Resolve<Second>());
    EXPECT_EQ(spawn->settings.retries, 3);
    EXPECT_EQ(spawn->tag, 42);

    // Instantiate and lists build the same way.
    c->Bind<Spawn>().To<NamedSpawn>().AsTransient().WithArguments(7);
    // Builds the class directly, without its binding, so the tag is the 8 given here and not the 7
    // of the statement above. The 5 retries come from the Settings with the id "Spawn".
    auto named = c->Instantiate<NamedSpawn>(8);
    EXPECT_EQ(named->settings.retries, 5);
    EXPECT_EQ(named->tag, 8);
    auto spawns = c->ResolveAll<Spawn>();
    ASSERT_EQ(spawns.size(), 2u);
    // The list follows the order of the statements: index 0 is the single with 42, index 1 the
    // transient with 7.
    EXPECT_EQ(spawns[1]->tag, 7);
    EXPECT_EQ(c->Instantiate<MethodOnly>()->first, c->Resolve<First>());

    // What the method lacks fails the build, naming it.
    auto empty = Container::Create();
    empty->Bind<First>().AsSingle();
    try {
        // First is bound and the tag is given, so the constructor succeeds and it is the method's
        // Second that cannot be found.
        empty->Instantiate<Spawn>(1);
        FAIL() << "Construct's Second is not bound";
    } catch (const InvalidOperationException& error) {
        EXPECT_THAT(error.what(),
                    HasSubstr("Second, which Kestrel::Di::(anonymous namespace)::Spawn depends on"));
    }
}

enum class TokenIds { Session, Stage };
// Stage has the value 1 here as in TokenIds. An id therefore has to be compared by its enum type
// as well as by its number.
enum class GroupIds { Global, Stage };

// Ids are declared per parameter, either an enum value or a text, and wrap the type that is
// wanted.
struct Spawner {
    using Dependencies = Inject<Id<TokenIds::Stage, std::string>, Named<"TimeToUpdateSpawnPoint", float>>;
    Spawner(std::string token, float time) : token(std::move(token)), time(time) {}
    std::string token;
    float time;
};

TEST_F(ContainerTest, IdsTellBindingsOfOneContractApart) {
    c->BindInstance(std::string("session")).WithId(TokenIds::Session);
    c->BindInstance(std::string("stage")).WithId(TokenIds::Stage);
    c->BindInstance(std::string("global group")).WithId(GroupIds::Global);
    c->BindInstance(2.5f).WithId("TimeToUpdateSpawnPoint");
    c->Bind<Spawner>().AsTransient();

    // A bound value is handed out through a pointer, hence the dereference; TryResolve uses null
    // for "not bound".
    EXPECT_EQ(*c->Resolve<std::string>(TokenIds::Session), "session");
    EXPECT_EQ(*c->Resolve<std::string>(GroupIds::Global), "global group");
    // Same underlying value, another enum: no binding.
    EXPECT_EQ(c->TryResolve<std::string>(GroupIds::Stage), nullptr);
    // Three strings are bound, but all with ids. A request without an id does not fall back to
    // them.
    EXPECT_EQ(c->TryResolve<std::string>(), nullptr);

    auto spawner = c->Resolve<Spawner>();
    EXPECT_EQ(spawner->token, "stage");
    EXPECT_FLOAT_EQ(spawner->time, 2.5f);
}

struct Storage {
    using Dependencies = Inject<std::string, std::shared_ptr<First>, int>;
    Storage(std::string directory, std::shared_ptr<First> first, int version)
        : directory(std::move(directory)), first(std::move(first)), version(version) {}
    std::string directory;
    std::shared_ptr<First> first;
    int version;
};

TEST_F(ContainerTest, ExtraArgumentsFillTheParametersOfTheirTypes) {
    c->Bind<First>().AsSingle();
    // The arguments are in another order than the parameters and still fit, as they are matched by
    // type; the literal fills the std::string. First is not given and comes from the container.
    c->Bind<Storage>().AsSingle().WithArguments(7, "/data/persistent");

    auto storage = c->Resolve<Storage>();
    EXPECT_EQ(storage->directory, "/data/persistent");
    EXPECT_EQ(storage->version, 7);
    EXPECT_EQ(storage->first, c->Resolve<First>());

    auto made = c->Instantiate<Storage>(std::string("/tmp"), 2);
    EXPECT_EQ(made->directory, "/tmp");
    // Instantiate makes a new object and leaves the single untouched.
    EXPECT_NE(made, storage);
}

TEST_F(ContainerTest, AnArgumentThatFillsNothingIsAnError) {
    c->BindInstance(std::string("dir"));
    c->BindInstance(1);
    c->Bind<First>().AsSingle();
    try {
        // Everything Storage needs is bound, so the leftover argument is the one possible cause of
        // failure. A double is not converted to fill the int.
        c->Instantiate<Storage>(1.5);  // no double parameter
        FAIL() << "an unused argument must fail";
    } catch (const InvalidOperationException& error) {
        EXPECT_THAT(error.what(), HasSubstr("double"));
        EXPECT_THAT(error.what(), HasSubstr("Storage"));
    }
}

// A raw pointer says nothing about ownership, so the borrower depends on the lender keeping the
// object alive.
struct Borrower {
    using Dependencies = Inject<First*>;
    explicit Borrower(First* lent) : lent(lent) {}
    First* lent;
};

TEST_F(ContainerTest, ARawPointerIsTakenFromTheArgumentsAndNeverResolved) {
    First lent;
    EXPECT_EQ(c->Instantiate<Borrower>(&lent)->lent, &lent);
    // Now a First is bound, and the request still fails: a raw pointer has to be passed by the
    // caller.
    c->Bind<First>().AsSingle();
    EXPECT_THROW(c->Instantiate<Borrower>(), InvalidOperationException) << "a bound First is not lent";
}

struct Consumer {
    using Dependencies = Inject<std::vector<std::shared_ptr<IGreeter>>>;
    explicit Consumer(std::vector<std::shared_ptr<IGreeter>> greeters) : greeters(std::move(greeters)) {}
    std::vector<std::shared_ptr<IGreeter>> greeters;
};

TEST_F(ContainerTest, ListsHoldEveryBindingInBindingOrderOuterContainersFirst) {
    c->Bind<IGreeter>().To<Loud>().AsSingle();
    auto sub = c->CreateSubContainer();
    sub->Bind<IGreeter>().To<Greeter>().AsSingle();
    // Loud is bound again here, in the sub-container, so the list has to show it twice: "HELLO"
    // from the parent, then "hello" and "HELLO" from the sub-container.
    sub->Bind<IGreeter>().To<Loud>().AsCached();
    sub->Bind<Consumer>().AsSingle();

    std::vector<std::string> greetings;
    for (const auto& greeter : sub->Resolve<Consumer>()->greeters) {
        greetings.push_back(greeter->Greet());
    }
    EXPECT_THAT(greetings, ElementsAre("HELLO", "hello", "HELLO"));
    // A single request where two bindings match is an error, naming the contract.
    try {
        // The message counts 2 although the parent holds a third: a single request stops at the
        // nearest container that has the contract, while a list collects from all levels.
        sub->Resolve<IGreeter>();
        FAIL();
    } catch (const InvalidOperationException& error) {
        EXPECT_THAT(error.what(), HasSubstr("2 bindings of Kestrel::Di::(anonymous namespace)::IGreeter"));
    }
}

struct Joystick {};
// The joystick is optional, so a consumer that may not see it gets null instead of an error.
struct JoystickLocker {
    using Dependencies = Inject<Optional<Joystick>>;
    explicit JoystickLocker(std::shared_ptr<Joystick> joystick) : joystick(std::move(joystick)) {}
    std::shared_ptr<Joystick> joystick;
};
// Derives from JoystickLocker just as Stranger does, but is named in the condition. The pair shows
// that the condition compares the exact class and that being derived from a listed one is not
// enough.
struct JoystickHint : JoystickLocker {
    using JoystickLocker::JoystickLocker;
};
struct Stranger : JoystickLocker {
    using JoystickLocker::JoystickLocker;
};

TEST_F(ContainerTest, ABindingForOneConsumerIsInvisibleToOthers) {
    auto joystick = std::make_shared<Joystick>();
    c->BindInstance(joystick).WhenInjectedInto<JoystickLocker, JoystickHint>();
    c->Bind<JoystickLocker>().AsSingle();
    c->Bind<JoystickHint>().AsSingle();
    c->Bind<Stranger>().AsSingle();

    EXPECT_EQ(c->Resolve<JoystickLocker>()->joystick, joystick);
    EXPECT_EQ(c->Resolve<JoystickHint>()->joystick, joystick);
    EXPECT_EQ(c->Resolve<Stranger>()->joystick, nullptr);
    // A direct request has no consumer, so the condition cannot hold and nothing is found.
    EXPECT_EQ(c->TryResolve<Joystick>(), nullptr);
}

TEST_F(ContainerTest, BindIfNotBoundYieldsToEarlierBindingsHereAndAbove) {
    c->Bind<IGreeter>().To<Loud>().AsSingle();
    auto sub = c->CreateSubContainer();
    // The parent's Loud counts as bound, so this statement drops out and "hello" is not reached.
    sub->Bind<IGreeter>().To<Greeter>().AsSingle().IfNotBound();
    sub->Bind<INamed>().To<Greeter>().AsSingle().IfNotBound();
    // The statement before it has just bound INamed, so this one yields. Of two such statements in
    // one container the earlier wins.
    sub->Bind<INamed>().To<Declared>().AsSingle().IfNotBound();

    EXPECT_EQ(sub->Resolve<IGreeter>()->Greet(), "HELLO");
    EXPECT_NE(dynamic_cast<Greeter*>(sub->Resolve<INamed>().get()), nullptr);
}

struct IHandler {
    virtual ~IHandler() = default;
    virtual std::string Chain() = 0;
};
struct Sender : IHandler {
    std::string Chain() override { return "send"; }
};
// The name is a template argument, so each name makes a class of its own that the container can
// tell apart.
template <const char* Name>
struct Wrapping : IHandler {
    using Dependencies = Inject<std::shared_ptr<IHandler>>;
    explicit Wrapping(std::shared_ptr<IHandler> inner) : inner(std::move(inner)) {}
    // Puts its own name before the inner chain, so the text reads from the outermost wrapper to
    // the sender.
    std::string Chain() override { return std::string(Name) + ">" + inner->Chain(); }
    std::shared_ptr<IHandler> inner;
};
// Named arrays at namespace scope, because a string literal cannot be a template argument.
constexpr char kLog[] = "log";
constexpr char kRetry[] = "retry";
constexpr char kUrl[] = "url";
constexpr char kJson[] = "json";

TEST_F(ContainerTest, DecoratorsWrapInStatementOrderWhereverTheyAreDeclared) {
    // A derived installer adds its decorators before the base binds the sender; each later
    // decorator still wraps those declared before it.
    c->Decorate<IHandler>().With<Wrapping<kLog>>();
    c->Decorate<IHandler>().With<Wrapping<kRetry>>();
    c->Bind<IHandler>().To<Sender>().AsSingle();
    c->Decorate<IHandler>().With<Wrapping<kUrl>>();
    c->Decorate<IHandler>().With<Wrapping<kJson>>();

    auto handler = c->Resolve<IHandler>();
    // Declared as log, retry, url, json, so log sits next to the sender and json, the last, is
    // outermost. The place of the Bind among them makes no difference.
    EXPECT_EQ(handler->Chain(), "json>url>retry>log>send");
    // The sender is single, so its wrapped form is shared too and no new chain is built.
    EXPECT_EQ(c->Resolve<IHandler>(), handler);
}

TEST_F(ContainerTest, ADecoratorInAChildWrapsTheParentsBindingForResolutionsThroughTheChild) {
    c->Bind<IHandler>().To<Sender>().AsSingle();
    auto scene = c->CreateSubContainer();
    scene->Decorate<IHandler>().With<Wrapping<kLog>>();
    auto stage = scene->CreateSubContainer();

    EXPECT_EQ(scene->Resolve<IHandler>()->Chain(), "log>send");
    // The stage adds no decorator, so it shares the scene's chain instead of wrapping the sender
    // again.
    EXPECT_EQ(stage->Resolve<IHandler>(), scene->Resolve<IHandler>());
    // The parent's own view stays bare: a decorator works downwards from the container that
    // declares it.
    EXPECT_EQ(c->Resolve<IHandler>()->Chain(), "send");
}

struct Counted : IHandler {
    std::string Chain() override { return "item" + std::to_string(number); }
    // Each object takes the next number when it is built, so a chain's text tells which instance
    // it wraps.
    int number = ++made;
    static inline int made = 0;
};
struct ListOfHandlers {
    using Dependencies = Inject<std::vector<std::shared_ptr<IHandler>>>;
    explicit ListOfHandlers(std::vector<std::shared_ptr<IHandler>> handlers)
        : handlers(std::move(handlers)) {}
    std::vector<std::shared_ptr<IHandler>> handlers;
};

std::vector<std::string> Chains(const std::vector<std::shared_ptr<IHandler>>& handlers) {
    std::vector<std::string> chains;
    for (const auto& handler : handlers) {
        chains.push_back(handler->Chain());
    }
    return chains;
}

TEST_F(ContainerTest, DecoratorsWrapEveryItemOfAListAsTheyWrapASingleResolution) {
    // The numbers in the expected texts start at 1 only if the counter does.
    Counted::made = 0;
    c->Bind<IHandler>().To<Sender>().AsSingle();
    auto scene = c->CreateSubContainer();
    scene->Decorate<IHandler>().With<Wrapping<kRetry>>();
    // Stands between the two decorators on purpose: both wrap it, whichever side they are declared
    // on.
    scene->Bind<IHandler>().To<Counted>().AsTransient();
    scene->Decorate<IHandler>().With<Wrapping<kLog>>();
    scene->Bind<ListOfHandlers>().AsTransient();

    // Every item, the parent's too, through the decorators between its container and the requester.
    auto first = scene->Resolve<ListOfHandlers>()->handlers;
    EXPECT_THAT(Chains(first), ElementsAre("log>retry>send", "log>retry>item1"));
    // The transient item is built anew for this list and becomes item2; the parent's sender is the
    // same as before.
    EXPECT_THAT(Chains(scene->ResolveAll<IHandler>()), ElementsAre("log>retry>send", "log>retry>item2"));
    // A shared instance has one decorated chain however it is reached; a transient one gets its own.
    auto second = scene->Resolve<ListOfHandlers>()->handlers;
    // Compares the outer wrappers, so it shows that the chain itself is kept and not just the
    // sender within it.
    EXPECT_EQ(second[0], first[0]);
    EXPECT_NE(second[1], first[1]);
    EXPECT_EQ(c->ResolveAll<IHandler>()[0]->Chain(), "send");
}

TEST_F(ContainerTest, MethodBindingsRunPerRequestUnlessScoped) {
    int calls = 0;
    c->Bind<int>().FromMethod([&calls] { return ++calls; });
    // The counter is raised before it is multiplied. After two plain requests it goes to 3, giving
    // 300; AsSingle keeps that, where a second run would give 400. The method may also take the
    // context.
    c->Bind<int>().WithId("once").FromMethod([&calls](InjectContext&) { return ++calls * 100; }).AsSingle();

    EXPECT_EQ(*c->Resolve<int>(), 1);
    EXPECT_EQ(*c->Resolve<int>(), 2);
    EXPECT_EQ(*c->Resolve<int>("once"), 300);
    EXPECT_EQ(*c->Resolve<int>("once"), 300);
}

TEST_F(ContainerTest, FromResolveHandsOutTheObjectBoundElsewhere) {
    c->Bind<Greeter>().AsSingle();
    // Asks the container for Greeter instead of building one, so the scope is that of the binding
    // above.
    c->Bind<IGreeter>().To<Greeter>().FromResolve();
    EXPECT_EQ(c->Resolve<IGreeter>().get(), static_cast<IGreeter*>(c->Resolve<Greeter>().get()));
}

TEST_F(ContainerTest, NonLazyInstancesAreBuiltAtStartAndOthersOnFirstUse) {
    c->Bind<IGreeter>().To<Greeter>().AsSingle().NonLazy();
    // Cached, so this statement has an instance of its own. That keeps it apart from the non-lazy
    // single: the count is 1 after Start and 2 after the first use.
    c->Bind<INamed>().To<Greeter>().AsCached();
    EXPECT_EQ(Greeter::built, 0);
    c->Start(nullptr);
    EXPECT_EQ(Greeter::built, 1);
    c->Resolve<INamed>();
    EXPECT_EQ(Greeter::built, 2);
}

TEST_F(ContainerTest, OnInstantiatedSeesEachInstanceBeforeAnyoneElse) {
    std::vector<Greeter*> seen;
    // The callback runs for each built instance, before the request returns it. Two transients
    // therefore give two entries, in the order of the requests.
    c->Bind<Greeter>().AsTransient().OnInstantiated(
        [&seen](const std::shared_ptr<Greeter>& greeter) { seen.push_back(greeter.get()); });
    auto first = c->Resolve<Greeter>();
    auto second = c->Resolve<Greeter>();
    EXPECT_THAT(seen, ElementsAre(first.get(), second.get()));
}

// Holds the means to get a Greeter rather than the Greeter itself, so building this class does not
// build the other.
struct Later {
    using Dependencies = Inject<Lazy<Greeter>>;
    explicit Later(Lazy<Greeter> greeter) : greeter(std::move(greeter)) {}
    Lazy<Greeter> greeter;
};

TEST_F(ContainerTest, LazyDependenciesAreResolvedOnFirstUse) {
    c->Bind<Greeter>().AsSingle();
    c->Bind<Later>().AsSingle();
    auto later = c->Resolve<Later>();
    EXPECT_EQ(Greeter::built, 0);
    // Get goes through the same binding as a direct request, so it yields the single and the count
    // ends at 1.
    EXPECT_EQ(later->greeter.Get(), c->Resolve<Greeter>());
    EXPECT_EQ(Greeter::built, 1);
}

// Asks with an id, so that the error has a contract, an id and a consumer to name.
struct NeedsGreeter {
    using Dependencies = Inject<Id<TokenIds::Stage, std::shared_ptr<IGreeter>>>;
    explicit NeedsGreeter(std::shared_ptr<IGreeter>) {}
};

TEST_F(ContainerTest, AMissingBindingNamesTheContractItsIdAndWhoNeedsIt) {
    c->Bind<NeedsGreeter>().AsSingle();
    try {
        c->Resolve<NeedsGreeter>();
        FAIL();
    } catch (const InvalidOperationException& error) {
        const std::string message = error.what();
        // An enum id is printed as its type and number; Stage is the second value of TokenIds,
        // hence 1.
        EXPECT_THAT(message,
                    HasSubstr("nothing is bound to Kestrel::Di::(anonymous namespace)::IGreeter with id "
                              "Kestrel::Di::(anonymous namespace)::TokenIds(1)"));
        EXPECT_THAT(message, HasSubstr("NeedsGreeter depends on"));
    }
    EXPECT_THROW(c->Resolve<Greeter>(), InvalidOperationException);
}

// Declared ahead because the three classes refer to each other in a ring. A shared_ptr to an
// incomplete type is enough for the lists and the constructors.
struct CycleB;
struct CycleA {
    using Dependencies = Inject<std::shared_ptr<CycleB>>;
    explicit CycleA(std::shared_ptr<CycleB>) {}
};
struct CycleC;
struct CycleB {
    using Dependencies = Inject<std::shared_ptr<CycleC>>;
    explicit CycleB(std::shared_ptr<CycleC>) {}
};
struct CycleC {
    using Dependencies = Inject<std::shared_ptr<CycleA>>;
    explicit CycleC(std::shared_ptr<CycleA>) {}
};

TEST_F(ContainerTest, ACycleIsReportedWithItsPath) {
    struct Case {
        const char* name;
        bool transient;
    };
    // Both scopes are tried, as neither has a finished object to offer when the ring closes; with
    // transients an unnoticed cycle would recurse without end.
    for (const Case& test : {Case{"single", false}, Case{"transient", true}}) {
        auto container = Container::Create();
        if (test.transient) {
            container->Bind<CycleA>().AsTransient();
            container->Bind<CycleB>().AsTransient();
            container->Bind<CycleC>().AsTransient();
        } else {
            container->Bind<CycleA>().AsSingle();
            container->Bind<CycleB>().AsSingle();
            container->Bind<CycleC>().AsSingle();
        }
        try {
            // Starts in the middle of the ring, so the reported path has to begin and end with
            // CycleB: it follows the request and not the order of the bindings.
            container->Resolve<CycleB>();
            // Unlike FAIL, this does not leave the test, so the second case still runs.
            ADD_FAILURE() << test.name;
        } catch (const InvalidOperationException& error) {
            EXPECT_THAT(error.what(),
                        HasSubstr("circular dependency: Kestrel::Di::(anonymous namespace)::CycleB -> "
                                  "Kestrel::Di::(anonymous namespace)::CycleC -> "
                                  "Kestrel::Di::(anonymous namespace)::CycleA -> "
                                  "Kestrel::Di::(anonymous namespace)::CycleB"))
                << test.name;
        }
    }
    // A binding that resolves itself is a cycle too.
    c->Bind<Greeter>().FromResolve();
    // The request for Greeter leads to the same statement again, a ring of one.
    EXPECT_THROW(c->Resolve<Greeter>(), InvalidOperationException);
}

TEST_F(ContainerTest, BindingOneClassTwiceAsSingleToOneContractFails) {
    struct Case {
        const char* name;
        // A plain function pointer suffices, because the lambdas below capture nothing.
        void (*bind)(Container&);
    };
    const Case cases[] = {
        {"same contract",
         [](Container& c) {
             // The same single bound to two different contracts is fine and shares one object;
             // here the contract is the same as well, which makes the second statement a
             // duplicate.
             c.Bind<IGreeter>().To<Greeter>().AsSingle();
             c.Bind<IGreeter>().To<Greeter>().AsSingle();
         }},
        {"arguments",
         [](Container& c) {
             // Different arguments do not make different singles: one object could not be built
             // from both sets.
             c.Bind<Storage>().AsSingle().WithArguments(1, "a");
             c.Bind<Storage>().AsSingle().WithArguments(2, "b");
         }},
    };
    for (const Case& test : cases) {
        auto container = Container::Create();
        test.bind(*container);
        // The statements themselves are accepted; the conflict comes out at Start, before anything
        // is resolved.
        EXPECT_THROW(container->Start(nullptr), InvalidOperationException) << test.name;
    }
    // Different ids are different singles.
    c->Bind<Greeter>().WithId("a").AsSingle();
    c->Bind<Greeter>().WithId("b").AsSingle();
    EXPECT_NE(c->Resolve<Greeter>("a"), c->Resolve<Greeter>("b"));
}

TEST_F(ContainerTest, AStatementWithoutSourceOrScopeIsReported) {
    // Says what to build but neither where it comes from nor how long it is kept. The container
    // can tell that a statement is unfinished only later, so the report comes with Start.
    c->Bind<IGreeter>().To<Greeter>();
    try {
        c->Start(nullptr);
        FAIL();
    } catch (const InvalidOperationException& error) {
        EXPECT_THAT(error.what(), HasSubstr("Bind<Kestrel::Di::(anonymous namespace)::IGreeter>()"));
        EXPECT_THAT(error.what(), HasSubstr("no source and no scope"));
    }
}

TEST_F(ContainerTest, ResolvingWhileAStatementIsWrittenSeesOnlyTheEarlierBindings) {
    c->BindInstance(std::string("earlier"));
    // The Bind of int starts first, then its argument resolves the string.
    c->Bind<int>().FromInstance(static_cast<int>(c->Resolve<std::string>()->size()));
    // "earlier" has 7 letters. The resolve inside the argument runs while the statement for int is
    // still open, and must not take that half-written statement for a fault.
    EXPECT_EQ(*c->Resolve<int>(), 7);
}

// An installer found by type is built through the container: it gets what is bound and its arguments.
class AdapterInstaller final : public Installer {
public:
    using Dependencies = Inject<Settings, std::string>;
    AdapterInstaller(Settings settings, std::string key) : settings(settings), key(std::move(key)) {}
    void InstallBindings(Container& c) override {
        // Joins both sources into one value that the test can read: the key from the argument and
        // the number from the bound Settings.
        c.BindInstance(key + std::to_string(settings.retries)).WithId("key");
    }
    Settings settings;
    std::string key;
};

TEST_F(ContainerTest, AnInstallerThatDeclaresDependenciesIsBuiltThroughTheContainer) {
    // Has to come before Install, since the installer's constructor is given the bound Settings.
    // The literal passed to Install fills the string, giving "attribution-" and 4.
    c->BindInstance(Settings{4});
    c->Install<AdapterInstaller>("attribution-");
    EXPECT_EQ(*c->Resolve<std::string>("key"), "attribution-4");
}

TEST_F(ContainerTest, ATornDownContainerRefusesWork) {
    c->Bind<Greeter>().AsSingle();
    // The container provides this without a binding. It is fetched before the teardown to show
    // that an instantiator still held by someone refuses work as well.
    auto instantiator = c->Resolve<Instantiator>();
    c->Teardown();
    EXPECT_THROW(c->Resolve<Greeter>(), InvalidOperationException);
    // Even writing a new statement is refused, so a container cannot be filled again after its
    // teardown; a new one has to be created.
    EXPECT_THROW(c->Bind<Greeter>(), InvalidOperationException);
    EXPECT_THROW(instantiator->Instantiate<Greeter>(), InvalidOperationException);
}

}  // namespace
}  // namespace Kestrel::Di
