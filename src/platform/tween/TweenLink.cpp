#include "platform/tween/TweenLink.h"

#include <utility>

#include "platform/base/Exceptions.h"
#include "platform/engine/lifetime/DestroyToken.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/tween/TweenAwait.h"

namespace Kestrel::Tween {

void LinkTween(const std::shared_ptr<TweenCore>& tween, Engine::GameObject& object, LinkBehaviour behaviour) {
    if (!tween) {
        throw InvalidOperationException("The tween handle is empty");
    }
    // Cancelled already for an object that is gone or going.
    KillOnCancel(Handle(tween), Engine::GetCancellationTokenOnDestroy(object));
    if (behaviour == LinkBehaviour::KillOnDisable && tween->IsActive()) {
        auto* link = object.GetComponent<TweenLink>();
        if (link == nullptr) {
            link = &object.AddComponent<TweenLink>();
        }
        link->Add(tween);
    }
}

void TweenLink::Add(const std::shared_ptr<TweenCore>& tween) {
    std::erase_if(links_, [](const std::weak_ptr<TweenCore>& link) {
        const auto alive = link.lock();
        return !alive || !alive->IsActive();
    });
    links_.push_back(tween);
}

void TweenLink::OnDisable() {
    // Kill callbacks may link new tweens to this object: work on what is linked now.
    auto links = std::exchange(links_, {});
    for (const auto& link : links) {
        if (const auto tween = link.lock()) {
            tween->Kill(false);
        }
    }
}

}  // namespace Kestrel::Tween
