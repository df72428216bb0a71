/*
 * The tracker tests get a real event bus, world and inventory, with a ProgressTrackerFactory built
 * over them. Create asks the factory for a tracker and, if the task is still waiting, plays one
 * world frame that answers the item template requests before it takes the result. M and Item make
 * the models with ids from which tests build their conditions.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "items/components/InventoryModel.h"
#include "items/components/ItemTemplate.h"
#include "items/loaders/ItemTemplateRequestSystem.h"
#include "platform/ecs/World.h"
#include "quests/events/QuestEventHandler.h"
#include "quests/trackers/ProgressTrackerFactory.h"
#include "world/ICobbleWorld.h"

namespace Cobbleton::Quest::Testing {

// A data model known by its id.
class Model final : public App::IObjectIdProvider {
public:
    explicit Model(std::string id) : id(std::move(id)) {}
    const std::string& Id() const override { return id; }

private:
    std::string id;
};

inline std::shared_ptr<const App::IObjectIdProvider> M(const std::string& id) {
    return std::make_shared<Model>(id);
}

// Hands out its own world and reports it ready; the system calls do nothing and the player
// transform is empty.
class RigWorld final : public Ecs::ICobbleWorld {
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

template <class T = Items::ItemDataModel>
std::shared_ptr<const T> Item(const std::string& id) {
    auto model = std::make_shared<T>();
    model->SetName(id);
    return model;
}

// An open bus, a world, an inventory and the factory over them; items are template entities.
struct TrackerRig {
    // The factory must stay below the other three members: they are built in declaration order and
    // it takes them all. The bus is opened here, so events fired by a test arrive at once.
    TrackerRig() : factory(bus, inventory, cobbleWorld) { bus->Initialize(); }

    Kestrel::Ecs::World& World() { return cobbleWorld->world; }

    // Makes a new entity at each call, even for an id used before.
    Kestrel::Ecs::Entity Template(const std::string& id) {
        const Kestrel::Ecs::Entity entity = World().CreateEntity();
        World().GetStash<Items::ItemTemplate>().Add(entity).id = id;
        World().GetStash<Items::ResourceTemplate>().Add(entity);
        return entity;
    }

    // Serves this frame's template requests with entities of the models' ids, as the items do.
    void ServeTemplateRequests() {
        // Update has to come first, so that requests published before it show up in the event's
        // list.
        World().Update(0);
        // A copy, so code that runs when a promise is fulfilled cannot disturb the list being
        // walked.
        std::vector<Items::ItemTemplateRequestEvent> requests(
            World().GetEvent<Items::ItemTemplateRequestEvent>().begin(),
            World().GetEvent<Items::ItemTemplateRequestEvent>().end());
        for (auto& request : requests)
            request.itemPromise.TrySetResult(Template(request.model->Id()));
        World().LateUpdate(0);
        World().CleanupUpdate(0);
    }

    std::shared_ptr<Trackers::IProgressTracker> Create(
        std::shared_ptr<const Conditions::IConditionData> data,
        std::shared_ptr<Progress::QuestProgress> record = nullptr) {
        auto task = factory.Create(std::move(data), std::move(record));
        // One round of requests has to be enough, since the result is taken right after it.
        if (!task.IsCompleted())
            ServeTemplateRequests();
        return task.Result();
    }

    std::shared_ptr<QuestEventHandler> bus = std::make_shared<QuestEventHandler>();
    std::shared_ptr<Items::InventoryModel> inventory = std::make_shared<Items::InventoryModel>();
    std::shared_ptr<RigWorld> cobbleWorld = std::make_shared<RigWorld>();
    Trackers::ProgressTrackerFactory factory;
};

}  // namespace Cobbleton::Quest::Testing
