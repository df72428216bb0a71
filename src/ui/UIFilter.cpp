/*
 * Filters the pointer's hits by two collections of allowed objects, one kept for a single lock and
 * one kept across locks. Lock starts a frame loop that keeps this raycaster last in the event
 * system's list; locking again, Unlock and destruction each end the running loop by cancelling its
 * token. Awake supplies the destroy token to which the later renewals of that token source are
 * tied.
 */
#include "ui/UIFilter.h"

#include <algorithm>

#include "platform/async/FrameWaits.h"
#include "platform/engine/lifetime/DestroyToken.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"

namespace Kestrel::Ui {
namespace {

// Visits the object first and then its descendants, depth first. Children are read by index during
// the walk, so the visitor must not add, remove or reorder them.
template <class Visit>
void ForEachInTree(Engine::GameObject& object, Visit&& visit) {
    visit(object);
    Engine::Transform& transform = object.GetTransform();
    for (int i = 0; i < transform.ChildCount(); ++i) {
        ForEachInTree(transform.GetChild(i).GetGameObject(), visit);
    }
}

}  // namespace

UIFilter::UIFilter() = default;

UIFilter::~UIFilter() {
    reloadableCancellationTokenSource.Cancel();
}

void UIFilter::Awake() {
    destroyToken = Engine::GetCancellationTokenOnDestroy(*this);
    reloadableCancellationTokenSource.CancelAndReload(destroyToken);
}

void UIFilter::OnDestroy() {
    reloadableCancellationTokenSource.Cancel();
}

void UIFilter::Lock() {
    isActive = true;
    // One loop at a time, also when locked again without an unlock.
    reloadableCancellationTokenSource.CancelAndReload(destroyToken);
    ReRegister(this, reloadableCancellationTokenSource.Token()).Forget();
}

// Only the list made for this lock is emptied. The persistent set and the pass-all flag keep their
// values for the next lock.
void UIFilter::Unlock() {
    isActive = false;
    reloadableCancellationTokenSource.CancelAndReload(destroyToken);
    allowedToClickObjects.clear();
}

// The filter is a plain pointer, so after each wait the cancellation is checked before the filter
// is touched again: it may have been destroyed meanwhile.
Task<void> UIFilter::ReRegister(UIFilter* filter, CancellationToken token) {
    while (!token.IsCancellationRequested()) {
        // Disabled and enabled again: the raycaster joins the end of the event system's list.
        filter->SetEnabled(false);
        filter->SetEnabled(true);
        const bool cancelled = co_await Yield(FramePoint::PreUpdate, token).SuppressCancellation();
        if (cancelled) {
            co_return;
        }
    }
}

// Records the tree as it stands now; a child attached later is not allowed until it is added too.
void UIFilter::AddAllowedObject(Engine::GameObject& object) {
    ForEachInTree(object, [this](Engine::GameObject& each) { allowedToClickObjects.push_back(&each); });
}

// Erases one entry per object, so an object added twice stays allowed until it has been removed
// twice.
void UIFilter::RemoveAllowedObject(Engine::GameObject& object) {
    ForEachInTree(object, [this](Engine::GameObject& each) {
        auto it = std::find(allowedToClickObjects.begin(), allowedToClickObjects.end(), &each);
        if (it != allowedToClickObjects.end()) {
            allowedToClickObjects.erase(it);
        }
    });
}

// Unlike the per-lock list, this stores the object alone, without its children, and adding it
// again changes nothing.
void UIFilter::PersistentFilter::AddAllowedObject(Engine::GameObject& object) {
    owner.persistentAllowedToClickObjects.insert(&object);
}

void UIFilter::PersistentFilter::RemoveAllowedObject(Engine::GameObject& object) {
    owner.persistentAllowedToClickObjects.erase(&object);
}

bool UIFilter::IsAllowed(const Engine::GameObject* object) const {
    return std::find(allowedToClickObjects.begin(), allowedToClickObjects.end(), object) !=
               allowedToClickObjects.end() ||
           persistentAllowedToClickObjects.count(object) != 0;
}

void UIFilter::Raycast(const Engine::PointerEventData& eventData,
                       std::vector<Engine::RaycastResult>& results) {
    (void)eventData;
    if (shouldPassInteractiveObjects) {
        return;
    }
    // Goes backwards so that an erase does not shift hits still to be checked: with hits 0, 1 and
    // 2 and only 1 refused, 2 is kept, 1 is erased, and 0 is still at its index.
    for (std::size_t i = results.size(); i-- > 0;) {
        if (!IsAllowed(results[i].gameObject)) {
            results.erase(results.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

}  // namespace Kestrel::Ui
