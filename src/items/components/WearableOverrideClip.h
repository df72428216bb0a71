#pragma once

#include <memory>
#include <string>

namespace Kestrel::Engine {
class AnimationClip;
}

namespace Cobbleton::Items {

// A clip a worn item plays in place of the unit's clip of that name.
struct WearableOverrideClip {
    std::string name;
    std::shared_ptr<Kestrel::Engine::AnimationClip> overrideClip;
};

}  // namespace Cobbleton::Items
