#pragma once

#include "platform/engine/objects/LiveList.h"

namespace Kestrel::Engine {

class ParticleSystem;

// Advances the particle systems of one runtime's active objects at the animation update.
class ParticleSimulation {
public:
    void Add(ParticleSystem& system) { systems_.Add(&system); }
    void Remove(ParticleSystem& system) { systems_.Remove(&system); }
    void Update(float deltaTime, float unscaledDeltaTime);

private:
    LiveList<ParticleSystem> systems_;
};

}  // namespace Kestrel::Engine
