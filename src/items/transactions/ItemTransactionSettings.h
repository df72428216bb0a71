#pragma once

#include <memory>

#include "app/models/BaseSettings.h"
#include "platform/engine/math/AnimationCurve.h"
#include "world/systems/BaseSystemSettings.h"
#include "world/transition/TransitionAnimation.h"

namespace Cobbleton::Items {

// How items fly between storages: each transfer lands after flyTime; receivers pull in `steps`
// parts, `delay` apart, along transactionCurve.
class ItemTransactionSettings final : public App::BaseSettings, public Ecs::Systems::BaseSystemSettings {
public:
    // "flyTime", "steps", "delay". The curve and the flight's transition keep their defaults.
    void ReadJson(const Kestrel::Json::Reader& reader) override;

    float flyTime = 0.5f;
    int steps = 10;
    float delay = 0.1f;
    Kestrel::Engine::AnimationCurve transactionCurve = Kestrel::Engine::AnimationCurve::Linear(0, 0, 1, 1);
    std::shared_ptr<Ecs::Transition::TransitionAnimation::Settings> transactionSettings =
        std::make_shared<Ecs::Transition::TransitionAnimation::Settings>();
};

}  // namespace Cobbleton::Items
