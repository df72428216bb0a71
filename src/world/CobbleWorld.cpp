/*
 * Loads and unloads groups of systems in one ECS world and answers two queries about that world. A
 * push builds an ECS group from the lists of a WorldSystemGroup and remembers the two as a pair,
 * which a later pop or removal uses to find what to take out. Both ways of unloading end in
 * Remove, and the queries use filters built on first use.
 */
#include "world/CobbleWorld.h"

#include <algorithm>

#include "platform/base/Exceptions.h"
#include "world/ControlledByPlayer.h"
#include "world/WorldReadyFlag.h"
#include "world/common/TransformComponent.h"
#include "world/systems/WorldSystemGroup.h"

namespace Cobbleton::Ecs {

CobbleWorld::CobbleWorld(std::shared_ptr<Kestrel::Ecs::World> world) : world_(std::move(world)) {
    if (!world_) {
        throw Kestrel::ArgumentNullException("world");
    }
}

void CobbleWorld::PushSystems(const std::shared_ptr<Systems::WorldSystemGroup>& systemGroup) {
    if (!systemGroup) {
        throw Kestrel::ArgumentNullException("systemGroup");
    }
    auto group = world_->CreateSystemsGroup();
    // Initializers are given the group's world before they are added, and they are added ahead of
    // the systems.
    for (const auto& initializer : systemGroup->initializers) {
        initializer->SetWorld(&group->World());
        group->AddInitializer(initializer);
    }
    for (const auto& system : systemGroup->systems) {
        group->AddSystem(system, true);
    }
    for (const auto& system : systemGroup->fixedSystems) {
        group->AddSystem(system, true);
    }
    for (const auto& system : systemGroup->lateSystems) {
        group->AddSystem(system, true);
    }
    for (const auto& system : systemGroup->cleanupSystems) {
        group->AddSystem(system, true);
    }
    world_->AddSystemsGroup(systemGroup->Order(), group);
    world_->Commit();
    // Recorded last, so a push that throws earlier leaves no pair behind for PopSystems to find.
    loadedSystems_.emplace_back(systemGroup, std::move(group));
}

void CobbleWorld::Dispose() {
    // Cleared before the world goes, so a PopSystems or RemoveSystems call during or after the
    // disposal finds no pair and returns without touching the world.
    loadedSystems_.clear();
    world_->Dispose();
}

void CobbleWorld::PopSystems() {
    if (loadedSystems_.empty()) {
        return;
    }
    // Out of the list before the members are disposed: a member's Dispose may push or remove.
    LoadedGroup loaded = std::move(loadedSystems_.back());
    loadedSystems_.pop_back();
    Remove(*loaded.second);
}

// With A, B and C pushed, PopSystems takes C, and RemoveSystems(A) then leaves only B.
void CobbleWorld::RemoveSystems(const std::shared_ptr<Systems::WorldSystemGroup>& systemGroup) {
    auto at = std::find_if(loadedSystems_.begin(), loadedSystems_.end(),
                           [&systemGroup](const LoadedGroup& loaded) { return loaded.first == systemGroup; });
    if (at == loadedSystems_.end()) {
        return;
    }
    LoadedGroup loaded = std::move(*at);
    loadedSystems_.erase(at);
    Remove(*loaded.second);
}

void CobbleWorld::Remove(const Kestrel::Ecs::SystemsGroup& group) {
    world_->RemoveSystemsGroup(group);
    // The entities its members disposed (the ready flag's among them) leave the filters now, so
    // IsWorldReady and GetPlayerTransform answer for the world without the group at once.
    world_->Commit();
}

Kestrel::Engine::Ref<Kestrel::Engine::Transform> CobbleWorld::GetPlayerTransform() {
    if (playerTransformFilter_ == nullptr) {
        playerTransformFilter_ =
            &world_->Filter().With<Common::TransformComponent>().With<Units::ControlledByPlayer>().Build();
    }
    const Kestrel::Ecs::Entity player = playerTransformFilter_->FirstOrDefault();
    if (player.IsNull()) {
        return {};
    }
    // The filter changes on commit, so the component is looked up again and may be missing.
    const auto* component = world_->GetStash<Common::TransformComponent>().TryGet(player);
    return component != nullptr ? component->transform : Kestrel::Engine::Ref<Kestrel::Engine::Transform>{};
}

bool CobbleWorld::IsWorldReady() {
    if (isWorldReadyFilter_ == nullptr) {
        isWorldReadyFilter_ = &world_->Filter().With<WorldReadyFlag>().Build();
    }
    return !isWorldReadyFilter_->IsEmpty();
}

}  // namespace Cobbleton::Ecs
