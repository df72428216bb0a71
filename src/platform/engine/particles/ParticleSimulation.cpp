/*
 * Steps the registered particle systems, giving each scaled or unscaled delta time as its settings
 * ask.
 */
#include "platform/engine/particles/ParticleSimulation.h"

#include <exception>

#include "platform/engine/Debug.h"
#include "platform/engine/particles/ParticleSystem.h"

namespace Kestrel::Engine {

void ParticleSimulation::Update(float deltaTime, float unscaledDeltaTime) {
    systems_.ForEach([&](ParticleSystem& system) {
        try {
            system.Simulate(system.Main().useUnscaledTime ? unscaledDeltaTime : deltaTime);
        } catch (...) {
            // A system that throws is logged and the rest still advance.
            Debug::LogException(std::current_exception());
        }
    });
}

}  // namespace Kestrel::Engine
