#pragma once

#include <memory>
#include <vector>

#include "platform/engine/math/Quaternion.h"
#include "platform/engine/math/Vector3.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Ref.h"
#include "units/collision/CollisionComponents.h"
#include "world/common/PooledObject.h"

namespace Cobbleton::Combat {

// The flying objects of the guns, kept per ammo template: a landed one is deactivated and flies
// again for the next shot of its template, so steady shooting makes no new object. Each object
// keeps the caster its detectors read it through. Main thread only, like the world.
class AmmoPool final : public Ecs::Common::IObjectPool {
public:
    struct Lease {
        Kestrel::Engine::GameObject* object = nullptr;
        std::shared_ptr<Units::ICaster> caster;
    };

    AmmoPool() = default;
    AmmoPool(const AmmoPool&) = delete;
    AmmoPool& operator=(const AmmoPool&) = delete;

    // An object of `original` at the pose, active and without a parent: a returned one when there
    // is one, else a new instance.
    Lease Take(const std::shared_ptr<Kestrel::Engine::GameObject>& original,
               Kestrel::Engine::Vector3 position, Kestrel::Engine::Quaternion rotation);
    // Deactivates the object and keeps it for its template; an object not from this pool is destroyed.
    void Return(Kestrel::Engine::GameObject& object) override;
    // Destroys every object of the pool, flying or kept.
    void DestroyAll();

    // Objects made so far, and those kept (deactivated) now.
    std::size_t Created() const { return created_; }
    std::size_t Kept() const;

private:
    struct Slot {
        Kestrel::Engine::Ref<Kestrel::Engine::GameObject> object;
        std::shared_ptr<Units::ICaster> caster;
        bool flying = false;
    };
    struct Shelf {
        // The pool holds no template alive; a shelf whose template went goes with its objects.
        std::weak_ptr<Kestrel::Engine::GameObject> original;
        std::vector<Slot> slots;
    };

    std::vector<Shelf> shelves_;
    std::size_t created_ = 0;
};

}  // namespace Cobbleton::Combat
