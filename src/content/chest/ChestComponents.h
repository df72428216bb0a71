#pragma once

#include <string>
#include <vector>

#include "items/components/CountedItems.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Ref.h"

namespace Kestrel::Engine {
class ParticleSystem;
template <class T>
class FieldList;
}  // namespace Kestrel::Engine
namespace Cobbleton::Utils {
class AnimatorStateChanger;
}

namespace Cobbleton::Content {

// How a placed chest opens and goes.
struct ChestAnimationSettings {
    float dropDelay = 0;
    bool shouldRemove = false;
    float destroyDelay = 0;

    static void DeclareFields(Kestrel::Engine::FieldList<ChestAnimationSettings>& fields);
};

// What every chest of one model shares.
struct ChestTemplate {
    std::string id;
    bool hasPrice = false;
    std::vector<Items::CountedEntityItem> reward;
    // Empty without a price.
    Items::CountedEntityItem price;
};

// A chest; a chest restored as opened has neither id nor reward.
struct ChestComponent {
    std::string id;
    std::vector<Items::CountedEntityItem> reward;
    float dropRadius = 0;
};

struct ChestView {
    Kestrel::Engine::Ref<Utils::AnimatorStateChanger> animator;
    ChestAnimationSettings animationSettings;
    Kestrel::Engine::Ref<Kestrel::Engine::ParticleSystem> idleVfx;
    Kestrel::Engine::Ref<Kestrel::Engine::ParticleSystem> openVfx;
    Kestrel::Engine::Ref<Kestrel::Engine::GameObject> interactZone;
};

struct ChestOpeningProcess {
    float timeLeft = 0;
};

struct ChestRemoveProcess {
    float timeLeft = 0;
};

struct OpenedChestFlag {};

// One-frame (cleanup): the opening started / the reward dropped / restored opened and kept /
// the removal started.
struct StartChestOpeningFrame {};
struct CompleteChestOpeningFrame {};
struct ChestForceOpenFrame {};
struct ChestRemoveFrame {};

}  // namespace Cobbleton::Content
