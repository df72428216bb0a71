#pragma once

#include <memory>

#include "platform/di/Inject.h"
#include "platform/ecs/World.h"
#include "platform/engine/math/Quaternion.h"
#include "platform/engine/math/Vector3.h"

namespace Kestrel::Di {
class Instantiator;
}

namespace Cobbleton::Units {

class UnitCreationData;
class UnitSettings;

// Composes a unit entity from one variant of its template: movement, animation, stats, health,
// attack, targeting, state machine, modifications and its canvas.
class UnitFactory {
public:
    using Dependencies =
        Kestrel::Di::Inject<std::shared_ptr<Kestrel::Di::Instantiator>, std::shared_ptr<UnitSettings>>;
    UnitFactory(std::shared_ptr<Kestrel::Di::Instantiator> instantiator,
                std::shared_ptr<UnitSettings> settings);
    virtual ~UnitFactory() = default;

    // The template entity is checked before anything is made (InvalidOperationException when it
    // has no UnitTemplate or no variant); a failure after the copy was made (a duplicate clip key,
    // no canvas template) destroys the copy, the canvas and the entity before it goes on, so no
    // half-built unit is left behind. `world` is the world the template's providers fill.
    virtual Kestrel::Ecs::Entity Create(Kestrel::Ecs::World& world, const UnitCreationData& data,
                                        Kestrel::Engine::Vector3 position,
                                        Kestrel::Engine::Quaternion rotation, Kestrel::Ecs::Entity team);

private:
    std::shared_ptr<Kestrel::Di::Instantiator> instantiator_;
    std::shared_ptr<UnitSettings> settings_;
};

// Takes a unit apart: its canvas, its scene object, then its entity.
class UnitDisposer {
public:
    virtual ~UnitDisposer() = default;
    virtual void Dispose(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity entity);
};

}  // namespace Cobbleton::Units
