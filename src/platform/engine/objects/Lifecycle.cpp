/*
 * Drives the callbacks of components from Awake to OnDestroy and frees destroyed objects late.
 * State changes end in Refresh, which compares what a component should be with its live_ flag and
 * moves it on or off the call lists. The update passes and application broadcasts then walk those
 * lists, which tolerate changes made by the callbacks they run. Destruction can be queued or
 * immediate: it runs the closing callbacks, unlinks the object and parks it in the graveyard.
 * Memory is released only when FlushGraveyard runs, so raw pointers and references held further up
 * the call stack outlive the callbacks.
 */
#include "platform/engine/objects/Lifecycle.h"

#include <exception>

#include "platform/engine/Debug.h"
#include "platform/engine/app/Runtime.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/objects/TransformChildren.h"
#include "platform/engine/scenes/SceneData.h"

namespace Kestrel::Engine {

namespace {

// Logs whatever a callback throws and carries on, so one failing component does not stop the rest.
// The callers also depend on this for their bookkeeping: iterating and scratchDepth_ are lowered
// by plain statements that an escaping exception would skip.
template <class F>
void Invoke(F&& callback) {
    try {
        callback();
    } catch (...) {
        Debug::LogException(std::current_exception());
    }
}

}  // namespace

std::uint32_t Lifecycle::ApplicationMask() {
    return Component::FocusMessage | Component::PauseMessage | Component::QuitMessage;
}

// The slot number is stored in the component itself, which lets Remove work without a search. The
// component must not be in the list already, or its first slot could no longer be found; Refresh
// ensures this by adding only when live_ turns true.
void Lifecycle::CallList::Add(Component& component) {
    component.*index = static_cast<std::int32_t>(items.size());
    items.push_back(&component);
}

// Empties the slot instead of erasing it, so a loop running over the list keeps its positions. An
// index of -1 means not listed, which makes removal harmless for lists the component never joined.
void Lifecycle::CallList::Remove(Component& component) {
    std::int32_t& at = component.*index;
    if (at < 0) {
        return;
    }
    items[static_cast<std::size_t>(at)] = nullptr;
    at = -1;
    dirty = true;
}

// Closes the gaps in order and renumbers the components: {A, null, B} becomes {A, B}, and B's
// index goes from 2 to 1. It does nothing while a pass is iterating, since moving entries would
// make that pass skip some; dirty stays set for a later call.
void Lifecycle::CallList::Compact() {
    if (!dirty || iterating > 0) {
        return;
    }
    std::size_t kept = 0;
    for (Component* component : items) {
        if (component != nullptr) {
            component->*index = static_cast<std::int32_t>(kept);
            items[kept++] = component;
        }
    }
    items.resize(kept);
    dirty = false;
}

// Each list gets its own index field in Component, so one component can sit in several lists at
// different positions.
Lifecycle::Lifecycle(Runtime& runtime) : runtime_(runtime) {
    fixed_.index = &Component::fixedIndex_;
    update_.index = &Component::updateIndex_;
    late_.index = &Component::lateIndex_;
    starts_.index = &Component::startIndex_;
    application_.index = &Component::applicationIndex_;
}

Lifecycle::~Lifecycle() {
    FlushGraveyard();
}

// Lends out the list at the current depth and goes one deeper, adding a list only when a new depth
// is reached. Each call needs one matching ReleaseScratch, innermost first.
std::vector<std::shared_ptr<Component>>& Lifecycle::ScratchComponents() {
    if (scratchDepth_ == scratch_.size()) {
        scratch_.emplace_back();
    }
    auto& scratch = scratch_[scratchDepth_++];
    scratch.clear();
    return scratch;
}

void Lifecycle::ReleaseScratch() {
    scratch_[--scratchDepth_].clear();
}

// Copies the owning pointers, parents before children, so that callbacks may add or remove
// components and children without disturbing the caller's loop.
void Lifecycle::CollectComponents(GameObject& top, std::vector<std::shared_ptr<Component>>& out) {
    for (const auto& component : top.components_) {
        out.push_back(component);
    }
    for (const auto& child : top.children_) {
        CollectComponents(*child, out);
    }
}

// Recomputes the inherited state from the top down; a parent must be done before its children read
// it. A suspended node makes its whole subtree inactive whatever activeSelf_ says.
void Lifecycle::Propagate(GameObject& node) {
    if (const GameObject* parent = node.parent_) {
        node.scene_ = parent->scene_;
        node.template_ = parent->template_;
        node.activeInHierarchy_ = node.activeSelf_ && !node.suspended_ && parent->activeInHierarchy_;
        // A node placed under a dying parent is marked too, which keeps its components from
        // waking.
        if (parent->destroying_) {
            node.destroying_ = true;
        }
    } else {
        // A root inherits nothing, so its scene_ and template_ stay as they were set before the
        // call.
        node.activeInHierarchy_ = node.activeSelf_ && !node.suspended_;
    }
    for (const auto& child : node.children_) {
        Propagate(*child);
    }
}

// The flags of the whole tree are settled before the first callback, so an Awake never sees a
// half-updated hierarchy. Each component then gets its Awake and OnEnable before the next one in
// the list is handled.
void Lifecycle::RefreshHierarchy(GameObject& top) {
    Propagate(top);
    // The scratch list is a deque slot: nested refreshes from callbacks take the next one.
    auto& components = ScratchComponents();
    CollectComponents(top, components);
    for (const auto& component : components) {
        if (!component->IsDestroyed()) {
            Activate(*component);
        }
    }
    ReleaseScratch();
}

void Lifecycle::OnComponentAdded(Component& component) {
    Activate(component);
}

// Before Awake has run this only records the flag, because Refresh treats a component that is not
// awoken as off. Activate picks up the recorded value later.
void Lifecycle::SetEnabled(Component& component, bool enabled) {
    component.enabled_ = enabled;
    Refresh(component);
}

void Lifecycle::Activate(Component& component) {
    EnsureAwake(component);
    Refresh(component);
}

// Awake does not depend on enabled_: a disabled component on an active object in a scene is still
// awakened, and only its OnEnable waits.
void Lifecycle::EnsureAwake(Component& component) {
    const GameObject& object = *component.gameObject_;
    if (component.awoken_ || component.destroying_ || component.IsDestroyed() || object.destroying_ ||
        object.scene_ == nullptr || !object.activeInHierarchy_) {
        return;
    }
    // Set before the call, so Awake runs at most once even if it throws or leads back here.
    component.awoken_ = true;
    Invoke([&] { component.Awake(); });
}

// Brings live_ in line with the component's and object's current state, and does nothing if they
// already agree. Calling it again is therefore harmless, and OnEnable and OnDisable are run only
// on a real change.
void Lifecycle::Refresh(Component& component) {
    const GameObject& object = *component.gameObject_;
    const bool desired = component.enabled_ && component.awoken_ && !component.destroying_ &&
                         !component.IsDestroyed() && !object.destroying_ && object.scene_ != nullptr &&
                         object.activeInHierarchy_;
    if (desired == component.live_) {
        return;
    }
    // Stored before the callbacks because they may re-enter. If OnEnable disables its own
    // component, the nested call finds live_ true, takes it off the lists and runs OnDisable at
    // once.
    component.live_ = desired;
    if (desired) {
        if (component.messages_ & Component::FixedUpdateMessage) {
            fixed_.Add(component);
        }
        if (component.messages_ & Component::UpdateMessage) {
            update_.Add(component);
        }
        if (component.messages_ & Component::LateUpdateMessage) {
            late_.Add(component);
        }
        if (component.messages_ & ApplicationMask()) {
            application_.Add(component);
        }
        // Start is owed once in a lifetime, so a component that is re-enabled after its Start is
        // not queued again.
        if (!component.started_) {
            starts_.Add(component);
        }
        Invoke([&] { component.OnEnableInternal(); });
        Invoke([&] { component.OnEnable(); });
    } else {
        // Leaving the lists comes before OnDisable, so a pass in progress will not call the
        // component again. Leaving starts_ also cancels a Start that has not run; the next enable
        // queues it anew.
        fixed_.Remove(component);
        update_.Remove(component);
        late_.Remove(component);
        application_.Remove(component);
        starts_.Remove(component);
        Invoke([&] { component.OnDisable(); });
        Invoke([&] { component.OnDisableInternal(); });
    }
}

void Lifecycle::DropMessage(Component& component, std::uint32_t message) {
    component.messages_ &= ~message;
    if (message == Component::FixedUpdateMessage) {
        fixed_.Remove(component);
    } else if (message == Component::UpdateMessage) {
        update_.Remove(component);
    } else if (message == Component::LateUpdateMessage) {
        late_.Remove(component);
    } else if ((component.messages_ & ApplicationMask()) == 0) {
        // Focus, pause and quit share one list, so the component leaves it only when none of the
        // three bits remains.
        application_.Remove(component);
    }
}

void Lifecycle::RunStarts() {
    if (starts_.items.empty()) {
        return;
    }
    ++starts_.iterating;
    // Components enabled by a Start join this same pass.
    for (std::size_t i = 0; i < starts_.items.size(); ++i) {
        Component* component = starts_.items[i];
        if (component == nullptr) {
            continue;
        }
        // The slot, index and flag are settled before Start runs. If Start disables its component,
        // Remove finds -1 and leaves the list alone, and enabling it again does not queue a second
        // Start.
        starts_.items[i] = nullptr;
        component->startIndex_ = -1;
        component->started_ = true;
        Invoke([&] { component->Start(); });
    }
    // Every slot has been emptied by now, so clearing drops no waiting component.
    starts_.items.clear();
    starts_.dirty = false;
    --starts_.iterating;
}

// Pending Starts run first, so a component gets its Start before its first update.
void Lifecycle::RunList(CallList& list, void (Component::*callback)()) {
    RunStarts();
    list.Compact();
    ++list.iterating;
    // The count is fixed up front. With three entries, a component enabled by a callback lands in
    // slot 3 and waits for the next pass, which runs its Start beforehand.
    const std::size_t count = list.items.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* component = list.items[i];
        if (component != nullptr && component->started_) {
            Invoke([&] { (component->*callback)(); });
        }
    }
    --list.iterating;
    list.Compact();
}

void Lifecycle::RunFixedUpdate() {
    RunList(fixed_, &Component::FixedUpdate);
}
void Lifecycle::RunUpdate() {
    RunList(update_, &Component::Update);
}
void Lifecycle::RunLateUpdate() {
    RunList(late_, &Component::LateUpdate);
}

// Pending Starts are not run here and started_ is not checked, so a component can hear these
// messages before its Start. The result of send is ignored.
void Lifecycle::Broadcast(bool (*send)(Component&, bool), bool value) {
    application_.Compact();
    ++application_.iterating;
    const std::size_t count = application_.items.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* component = application_.items[i];
        if (component != nullptr) {
            Invoke([&] { send(*component, value); });
        }
    }
    --application_.iterating;
    application_.Compact();
}

void Lifecycle::BroadcastFocus(bool hasFocus) {
    Broadcast(
        [](Component& component, bool value) {
            // The list holds components that want any of the application messages, so the
            // particular bit is checked for each.
            if (component.messages_ & Component::FocusMessage) {
                component.OnApplicationFocus(value);
            }
            return true;
        },
        hasFocus);
}

void Lifecycle::BroadcastPause(bool paused) {
    Broadcast(
        [](Component& component, bool value) {
            if (component.messages_ & Component::PauseMessage) {
                component.OnApplicationPause(value);
            }
            return true;
        },
        paused);
}

void Lifecycle::BroadcastQuit() {
    Broadcast(
        [](Component& component, bool) {
            if (component.messages_ & Component::QuitMessage) {
                component.OnApplicationQuit();
            }
            return true;
        },
        false);
}

void Lifecycle::SendTrigger(int kind, GameObject& target, Collider& other) {
    // Every component of the object hears it, enabled or not; the list may change meanwhile.
    auto& components = ScratchComponents();
    for (const auto& component : target.components_) {
        components.push_back(component);
    }
    for (const auto& component : components) {
        // An earlier callback in this loop may have destroyed this one; the copied pointer keeps
        // it in memory but it must not be called.
        if (component->IsDestroyed()) {
            continue;
        }
        Invoke([&] {
            switch (kind) {
                case 0:
                    component->OnTriggerEnter(other);
                    break;
                case 1:
                    component->OnTriggerStay(other);
                    break;
                default:
                    component->OnTriggerExit(other);
                    break;
            }
        });
    }
    ReleaseScratch();
}

// Puts the object in line for ProcessDestroyQueue; until then it keeps working. destroyPending_
// keeps it from being queued twice, and the queue shares ownership so that it still exists when
// its turn comes.
void Lifecycle::QueueDestroy(Object& object) {
    if (object.IsDestroyed() || object.destroyPending_) {
        return;
    }
    if (auto* gameObject = dynamic_cast<GameObject*>(&object);
        gameObject != nullptr && gameObject->IsTemplate()) {
        Debug::LogError("Destroying template objects is not permitted: " + gameObject->Name());
        return;
    }
    // CanBeDisabled being false is what marks a transform here.
    if (auto* component = dynamic_cast<Component*>(&object);
        component != nullptr && !component->CanBeDisabled()) {
        Debug::LogError("Can't destroy Transform component of '" + component->Name() +
                        "'. If you want to destroy the game object, please call 'Destroy' on the game object "
                        "instead.");
        return;
    }
    object.destroyPending_ = true;
    destroyQueue_.push_back(object.shared_from_this());
}

void Lifecycle::ProcessDestroyQueue() {
    while (!destroyQueue_.empty()) {
        // Callbacks may queue more objects while this batch is walked. They go into the other
        // list, so the loop's iterators stay valid, and the outer loop handles them before
        // returning.
        std::swap(destroyQueue_, destroying_);
        for (const auto& object : destroying_) {
            // Destroying a parent earlier in the batch also destroys its queued children.
            if (!object->IsDestroyed()) {
                DestroyNow(*object);
            }
        }
        destroying_.clear();
    }
}

void Lifecycle::DestroyNow(Object& object) {
    if (object.IsDestroyed() || object.destroying_) {
        return;
    }
    if (auto* component = dynamic_cast<Component*>(&object)) {
        if (!component->CanBeDisabled()) {
            Debug::LogError("Can't destroy Transform component of '" + component->Name() + "'");
            return;
        }
        if (component->gameObject_->IsTemplate()) {
            Debug::LogError("Destroying template objects is not permitted: " + component->Name());
            return;
        }
        // Erasing the component from its object may drop the last other owner, so this pointer
        // holds it until the graveyard takes over.
        auto keep = component->shared_from_this();
        component->destroying_ = true;
        NotifyDestroying(*component);
        // With destroying_ set, Refresh can only switch the component off, so OnDisable comes
        // before OnDestroy. A component that never had Awake gets no OnDestroy.
        Refresh(*component);
        if (component->awoken_) {
            Invoke([&] { component->OnDestroy(); });
        }
        auto& siblings = component->gameObject_->components_;
        std::erase_if(siblings, [&](const auto& c) { return c.get() == component; });
        component->destroyed_ = true;
        graveyard_.push_back(std::move(keep));
        return;
    }

    auto& gameObject = static_cast<GameObject&>(object);
    if (gameObject.IsTemplate()) {
        Debug::LogError("Destroying template objects is not permitted: " + gameObject.Name());
        return;
    }
    auto keep = gameObject.shared_from_this();
    // The whole subtree is marked before any callback, so nothing in it can wake or be enabled,
    // and a callback that destroys one of these objects returns at once.
    gameObject.VisitHierarchy([](GameObject& node) {
        node.destroying_ = true;
        return true;
    });
    auto& components = ScratchComponents();
    CollectComponents(gameObject, components);
    // Destroy tokens first: work tied to these objects stops while they are still whole.
    gameObject.VisitHierarchy([](GameObject& node) {
        NotifyDestroying(node);
        return true;
    });
    for (const auto& component : components) {
        NotifyDestroying(*component);
    }
    // All components are switched off before the first OnDestroy, which therefore never runs
    // beside a sibling that is still live.
    for (const auto& component : components) {
        Refresh(*component);
    }
    for (const auto& component : components) {
        // A callback may already have destroyed this component by itself, and OnDestroy must not
        // run twice.
        if (component->awoken_ && !component->IsDestroyed()) {
            Invoke([&] { component->OnDestroy(); });
        }
    }
    ReleaseScratch();

    if (GameObject* parent = gameObject.parent_) {
        std::erase_if(parent->children_, [&](const auto& c) { return c.get() == &gameObject; });
        gameObject.parent_ = nullptr;
        NotifyTransformChildrenChanged(*parent);
    } else if (gameObject.scene_ != nullptr) {
        gameObject.scene_->RemoveRoot(gameObject);
    }
    // Comes after the unlinking, which still needs scene_ to find the root list.
    Finalize(gameObject);
    graveyard_.push_back(std::move(keep));
}

// Runs outside Invoke: since this is noexcept, an exception from OnDestroying would end the
// program instead of being logged.
void Lifecycle::NotifyDestroying(Object& object) noexcept {
    if (auto* attachment = object.attachment_.get()) {
        attachment->OnDestroying();
    }
}

// Clears live_ without touching the call lists, so the components must be off them already.
// DestroyNow sees to that with Refresh.
void Lifecycle::Finalize(GameObject& top) {
    top.VisitHierarchy([](GameObject& node) {
        node.destroyed_ = true;
        node.destroying_ = false;
        node.scene_ = nullptr;
        for (const auto& component : node.components_) {
            component->destroyed_ = true;
            component->live_ = false;
        }
        return true;
    });
}

// Removes a tree without OnDisable or OnDestroy; only the attachments are told. Unlike DestroyNow
// it accepts template objects, and it clears template_ at the end.
void Lifecycle::Discard(GameObject& top) {
    auto keep = top.shared_from_this();
    top.VisitHierarchy([](GameObject& node) {
        NotifyDestroying(node);
        for (const auto& component : node.components_) {
            NotifyDestroying(*component);
        }
        return true;
    });
    if (GameObject* parent = top.parent_) {
        std::erase_if(parent->children_, [&](const auto& c) { return c.get() == &top; });
        top.parent_ = nullptr;
    }
    Finalize(top);
    top.VisitHierarchy([](GameObject& node) {
        node.template_ = nullptr;
        return true;
    });
    graveyard_.push_back(std::move(keep));
}

void Lifecycle::FlushGraveyard() {
    // Freeing can run destructors that destroy more; keep going until nothing is left.
    // The two lists trade places, so that both keep their room: destroying allocates nothing.
    if (flushing_) {
        return;
    }
    flushing_ = true;
    while (!graveyard_.empty()) {
        std::swap(graveyard_, releasing_);
        releasing_.clear();
    }
    flushing_ = false;
}

}  // namespace Kestrel::Engine
