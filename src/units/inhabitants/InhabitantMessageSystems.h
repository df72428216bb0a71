#pragma once

#include <string>

#include "platform/base/Event.h"
#include "platform/ecs/World.h"
#include "platform/engine/localization/LocalizedString.h"
#include "world/systems/SimpleCleanupSystem.h"
#include "world/systems/SimpleUpdateSystem.h"

namespace Cobbleton::Units {

// Cycles each active inhabitant's speech bubble (shown for the message's duration, hidden for its
// cooldown); when its conditions become met, falls silent for the complete-message delay and then
// cycles the complete message. The met switch runs for inactive inhabitants too.
class InhabitantMessageSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    // Raised when a bubble is shown or hidden by its cycle or its rescue (the inhabitant's model id,
    // the bubble's text, shown); for the player's console.
    static Kestrel::Event<const std::string&, const Kestrel::Engine::LocalizedString&, bool>& OnPopupToggled();

    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* showing_ = nullptr;
    Kestrel::Ecs::Filter* cooling_ = nullptr;
    Kestrel::Ecs::Filter* met_ = nullptr;
};

// The tap hint of each inhabitant: the hint of its first unmet condition, none once all are met.
class InhabitantHintUpdateSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* filter_ = nullptr;
};

// A rescued inhabitant's canvas goes: the bubble hidden, the canvas unpinned and destroyed; its
// message cycle stops.
class InhabitantMessageCleanupSystem final : public Ecs::Systems::SimpleCleanupSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* filter_ = nullptr;
};

}  // namespace Cobbleton::Units
