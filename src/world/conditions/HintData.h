#pragma once

#include <memory>

#include "platform/engine/localization/LocalizedString.h"

namespace Kestrel::Engine {
class Sprite;
}

namespace Cobbleton::Ecs::Conditions {

// What a condition shows as its hint: a text, and a balloon sprite when it uses a balloon hint.
// Immutable, compared by value (the sprite by identity).
class HintData {
public:
    HintData() = default;
    HintData(Kestrel::Engine::LocalizedString hint, bool useBalloonHint,
             std::shared_ptr<Kestrel::Engine::Sprite> balloonHint)
        : hint_(std::move(hint)), useBalloonHint_(useBalloonHint), balloonHint_(std::move(balloonHint)) {}

    const Kestrel::Engine::LocalizedString& Hint() const { return hint_; }
    bool UseBalloonHint() const { return useBalloonHint_; }
    // May be empty.
    const std::shared_ptr<Kestrel::Engine::Sprite>& BalloonHint() const { return balloonHint_; }

    friend bool operator==(const HintData& a, const HintData& b) {
        return a.hint_ == b.hint_ && a.useBalloonHint_ == b.useBalloonHint_ &&
               a.balloonHint_ == b.balloonHint_;
    }

private:
    Kestrel::Engine::LocalizedString hint_;
    bool useBalloonHint_ = false;
    std::shared_ptr<Kestrel::Engine::Sprite> balloonHint_;
};

}  // namespace Cobbleton::Ecs::Conditions
