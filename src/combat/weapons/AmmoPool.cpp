/*
 * Lends out projectile instances and takes them back, reusing landed objects before the template
 * is cloned again. Take finds or makes the template's shelf and marks a slot as flying; Return
 * finds the slot by object address and frees it. The flying flag is the only record of a loan, so
 * an object that never comes back stays out of use.
 */
#include "combat/weapons/AmmoPool.h"

#include <algorithm>

#include "platform/engine/objects/Transform.h"
#include "platform/engine/scenes/Template.h"

namespace Cobbleton::Combat {

using Kestrel::Engine::GameObject;
using Kestrel::Engine::Quaternion;
using Kestrel::Engine::Vector3;

AmmoPool::Lease AmmoPool::Take(const std::shared_ptr<GameObject>& original, Vector3 position,
                               Quaternion rotation) {
    // Templates are matched by shared_ptr control block, not by address: the shelf's weak_ptr
    // keeps that block alive, so a new template at a dead one's address cannot get its shelf.
    auto shelf = std::find_if(shelves_.begin(), shelves_.end(), [&](const Shelf& s) {
        return !s.original.owner_before(original) && !original.owner_before(s.original);
    });
    if (shelf == shelves_.end()) {
        // Shelves of dead templates are swept only when a new shelf is needed.
        std::erase_if(shelves_, [](Shelf& s) {
            if (!s.original.expired()) {
                return false;
            }
            for (Slot& slot : s.slots) {
                Kestrel::Engine::Object::Destroy(slot.object.Get());
            }
            return true;
        });
        shelves_.push_back(Shelf{original, {}});
        shelf = std::prev(shelves_.end());
    }
    std::vector<Slot>& slots = shelf->slots;
    // Objects destroyed from outside (say with their scene) leave the pool.
    std::erase_if(slots, [](const Slot& slot) { return slot.object.Get() == nullptr; });
    for (Slot& slot : slots) {
        GameObject* object = slot.object.Get();
        if (slot.flying || object->IsDestroyPending()) {
            continue;
        }
        Kestrel::Engine::Transform& transform = object->GetTransform();
        if (transform.Parent() != nullptr) {
            transform.SetParent(nullptr, false);
        }
        // The pose is set while a returned object is still inactive, so it does not appear for a
        // moment where it last landed.
        transform.SetPositionAndRotation(position, rotation);
        object->SetActive(true);
        slot.flying = true;
        return {object, slot.caster};
    }
    GameObject& made = Kestrel::Engine::Instantiate(*original, position, rotation);
    ++created_;
    slots.push_back(Slot{&made, std::make_shared<Units::TransformCaster>(&made.GetTransform()), true});
    return {&made, slots.back().caster};
}

void AmmoPool::Return(GameObject& object) {
    for (Shelf& shelf : shelves_) {
        for (Slot& slot : shelf.slots) {
            if (slot.object.Get() == &object) {
                object.SetActive(false);
                slot.flying = false;
                return;
            }
        }
    }
    Kestrel::Engine::Object::Destroy(&object);
}

void AmmoPool::DestroyAll() {
    for (Shelf& shelf : shelves_) {
        for (Slot& slot : shelf.slots) {
            Kestrel::Engine::Object::Destroy(slot.object.Get());
        }
    }
    shelves_.clear();
}

// A slot whose object was destroyed outside may linger until a later Take, so it is left out here.
std::size_t AmmoPool::Kept() const {
    std::size_t kept = 0;
    for (const Shelf& shelf : shelves_) {
        kept += static_cast<std::size_t>(
            std::count_if(shelf.slots.begin(), shelf.slots.end(),
                          [](const Slot& slot) { return !slot.flying && slot.object.Get() != nullptr; }));
    }
    return kept;
}

}  // namespace Cobbleton::Combat
