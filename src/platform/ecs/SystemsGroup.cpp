/*
 * Wakes, runs and disposes the members of one systems group. members_ owns the members in add
 * order, while phases_ holds plain pointers to the enabled systems, filed by phase. Members are
 * added first, then come Awake, the Run calls and Dispose. An exception from OnAwake, OnUpdate or
 * Dispose is logged, and the next member still gets its turn.
 */
#include "platform/ecs/SystemsGroup.h"

#include <exception>

#include "platform/base/Exceptions.h"
#include "platform/ecs/World.h"
#include "platform/engine/Debug.h"

namespace Kestrel::Ecs {

void SystemsGroup::CheckOpen() const {
    if (awake_ || disposed_) {
        throw InvalidOperationException("[ECS] Members are added to a systems group before it joins a world");
    }
}

void SystemsGroup::AddInitializer(std::shared_ptr<IInitializer> initializer) {
    if (!initializer) {
        throw ArgumentNullException("initializer");
    }
    CheckOpen();
    members_.push_back(std::move(initializer));
}

void SystemsGroup::AddSystem(std::shared_ptr<ISystem> system, bool enabled) {
    if (!system) {
        throw ArgumentNullException("system");
    }
    CheckOpen();
    if (enabled) {
        // The phase is asked once, here, and the pointer is taken before the move below empties
        // system.
        phases_[static_cast<std::size_t>(system->Phase())].push_back(system.get());
    }
    members_.push_back(std::move(system));
}

void SystemsGroup::Awake() {
    // Closes the group first, so an OnAwake that adds a member throws instead of growing members_
    // under the loop.
    awake_ = true;
    for (auto& member : members_) {
        member->SetWorld(world_);
    }
    for (std::size_t i = 0; i < members_.size() && !disposed_; ++i) {
        try {
            members_[i]->OnAwake();
        } catch (...) {
            Engine::Debug::LogException(std::current_exception());
        }
        world_->Commit();
    }
}

void SystemsGroup::Run(SystemPhase phase, float deltaTime) {
    const auto& systems = phases_[static_cast<std::size_t>(phase)];
    for (std::size_t i = 0; i < systems.size(); ++i) {
        // A system may remove its own group; the rest of the group then stops at once.
        if (disposed_) {
            return;
        }
        try {
            systems[i]->OnUpdate(deltaTime);
        } catch (...) {
            Engine::Debug::LogException(std::current_exception());
        }
        world_->Commit();
    }
}

void SystemsGroup::Dispose() {
    if (disposed_) {
        return;
    }
    // Set before the loop, so a member's Dispose that leads back here returns at once.
    disposed_ = true;
    for (auto& member : members_) {
        try {
            member->Dispose();
        } catch (...) {
            Engine::Debug::LogException(std::current_exception());
        }
    }
}

}  // namespace Kestrel::Ecs
