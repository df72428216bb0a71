#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/models/IObjectIdProvider.h"
#include "buildings/construction/ConstructionModel.h"
#include "buildings/construction/ConstructionView.h"
#include "buildings/records/ConstructionSiteState.h"
#include "items/animation/ResourceDynamicPickupAnimator.h"
#include "items/components/InventoryModel.h"
#include "items/components/ItemDataModels.h"
#include "items/components/ItemStorage.h"
#include "items/components/ItemTemplate.h"
#include "items/loaders/ItemTemplateRequestSystem.h"
#include "platform/base/Exceptions.h"
#include "platform/ecs/World.h"
#include "platform/engine/objects/EngineObjectModel.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/tween/TweenManager.h"
#include "quests/events/QuestEventHandler.h"
#include "quests/events/QuestEvents.h"
#include "stages/CurrentStageProvider.h"
#include "stages/IStageStateRepository.h"
#include "stages/components/IsLoadingFlag.h"
#include "support/EngineHarness.h"
#include "units/player/PlayerComponents.h"
#include "world/ICobbleWorld.h"

namespace Cobbleton::Buildings {
namespace {

using Kestrel::Engine::GameObject;

// The smallest world a site can run in: Get returns a real entity world, the system calls do
// nothing and the player transform is an empty reference. The member is public so tests can create
// entities and read events directly.
class SiteWorld final : public Ecs::ICobbleWorld {
public:
    void PushSystems(const std::shared_ptr<Ecs::Systems::WorldSystemGroup>&) override {}
    void PopSystems() override {}
    void RemoveSystems(const std::shared_ptr<Ecs::Systems::WorldSystemGroup>&) override {}
    Kestrel::Ecs::World& Get() override { return world; }
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> GetPlayerTransform() override { return {}; }
    bool IsWorldReady() override { return true; }
    void Dispose() override {}

    Kestrel::Ecs::World world;
};

// Keeps build events as pairs of object id and animation-done flag, in the order published. Other
// quest events are dropped, so an empty list means no build was reported, not that the bus was
// silent.
class RecordingBus final : public Quest::QuestEventHandler {
public:
    std::vector<std::pair<std::string, bool>> built;

protected:
    void Publish(const Quest::QuestEvent& event) override {
        if (const auto* build = dynamic_cast<const Quest::BuildObjectEvent*>(&event)) {
            built.emplace_back(build->ObjectId, build->isAnimationDone);
        }
    }
};

// Stands in for the balloon display. It notes whether a balloon is up and logs the counts of each
// price it is given; Spawn and SetPrices write to the same history, so the log does not tell them
// apart.
class CountingBalloons final : public IPriceBalloonSpawner {
public:
    std::shared_ptr<Ui::PriceBalloon> Spawn(const std::vector<Items::CountedEntityItem>& prices,
                                            Kestrel::Engine::Transform*, Items::ResourceDynamicPickupAnimator*) override {
        shown = true;
        Record(prices);
        // The aliasing constructor with an empty owner gives a pointer that is not null but owns
        // nothing, so releasing it deletes nothing. It carries the spawner's own address and must
        // never be dereferenced as a balloon.
        return std::shared_ptr<Ui::PriceBalloon>(std::shared_ptr<void>(), reinterpret_cast<Ui::PriceBalloon*>(this));
    }
    void SetPrices(Ui::PriceBalloon&, const std::vector<Items::CountedEntityItem>& prices,
                   Kestrel::Engine::Transform*) override {
        Record(prices);
    }
    // The history is kept, so a test can still read what was shown before the balloon went.
    void Despawn(const std::shared_ptr<Ui::PriceBalloon>&) override { shown = false; }

    // Adds one list per call, with counts in price order and without the item ids: a price of 7
    // wood becomes {7}.
    void Record(const std::vector<Items::CountedEntityItem>& prices) {
        std::vector<int> counts;
        for (const auto& price : prices) {
            counts.push_back(price.count);
        }
        history.push_back(counts);
    }
    bool shown = false;
    std::vector<std::vector<int>> history;
};

// A site priced in wood (and stone), a player holding some, frames of 0.01 s, flights of 0.25 s.
struct Rig {
    Rig() {
        // The pool is given its object model before Setup supplies the factory for its views.
        viewPool->SetObjects(std::make_shared<Kestrel::Engine::EngineObjectModel>(engine.runtime), nullptr);
        viewPool->Setup(Kestrel::Di::MemoryPoolSettings{}, [] {
            auto& view = GameObject::Create("View").AddComponent<Items::ResourceAnimationView>();
            // Flights last 25 frames at the rig's 0.01 s. Tests that step 0.3 s or more after the
            // last payment therefore outlast the views in the air.
            view.resourceAnimationFollowComponent.duration = 0.25f;
            return std::static_pointer_cast<Items::ResourceAnimationView>(view.shared_from_this());
        });
        auto& site = GameObject::Create("Site");
        animator = std::static_pointer_cast<Items::ResourceDynamicPickupAnimator>(
            site.AddComponent<Items::ResourceDynamicPickupAnimator>().shared_from_this());
        animator->Construct(viewPool, world, nullptr, session.Token(), stage.Token());
        output = &GameObject::Create("Output").GetTransform();
        output->SetPosition({3, 0, 0});
        auto& ecs = world->world;
        player = ecs.CreateEntity();
        // This component marks the entity as the player's unit; an entity with just a pickup
        // transform pays nothing.
        ecs.GetStash<Units::PlayerUnit>().Set(player, {});
        // Both transforms belong to the same object, so destroying that object takes away
        // everything the activator points at.
        ecs.GetStash<Items::PickupTransformComponent>().Set(player, {output, output});
    }

    std::shared_ptr<Items::ItemDataModel> Model(const std::string& id) {
        auto model = std::make_shared<Items::ResourceDataModel>();
        model->SetName(id);
        return model;
    }
    // The id is written through the reference that Add returns, so the template is complete before
    // its entity is handed out.
    Kestrel::Ecs::Entity Template(const std::string& id) {
        const auto entity = world->world.CreateEntity();
        world->world.GetStash<Items::ItemTemplate>().Add(entity).id = id;
        return entity;
    }
    // Builds and initialises the site; the request system's part is played here.
    std::shared_ptr<ConstructionModel> Make(std::vector<std::pair<std::string, int>> price,
                                            std::vector<std::pair<std::string, int>> held) {
        // The price has to be in the settings before the model is constructed, because the
        // constructor publishes the template requests. Entries are appended, so a second Make on
        // the same rig would extend the first price; tests with several cases build a new rig for
        // each.
        for (const auto& [id, count] : price) {
            settings->buildCostData.push_back({Model(id), count});
        }
        auto model = std::make_shared<ConstructionModel>(Kestrel::Di::InjectionConstructor{}, "Tile_5", settings,
                                                         inventory, balloons, world,
                                                         Kestrel::Engine::Ref<Kestrel::Engine::Transform>(),
                                                         animator, bus, session.Token());
        auto& requests = world->world.GetEvent<Items::ItemTemplateRequestEvent>();
        // Makes the requests published by the constructor readable; the loop below would find none
        // without it.
        requests.BeginFrame();
        std::vector<Items::CountedEntityItem> items;
        for (const auto& request : requests) {
            const auto entity = Template(request.model->Id());
            // The request is const here, so the promise is copied; the copy completes the same
            // request.
            auto promise = request.itemPromise;
            promise.TrySetResult(entity);
            for (const auto& [id, count] : held) {
                if (id == request.model->Id()) {
                    // The inventory holds the very entity the request was answered with, which
                    // ties held items to the price. An item in `held` that the price does not name
                    // is never added.
                    items.emplace_back(entity, count);
                }
            }
        }
        // The inventory is filled before the model initialises, so the player's holdings are in
        // place from the start.
        inventory->Initialize(items);
        model->Initialize();
        return model;
    }
    int Held(const std::string& id) const { return inventory->GetItemCount(id); }
    // Runs frames until `seconds` have passed, recording what each payment took.
    void Step(float seconds, std::vector<int>* payments = nullptr, const std::string& id = "RES_WOOD") {
        // A payment is seen as the drop in the held count between two frames. Two payments of the
        // same item within one frame would be logged as a single sum.
        int last = Held(id);
        // Half a frame is added before truncating, so a quotient slightly below a whole number
        // does not lose a frame: 0.25 s gives 25 frames.
        const int frames = static_cast<int>(seconds / 0.01f + 0.5f);
        for (int i = 0; i < frames; ++i) {
            engine.RunFrame();
            if (payments != nullptr && Held(id) != last) {
                payments->push_back(last - Held(id));
                last = Held(id);
            }
        }
    }

    Kestrel::Testing::EngineHarness engine{{}, 0.01f};
    // Runs on the engine's frame loop, so it is declared after the engine and destroyed before it.
    Kestrel::Tween::TweenManager tweens{engine.frames.loop};
    std::shared_ptr<SiteWorld> world = std::make_shared<SiteWorld>();
    std::shared_ptr<Items::ResourceAnimationView::Pool> viewPool = std::make_shared<Items::ResourceAnimationView::Pool>();
    std::shared_ptr<Items::ResourceDynamicPickupAnimator> animator;
    std::shared_ptr<ConstructionSettings> settings = std::make_shared<ConstructionSettings>();
    std::shared_ptr<Items::InventoryModel> inventory = std::make_shared<Items::InventoryModel>();
    std::shared_ptr<CountingBalloons> balloons = std::make_shared<CountingBalloons>();
    std::shared_ptr<RecordingBus> bus = std::make_shared<RecordingBus>();
    // The session token goes to both the model and the animator; the stage token goes to the
    // animator alone.
    Kestrel::CancellationTokenSource session;
    Kestrel::CancellationTokenSource stage;
    Kestrel::Engine::Transform* output = nullptr;
    Kestrel::Ecs::Entity player;
};

// The rig is kept apart from the test base so that a test can also create further rigs as plain
// locals.
struct Site : ::testing::Test, Rig {};

TEST_F(Site, PaymentsGrowByOneEveryStepUntilTheExactRemainderOrWhatThePlayerHolds) {
    struct Case {
        int price;
        int held;
        std::vector<int> payments;
    };
    // The count starts at 1 and grows before each payment. A price of 9 takes 2, 3 and 4. A price
    // of 20 has 6 left after 2 + 3 + 4 + 5 = 14, exactly the next count. With 4 held against 10,
    // the second payment would be 3 but is cut to the 2 remaining.
    const Case cases[] = {
        {9, 50, {2, 3, 4}},
        {20, 50, {2, 3, 4, 5, 6}},
        {10, 4, {2, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.price);
        Rig site;
        auto model = site.Make({{"RES_WOOD", c.price}}, {{"RES_WOOD", c.held}});
        // The task is dropped because the run needs no waiting on: it moves forward with the
        // frames that Step runs.
        model->Activate(site.player).Forget();
        std::vector<int> payments;
        site.Step(1.0f, &payments);
        EXPECT_EQ(payments, c.payments);
        int paid = 0;
        for (int amount : c.payments) {
            paid += amount;
        }
        // Checks both sides of the account: with 4 held against 10, 4 are paid and 6 stay owed.
        EXPECT_EQ(model->CostLeft().at("RES_WOOD"), c.price - paid);
        EXPECT_EQ(model->CostPaid().at("RES_WOOD"), paid);
        model->Deactivate();
        // Gives the run and any views in flight time to finish before this case's rig is
        // destroyed.
        site.Step(0.5f);
    }
}

TEST_F(Site, TwoItemsGrowTheCountTwicePerStepWhileBothArePayable) {
    // The count is shared by the items and grows once for each item that pays, not once per step.
    // Stone starts with 2 held and spends them in the first step, which takes it out of the
    // second.
    auto model = Make({{"RES_WOOD", 100}, {"RES_STONE", 100}}, {{"RES_WOOD", 100}, {"RES_STONE", 2}});
    model->Activate(player).Forget();
    Step(0.105f);
    // Step 1: wood at count 2, stone at count 3 (capped by the 2 held).
    EXPECT_EQ(model->CostPaid().at("RES_WOOD"), 2);
    EXPECT_EQ(model->CostPaid().at("RES_STONE"), 2);
    Step(0.1f);
    // Step 2: only wood takes part: count 4.
    EXPECT_EQ(model->CostPaid().at("RES_WOOD"), 6);
    model->Deactivate();
    Step(0.3f);
}

TEST_F(Site, LeavingMidWaitStopsBeforeTheNextPaymentAndReEntryRestartsTheRate) {
    auto model = Make({{"RES_WOOD", 100}}, {{"RES_WOOD", 100}});
    model->Activate(player).Forget();
    std::vector<int> payments;
    // Payments come about 0.1 s apart with a wait before the first, so 0.25 s covers two of them
    // and ends in the middle of the third wait.
    Step(0.25f, &payments);
    model->Deactivate();
    // No frame runs between the two calls: the model must count as stopped at once, even though
    // its task may still be waiting.
    EXPECT_FALSE(model->IsRunning());
    Step(0.3f, &payments);
    EXPECT_EQ(payments, (std::vector<int>{2, 3}));
    EXPECT_TRUE(balloons->shown) << "the balloon keeps the remaining price";
    // Two payments of 2 and 3 leave 95 of 100, and leaving adds no further entry.
    EXPECT_EQ(balloons->history.back(), std::vector<int>{95});
    model->Activate(player).Forget();
    payments.clear();
    Step(0.25f, &payments);
    EXPECT_EQ(payments, (std::vector<int>{2, 3})) << "a new run starts at count 1";
    model->Deactivate();
    Step(0.3f);
}

TEST_F(Site, PayingOffReportsFirstAndCompletesOnlyAfterTheLastLanding) {
    auto model = Make({{"RES_WOOD", 9}}, {{"RES_WOOD", 20}});
    int completed = 0;
    model->OnComplete.Add([&] { ++completed; });
    model->Activate(player).Forget();
    // Just long enough for the payments of 2, 3 and 4 that make up 9. Flights take 0.25 s, so the
    // last one is still in the air and lands at about 0.55 s.
    Step(0.305f);
    EXPECT_TRUE(model->IsPaidOff());
    // The flag is false because the build is reported at pay-off, ahead of the animation.
    EXPECT_EQ(bus->built, (std::vector<std::pair<std::string, bool>>{{"Tile_5", false}}));
    EXPECT_EQ(completed, 0) << "payments are still flying";
    EXPECT_FALSE(balloons->shown);
    EXPECT_FALSE(model->IsRunning());
    // The first entry appears after the first payment: 9 - 2 = 7, then 7 - 3 = 4. The final
    // payment despawns the balloon, so no list with 0 is logged.
    EXPECT_EQ(balloons->history, (std::vector<std::vector<int>>{{7}, {4}}));
    Step(0.5f);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(animator->ViewsInFlight(), 0u);
    // The views must be back in the pool as well as landed, or later flights would keep enlarging
    // it.
    EXPECT_EQ(viewPool->NumActive(), 0);
    // Entering a finished site again must neither charge nor complete it a second time: 20 held
    // less the 9 paid leaves 11.
    model->Activate(player).Forget();
    Step(0.3f);
    EXPECT_EQ(Held("RES_WOOD"), 11) << "a paid-off site takes nothing";
}

TEST_F(Site, RestoredStatesShowWhatIsLeftAndAFullyPaidSiteStaysSilent) {
    auto overpaid = Make({{"RES_WOOD", 9}}, {{"RES_WOOD", 20}});
    // More is saved as paid than the price asks. What is left stops at 0 instead of going to -3,
    // while the paid amount stays 12.
    overpaid->SetState({{"RES_WOOD", 12}});
    EXPECT_EQ(overpaid->CostLeft().at("RES_WOOD"), 0);
    EXPECT_EQ(overpaid->CostPaid().at("RES_WOOD"), 12);
    EXPECT_FALSE(balloons->shown);
    int completed = 0;
    overpaid->OnComplete.Add([&] { ++completed; });
    overpaid->Activate(player).Forget();
    Step(0.5f);
    // Completion belongs to the run that pays the site off, so a site restored as fully paid does
    // not raise it when entered.
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(Held("RES_WOOD"), 20);

    Rig partial;
    auto model = partial.Make({{"RES_WOOD", 9}}, {{"RES_WOOD", 20}});
    // 9 - 5 leaves 4. RES_GOLD is not part of the price, so it appears in the paid amounts but not
    // on the balloon.
    model->SetState({{"RES_WOOD", 5}, {"RES_GOLD", -3}});
    EXPECT_EQ(model->CostLeft().at("RES_WOOD"), 4);
    EXPECT_EQ(model->CostPaid().at("RES_GOLD"), 0) << "a saved payment below 0 counts as 0";
    EXPECT_EQ(partial.balloons->history, std::vector<std::vector<int>>{{4}});
    std::vector<int> payments;
    model->Activate(partial.player).Forget();
    partial.Step(0.5f, &payments);
    // The second payment would be 3, but 2 of the remaining 4 are already gone, so it is cut to 2.
    EXPECT_EQ(payments, (std::vector<int>{2, 2}));
}

TEST_F(Site, OnlyThePlayersUnitPaysAndAVanishedActivatorEndsTheRun) {
    auto model = Make({{"RES_WOOD", 50}}, {{"RES_WOOD", 50}});
    const auto other = world->world.CreateEntity();
    // Gives the other unit the same pickup transforms as the player, so the missing player mark is
    // the difference under test.
    world->world.GetStash<Items::PickupTransformComponent>().Set(other, {output, output});
    model->Activate(other).Forget();
    Step(0.3f);
    EXPECT_EQ(Held("RES_WOOD"), 50);

    model->Activate(player).Forget();
    // One payment of 2 goes through before the activator disappears, which shows that the run was
    // under way.
    Step(0.105f);
    EXPECT_EQ(Held("RES_WOOD"), 48);
    // The entity survives; what vanishes is the object behind both of its pickup transforms.
    GameObject::Destroy(&output->GetGameObject());
    Step(0.3f);
    EXPECT_EQ(Held("RES_WOOD"), 48);
    EXPECT_FALSE(model->IsRunning()) << "a run ended by its activator going lets the next entry start";
    EXPECT_TRUE(balloons->shown);
}

TEST_F(Site, APriceListingAnItemTwiceFailsNamingTheSiteAndTheItem) {
    // The list is filled by hand because Make would call Initialize outside the try block. The
    // entry with a null item must not hide the duplicate or crash the check.
    settings->buildCostData.push_back({Model("RES_WOOD"), 2});
    settings->buildCostData.push_back({Model("RES_WOOD"), 3});
    settings->buildCostData.push_back({nullptr, 3});
    // The requests are left unanswered: Initialize finds the duplicate from the settings alone.
    ConstructionModel model(Kestrel::Di::InjectionConstructor{}, "SITE_BRIDGE", settings, inventory, balloons, world,
                            {}, animator, bus, session.Token());
    try {
        model.Initialize();
        FAIL() << "no error";
    } catch (const Kestrel::ArgumentException& error) {
        EXPECT_NE(std::string(error.what()).find("SITE_BRIDGE"), std::string::npos);
        EXPECT_NE(std::string(error.what()).find("RES_WOOD"), std::string::npos);
    }
}

TEST_F(Site, TheStageLoadsUntilThePriceIsLoadedHoweverTheLoadEnds) {
    settings->buildCostData.push_back({Model("RES_WOOD"), 2});
    settings->buildCostData.push_back({nullptr, 3});
    auto& ecs = world->world;
    auto& loading = ecs.GetStash<Stages::IsLoadingFlag>();
    {
        auto model = std::make_shared<ConstructionModel>(Kestrel::Di::InjectionConstructor{}, "T", settings, inventory,
                                                         balloons, world, Kestrel::Engine::Ref<Kestrel::Engine::Transform>(),
                                                         animator, bus, session.Token());
        // The flag is already up when the constructor returns, before any request has been read.
        EXPECT_FALSE(loading.IsEmpty());
        auto& requests = ecs.GetEvent<Items::ItemTemplateRequestEvent>();
        requests.BeginFrame();
        ASSERT_EQ(requests.Published().size(), 1u) << "an entry without an item is skipped";
        auto promise = requests.Published()[0].itemPromise;
        // Fails the request in place of answering it. The loading flag has to fall here too, or
        // the stage would wait forever for a price that cannot arrive.
        promise.TrySetException(std::make_exception_ptr(Kestrel::InvalidOperationException("gone")));
        // No frame runs after the promise fails, so the flag is cleared while the failure is being
        // delivered.
        EXPECT_TRUE(loading.IsEmpty());
        EXPECT_TRUE(model->BuildCost().empty()) << "the site takes nothing";
    }
}

// A site made with the stage's scene asks for its price before the stage's systems serve requests:
// the lapsed request is asked again on a later frame, and the session's end stops asking.
TEST_F(Site, ALapsedPriceRequestIsAskedAgainUntilServedOrTheSessionEnds) {
    settings->buildCostData.push_back({Model("RES_WOOD"), 9});
    auto& ecs = world->world;
    auto& requests = ecs.GetEvent<Items::ItemTemplateRequestEvent>();
    auto model = std::make_shared<ConstructionModel>(Kestrel::Di::InjectionConstructor{}, "Tile_5", settings, inventory,
                                                     balloons, world, Kestrel::Engine::Ref<Kestrel::Engine::Transform>(),
                                                     animator, bus, session.Token());
    requests.BeginFrame();
    ASSERT_EQ(requests.Published().size(), 1u);
    requests.BeginFrame();  // nobody served it: the promise lapses
    // The frame runs first and the event is turned over after it, so a request published during
    // the frame can be read at once. The loop ends at the first repeat, or after 3 frames if none
    // comes.
    for (int frame = 0; frame < 3 && !requests.IsPublished(); ++frame) {
        engine.RunFrame();
        requests.BeginFrame();
    }
    ASSERT_EQ(requests.Published().size(), 1u) << "asked again";
    auto promise = requests.Published()[0].itemPromise;
    promise.TrySetResult(Template("RES_WOOD"));
    // The price is in place as soon as the promise is answered, without another frame.
    ASSERT_EQ(model->BuildCost().size(), 1u);
    EXPECT_EQ(model->BuildCost()[0].count, 9);
    EXPECT_TRUE(ecs.GetStash<Stages::IsLoadingFlag>().IsEmpty());

    auto other = std::make_shared<ConstructionModel>(Kestrel::Di::InjectionConstructor{}, "T", settings, inventory,
                                                     balloons, world, Kestrel::Engine::Ref<Kestrel::Engine::Transform>(),
                                                     animator, bus, session.Token());
    requests.BeginFrame();
    // The session ends while the request is still pending. The lapse that follows would normally
    // lead to a new request, so the order tests that the model checks the session before asking
    // again.
    session.Cancel();
    requests.BeginFrame();
    engine.RunFrames(3);
    requests.BeginFrame();
    EXPECT_FALSE(requests.IsPublished()) << "no asking after the session";
    EXPECT_TRUE(other->BuildCost().empty());
    // Giving up also lowers the loading flag, so an ended session leaves no stage stuck in
    // loading.
    EXPECT_TRUE(ecs.GetStash<Stages::IsLoadingFlag>().IsEmpty());
}

// One stage's saved objects.
class SavedObjects final : public Stages::IStageStateRepository {
public:
    // Agrees with the stage id that the stand-alone rig sets; any other stage counts as having no
    // saved state.
    bool HasStageState(const std::string& stageId) override { return stageId == "LOC_1"; }
    std::shared_ptr<Stages::ExplorationStageState> GetExplorationStageState(const std::string&) override { return nullptr; }
    std::shared_ptr<Stages::HomeStageState> FetchHomeState(bool&) override { return nullptr; }
    std::shared_ptr<Stages::HomeStageState> FetchHomeState() override { return nullptr; }
    std::shared_ptr<Stages::StageState> GetStageState(const std::string&) override { return nullptr; }
    void SetStageState(std::shared_ptr<Stages::StageState>) override {}
    // Looks up by unique id alone, ignoring stage and model, and the first match wins. If nothing
    // matches, `state` is left as the caller passed it.
    bool TryGetObjectState(const std::string&, const std::string&, const std::string& uniqueId,
                           std::shared_ptr<World::WorldObjectState>& state) override {
        for (const auto& object : objects) {
            if (object->uniqueId == uniqueId) {
                state = object;
                return true;
            }
        }
        return false;
    }
    bool HasObjectState(const std::string& stageId, const std::string& modelId, const std::string& uniqueId) override {
        std::shared_ptr<World::WorldObjectState> found;
        return TryGetObjectState(stageId, modelId, uniqueId, found);
    }
    // Appends without looking for an existing entry, so a site that added its record again on each
    // payment would show up in the object count.
    void AddObjectState(const std::string&, std::shared_ptr<World::WorldObjectState> state) override {
        objects.push_back(std::move(state));
    }
    void Save(const std::string&) override {}

    std::vector<std::shared_ptr<World::WorldObjectState>> objects;
};

// Gives the site's object the unique id under which its record is saved and looked up. The text
// must match the one used in Record.
class SiteId final : public Kestrel::Engine::Component, public App::IObjectIdProvider {
public:
    const std::string& Id() const override { return id; }
    std::string id = "LOC_1_site_bridge";
};

// A stand-alone site in the scene over the rig's model, with the stage's saved objects.
struct StandAloneRig : Rig {
    // Puts a site with an id and a view into the scene. The listener and the current stage are set
    // before Construct, so a completion raised during the restore is counted. The restore itself
    // needs at least one frame after this call.
    ConstructionView& Place(const std::shared_ptr<ConstructionModel>& model) {
        auto& site = GameObject::Create("SITE_BRIDGE");
        site.AddComponent<SiteId>();
        auto& view = site.AddComponent<ConstructionView>();
        view.onComplete.AddListener([this] { ++completed; });
        stage->SetStage("LOC_1");
        view.Construct(model, world, bus, saved, stage);
        return view;
    }
    // Saves a record under the id that Place gives the site. Call it before the frame in which the
    // view restores, or the site starts as unpaid.
    std::shared_ptr<ConstructionSiteState> Record(Kestrel::OrderedDictionary<std::string, int> paid) {
        auto record = std::make_shared<ConstructionSiteState>("Tile_5", "LOC_1_site_bridge");
        record->costPaid = std::move(paid);
        saved->objects.push_back(record);
        return record;
    }

    std::shared_ptr<SavedObjects> saved = std::make_shared<SavedObjects>();
    // Hides the rig's cancellation source of the same name: inside this type and its tests,
    // `stage` means the provider.
    std::shared_ptr<Stages::CurrentStageProvider> stage = std::make_shared<Stages::CurrentStageProvider>();
    int completed = 0;
};

struct StandAlone : ::testing::Test, StandAloneRig {};

TEST_F(StandAlone, EveryPaymentIsKeptInTheSitesRecord) {
    auto model = Make({{"RES_GOLD", 4}}, {{"RES_GOLD", 10}});
    ConstructionView& view = Place(model);
    engine.RunFrame();
    ASSERT_TRUE(view.IsRestored());
    EXPECT_TRUE(saved->objects.empty()) << "nothing is written before a payment";
    model->Activate(player).Forget();
    // One payment of 2 is taken from the price of 4, and the record appears with it.
    Step(0.105f, nullptr, "RES_GOLD");
    ASSERT_EQ(saved->objects.size(), 1u);
    const auto record = std::dynamic_pointer_cast<ConstructionSiteState>(saved->objects[0]);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->type, "constructionSite");
    EXPECT_EQ(record->uniqueId, "LOC_1_site_bridge");
    EXPECT_EQ(record->costPaid.at("RES_GOLD"), 2);
    Step(0.1f, nullptr, "RES_GOLD");
    EXPECT_EQ(saved->objects.size(), 1u) << "one record, updated";
    // The second payment is cut from 3 to the 2 still owed. The pointer taken earlier sees the new
    // amount, so the record is changed in place.
    EXPECT_EQ(record->costPaid.at("RES_GOLD"), 4);
}

TEST_F(StandAlone, ARestoredSiteTakesUpWhereItsRecordLeftOff) {
    struct Case {
        const char* name;
        Kestrel::OrderedDictionary<std::string, int> paid;
        bool otherType;
        int left;
        bool built;
    };
    // The last case has a record under the right id but of another type. It must be ignored, so
    // the full 4 stay owed; its paid amounts are never saved.
    const Case cases[] = {
        {"no record", {}, false, 4, false},
        {"half paid", {{"RES_GOLD", 2}}, false, 2, false},
        {"paid off: built, silently", {{"RES_GOLD", 4}}, false, 0, true},
        {"another kind's record", {{"RES_GOLD", 4}}, true, 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StandAloneRig rig;
        auto model = rig.Make({{"RES_GOLD", 4}}, {{"RES_GOLD", 10}});
        if (c.otherType) {
            rig.saved->objects.push_back(std::make_shared<World::WorldObjectState>("showMeObject", "X", "LOC_1_site_bridge"));
        } else if (!c.paid.empty()) {
            rig.Record(c.paid);
        }
        ConstructionView& view = rig.Place(model);
        rig.engine.RunFrame();
        ASSERT_TRUE(view.IsRestored());
        EXPECT_EQ(model->CostLeft().at("RES_GOLD"), c.left);
        EXPECT_EQ(rig.completed, c.built ? 1 : 0) << "what it builds is shown";
        // A site that is already built switches its own object off.
        EXPECT_EQ(view.GetGameObject().ActiveSelf(), !c.built);
        EXPECT_TRUE(rig.bus->built.empty()) << "a restore reports nothing";
        // The balloon is expected for a part-paid site: with 2 of 4 left it shows, while an
        // untouched or finished site has none.
        EXPECT_EQ(rig.balloons->shown, c.left > 0 && c.left < 4) << "the balloon shows what is left";
        // Half a second more gives a delayed report time to appear; a site restored as built must
        // stay silent then too.
        rig.Step(0.5f, nullptr, "RES_GOLD");
        EXPECT_TRUE(rig.bus->built.empty());
    }
}

TEST_F(StandAlone, TheRestoreWaitsForThePrice) {
    settings->buildCostData.push_back({Model("RES_GOLD"), 4});
    // Built by hand because Make answers the template requests at once, and this test needs them
    // open.
    auto model = std::make_shared<ConstructionModel>(Kestrel::Di::InjectionConstructor{}, "Tile_5", settings, inventory,
                                                     balloons, world, Kestrel::Engine::Ref<Kestrel::Engine::Transform>(),
                                                     animator, bus, session.Token());
    model->Initialize();
    Record({{"RES_GOLD", 1}});
    ConstructionView& view = Place(model);
    // Two frames pass with the record and the stage in place, so the unanswered price is what
    // holds the restore back.
    engine.RunFrame();
    engine.RunFrame();
    EXPECT_FALSE(view.IsRestored()) << "the item templates are not in yet";
    auto& requests = world->world.GetEvent<Items::ItemTemplateRequestEvent>();
    requests.BeginFrame();
    for (const auto& request : requests) {
        auto promise = request.itemPromise;
        promise.TrySetResult(Template(request.model->Id()));
    }
    engine.RunFrame();
    engine.RunFrame();
    ASSERT_TRUE(view.IsRestored());
    // 4 - 1 = 3, logged once: nothing was drawn from the record before the price was known.
    EXPECT_EQ(balloons->history, std::vector<std::vector<int>>{{3}}) << "the balloon shows the loaded price";
}

}  // namespace
}  // namespace Cobbleton::Buildings
