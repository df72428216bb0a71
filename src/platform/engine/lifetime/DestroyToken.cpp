/*
 * Ties a cancellation source to an object by attaching it on the first request, so that later
 * calls find the same source. The attachment cancels that source when the object tells it of its
 * destruction. An object already going away gets a shared token, cancelled beforehand, and nothing
 * is attached to it.
 */
#include "platform/engine/lifetime/DestroyToken.h"

#include <memory>

#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/GameObject.h"

namespace Kestrel::Engine {

namespace {

class DestroyTokenAttachment final : public Object::LifetimeAttachment {
public:
    void OnDestroying() noexcept override { source.Cancel(); }
    CancellationTokenSource source;
};

const CancellationToken& CancelledToken() {
    static const CancellationTokenSource source = [] {
        CancellationTokenSource cancelled;
        cancelled.Cancel();
        return cancelled;
    }();
    static const CancellationToken token = source.Token();
    return token;
}

bool IsGoing(const Object& object) {
    if (object.IsDestroyed() || object.IsBeingDestroyed()) {
        return true;
    }
    const auto* component = dynamic_cast<const Component*>(&object);
    // A component also counts as going when only its game object is marked.
    return component != nullptr && component->GetGameObject().IsBeingDestroyed();
}

}  // namespace

CancellationToken GetCancellationTokenOnDestroy(const Object& object) {
    if (IsGoing(object)) {
        return CancelledToken();
    }
    auto* attachment = dynamic_cast<DestroyTokenAttachment*>(object.GetLifetimeAttachment());
    if (attachment == nullptr) {
        auto made = std::make_unique<DestroyTokenAttachment>();
        // The raw pointer is taken first, because made is empty after the move.
        attachment = made.get();
        const_cast<Object&>(object).SetLifetimeAttachment(std::move(made));
    }
    return attachment->source.Token();
}

}  // namespace Kestrel::Engine
