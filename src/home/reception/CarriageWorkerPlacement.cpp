/*
 * Shows workers' figures at the places of a carriage skin and keeps them in step with a list of
 * figure templates. CollectWorkerSkins builds that list from a carriage's placement, and
 * SetInhabitants compares it with the template each place remembers, so matching figures stay and
 * the rest are created or destroyed. The remembered template alone decides whether a place counts
 * as empty; the objects under the slot are not consulted.
 */
#include "home/reception/CarriageWorkerPlacement.h"

#include "core/LinqExtensions.h"
#include "home/carriages/CarriageComponents.h"
#include "platform/ecs/World.h"
#include "platform/engine/animation/Animation.h"
#include "platform/engine/animation/AnimationClip.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/scenes/AssetLibrary.h"
#include "platform/engine/scenes/Template.h"

namespace Cobbleton::Home {

namespace {

using Kestrel::Engine::Animation;
using Kestrel::Engine::GameObject;

// The first animation of a figure standing at the place (one being destroyed does not count).
Animation* FigureAnimation(Kestrel::Engine::Transform* slot) {
    // A place may have no slot transform; callers pass the reference on unchecked and get null
    // back.
    if (slot == nullptr) {
        return nullptr;
    }
    for (int i = 0; i < slot->ChildCount(); ++i) {
        GameObject& child = slot->GetChild(i).GetGameObject();
        // A place that was just refilled can still hold the old figure beside the new one, so
        // without this skip the old one's animation could be returned.
        if (child.IsDestroyPending()) {
            continue;
        }
        if (Animation* animation = child.GetComponentInChildren<Animation>(true)) {
            return animation;
        }
    }
    return nullptr;
}

}  // namespace

void Workplace::DeclareFields(Kestrel::Engine::FieldList<Workplace>& fields) {
    fields.Add("inhabitantSlot", &Workplace::inhabitantSlot)
        .Add("slotAnimation", &Workplace::slotAnimation)
        .Add("inhabitantClip", &Workplace::inhabitantClip)
        .Add("inhabitantSkinPrefab", &Workplace::inhabitantSkinPrefab);
}

// Also forgets the template, so the place counts as empty even while the destroyed figure is still
// pending.
void Workplace::Clear() {
    if (Animation* animation = slotAnimation.Get()) {
        animation->Rewind();
    }
    if (Kestrel::Engine::Transform* slot = inhabitantSlot.Get()) {
        // Counting down keeps the indices still to be visited valid, whether or not a destroyed
        // child leaves the slot at once.
        for (int i = slot->ChildCount() - 1; i >= 0; --i) {
            Kestrel::Engine::Object::Destroy(&slot->GetChild(i).GetGameObject());
        }
    }
    inhabitantSkinPrefab.Reset();
}

void Workplace::Initialize(GameObject& figureTemplate) {
    // Must come before the template is stored, because Clear resets that field.
    Clear();
    inhabitantSkinPrefab = figureTemplate;
    if (Kestrel::Engine::Transform* slot = inhabitantSlot.Get()) {
        GameObject& figure = Kestrel::Engine::Instantiate(figureTemplate, slot, false);
        Animation* animation = figure.GetComponent<Animation>();
        // A figure without an animation on its root object, or a place without a clip, still shows
        // the figure, just without starting anything here.
        if (animation != nullptr && inhabitantClip) {
            animation->SetClip(inhabitantClip);
            animation->AddClip(inhabitantClip, inhabitantClip->Name());
            animation->Play();
        }
    }
    if (Animation* animation = slotAnimation.Get()) {
        animation->Play();
    }
}

void Workplace::UpdateAnimations() {
    if (Animation* animation = FigureAnimation(inhabitantSlot.Get())) {
        animation->Play();
    }
    if (Animation* animation = slotAnimation.Get()) {
        animation->Play();
    }
}

void CarriageWorkerPlacement::DeclareFields(Kestrel::Engine::FieldList<CarriageWorkerPlacement>& fields) {
    fields.Add("slots", &CarriageWorkerPlacement::slots)
        .Add("shouldUseRandomSlot", &CarriageWorkerPlacement::shouldUseRandomSlot);
}

// Works in three passes: keep matching figures, place the remaining ones, then clear what is left.
// The used flags follow the places and the placed flags follow the workers.
void CarriageWorkerPlacement::SetInhabitants(const WorkerSkins& workerSkins) {
    used.assign(slots.size(), false);
    placed.assign(workerSkins.size(), false);
    // First every figure that already stands at a place keeps it, so that a figure placed for an
    // earlier worker is never taken over by a later one's.
    for (std::size_t i = 0; i < workerSkins.size(); ++i) {
        const GameObject* figure = workerSkins[i].Get();
        if (figure == nullptr) {
            // Marking a missing template as placed keeps the second pass from dereferencing it.
            placed[i] = true;
            continue;
        }
        for (std::size_t s = 0; s < slots.size(); ++s) {
            // The used check lets two workers share one template: with A shown at places 0 and 1
            // and the list A, A, the first keeps 0 and the second keeps 1.
            if (!used[s] && slots[s].inhabitantSkinPrefab.Get() == figure) {
                used[s] = true;
                placed[i] = true;
                break;
            }
        }
    }
    for (std::size_t i = 0; i < workerSkins.size(); ++i) {
        if (placed[i]) {
            continue;
        }
        // An index equal to the number of places means that none was found.
        std::size_t taken = slots.size();
        if (shouldUseRandomSlot) {
            candidates.clear();
            for (std::size_t s = 0; s < slots.size(); ++s) {
                // Empty places are preferred, so a figure is replaced only when no empty place
                // remains.
                if (!used[s] && slots[s].IsEmpty()) {
                    candidates.push_back(s);
                }
            }
            if (candidates.empty()) {
                // A place still showing a figure nobody asks for any more.
                for (std::size_t s = 0; s < slots.size(); ++s) {
                    if (!used[s]) {
                        candidates.push_back(s);
                    }
                }
            }
            if (!candidates.empty()) {
                taken = Kestrel::LinqExtensions::TakeRandom(candidates);
            }
        } else if (i < slots.size()) {
            taken = i;
            // With three places showing A, none, none and the list B, A, the first pass keeps A at
            // 0. B would go to 0 by its index, finds it used and moves to 1; place 2 is cleared at
            // the end.
            if (used[taken]) {
                // Kept by a figure that stood there already: the first place left.
                taken = slots.size();
                for (std::size_t s = 0; s < slots.size() && taken == slots.size(); ++s) {
                    if (!used[s]) {
                        taken = s;
                    }
                }
            }
        }
        if (taken < slots.size()) {
            // Keeps later workers off this place and the final pass from clearing it.
            used[taken] = true;
            slots[taken].Initialize(*workerSkins[i].Get());
        }
    }
    for (std::size_t s = 0; s < slots.size(); ++s) {
        if (!used[s]) {
            slots[s].Clear();
        }
    }
}

void CarriageWorkerPlacement::UpdateAnimations() {
    for (Workplace& slot : slots) {
        if (!slot.IsEmpty()) {
            slot.UpdateAnimations();
        }
    }
}

// After this no place matches a template, so the next SetInhabitants builds every figure anew;
// Initialize and Clear then remove the old objects.
void CarriageWorkerPlacement::ClearSlots() {
    for (Workplace& slot : slots) {
        slot.inhabitantSkinPrefab.Reset();
    }
}

void CollectWorkerSkins(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity carriage,
                        CarriageWorkerPlacement::WorkerSkins& out) {
    // Emptied before the early return, so a reused list never keeps another carriage's figures.
    out.clear();
    const auto* placement = world.GetStash<WorkerPlacementComponent>().TryGet(carriage);
    if (placement == nullptr) {
        return;
    }
    auto& views = world.GetStash<InhabitantHomeView>();
    for (const Kestrel::Ecs::Entity worker : placement->workers) {
        // Dead workers and those without a skin are left out, so the result can be shorter than
        // the worker list and its indices need not match it.
        if (!world.IsAlive(worker)) {
            continue;
        }
        if (const InhabitantHomeView* view = views.TryGet(worker); view != nullptr && view->skinPrefab) {
            out.emplace_back(*view->skinPrefab);
        }
    }
}

}  // namespace Cobbleton::Home
