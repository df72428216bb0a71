/*
 * Decides whether a route target fits a quest's resource or carriage by reading ECS data at the
 * moment of the call. One matcher follows the target's own carriage to a template, a factory and
 * an item; the other checks the target's name and then searches the open carriage windows.
 * Carriage, template and resource entities are tested for life before a component is read from
 * them.
 */
#include "ui/routing/QuestRouteMatchers.h"

#include "home/components/BaseCarriageComponent.h"
#include "home/components/FactoryTemplate.h"
#include "home/ui/CarriageWindow.h"
#include "items/components/ItemTemplate.h"
#include "platform/base/AsciiText.h"
#include "platform/ecs/World.h"
#include "stages/components/WorldObjectComponent.h"
#include "ui/WindowFlags.h"
#include "ui/routing/IEntityHolder.h"
#include "world/ICobbleWorld.h"

namespace Cobbleton::Ui {

GetResourceMatcher::GetResourceMatcher(std::shared_ptr<Ecs::ICobbleWorld> world, std::string resourceId)
    : world_(std::move(world)), resourceId_(std::move(resourceId)) {}

bool GetResourceMatcher::IsMatch(const IMatchTarget& target) const {
    // EntityHolder returns null by default, so ordinary routers and pages are turned away here.
    const IEntityHolder* holder = target.EntityHolder();
    if (holder == nullptr || !world_) {
        return false;
    }
    Kestrel::Ecs::World& world = world_->Get();
    const Kestrel::Ecs::Entity carriage = holder->Entity();
    const auto* base = carriage.IsAlive() ? world.GetStash<Home::BaseCarriageComponent>().TryGet(carriage) : nullptr;
    if (base == nullptr || !base->templateEntity.IsAlive()) {
        return false;
    }
    const auto* factory = world.GetStash<Home::FactoryTemplate>().TryGet(base->templateEntity);
    if (factory == nullptr || factory->levels.empty()) {
        return false;
    }
    // Only the first level counts: if level one makes wood and level two planks, the id of planks
    // does not match. The empty test above keeps front() valid.
    const Kestrel::Ecs::Entity resource = factory->levels.front().resource.item;
    const auto* item = resource.IsAlive() ? world.GetStash<Items::ItemTemplate>().TryGet(resource) : nullptr;
    return item != nullptr && item->id == resourceId_;
}

UpgradeCarriageMatcher::UpgradeCarriageMatcher(std::shared_ptr<Ecs::ICobbleWorld> world, std::string carriageId)
    : world_(std::move(world)), carriageId_(std::move(carriageId)) {
    // The filter is built once and reused. Without a world the pointer stays null, and IsMatch
    // tests it before using world_.
    if (world_) {
        openWindows_ = &world_->Get()
                            .Filter()
                            .With<Home::CarriageWindowComponent>()
                            .With<Kestrel::Ui::WindowOpenedFlag>()
                            .Build();
    }
}

bool UpgradeCarriageMatcher::IsMatch(const IMatchTarget& target) const {
    if (!Kestrel::EqualsIgnoreCase(target.Name(), "Upgrade") || openWindows_ == nullptr) {
        return false;
    }
    Kestrel::Ecs::World& world = world_->Get();
    auto& windows = world.GetStash<Home::CarriageWindowComponent>();
    auto& objects = world.GetStash<Stages::WorldObjectComponent>();
    for (const Kestrel::Ecs::Entity entity : *openWindows_) {
        const Home::CarriageWindow* window = windows.Get(entity).Window.Get();
        // Skips just this entity, since another open window may still show the carriage.
        if (window == nullptr) {
            continue;
        }
        const Kestrel::Ecs::Entity carriage = window->CarriageEntity();
        const auto* object = carriage.IsAlive() ? objects.TryGet(carriage) : nullptr;
        if (object != nullptr && Kestrel::EqualsIgnoreCase(object->modelId, carriageId_)) {
            return true;
        }
    }
    return false;
}

}  // namespace Cobbleton::Ui
