#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "platform/base/Exceptions.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenCore.h"

namespace Kestrel::Engine {
class GameObject;
}

namespace Kestrel::Tween {

// How a tween follows the life of a scene object it is linked to.
enum class LinkBehaviour {
    KillOnDestroy,  // killed when the object is destroyed
    KillOnDisable,  // killed when the object is deactivated (or destroyed)
};

// Links a tween to an object's life (TweenLink.cpp).
void LinkTween(const std::shared_ptr<TweenCore>& tween, Engine::GameObject& object, LinkBehaviour behaviour);

inline TweenId IdOf(int id) {
    return TweenId{static_cast<std::int64_t>(id)};
}
inline TweenId IdOf(std::int64_t id) {
    return TweenId{id};
}
inline TweenId IdOf(const char* id) {
    return TweenId{std::string(id)};
}
inline TweenId IdOf(std::string id) {
    return TweenId{std::move(id)};
}
template <class T>
TweenId IdOf(const T* object) {
    return TweenId{static_cast<const void*>(object)};
}
inline TweenId IdOf(TweenId id) {
    return id;
}

// The chainable settings and queries shared by every kind of tween handle. A handle is a shared
// reference: copies refer to the same tween, and a handle outlives its tween safely (it then
// reports it inactive). An empty handle refers to nothing.
template <class Self>
class TweenApi {
public:
    template <class K>
    Self& SetId(K id) {
        Core().id = IdOf(std::move(id));
        return Me();
    }
    // The object the tween animates; the tween can be killed by it.
    Self& SetOwner(const void* owner) {
        Core().owner = owner;
        return Me();
    }
    Self& SetDelay(float seconds) {
        Core().delay = seconds;
        return Me();
    }
    // `count` loops in all; -1 loops without end.
    Self& SetLoops(int count, LoopType type = LoopType::Restart) {
        Core().loops = count;
        Core().loopType = type;
        return Me();
    }
    Self& SetEase(Ease ease) {
        Core().ease = ease;
        Core().customEase = nullptr;
        return Me();
    }
    Self& SetEase(EaseFunction ease) {
        Core().customEase = std::move(ease);
        return Me();
    }
    template <EaseCurve C>
    Self& SetEase(C curve) {
        Core().customEase = CurveEase(std::move(curve));
        return Me();
    }
    Self& SetUpdate(UpdateType type, bool unscaledTime = false) {
        Core().updateType = type;
        Core().unscaledTime = unscaledTime;
        return Me();
    }
    // The duration given at creation is then a speed in units per second; the tween lasts the
    // distance it has to go, measured when it starts, divided by that speed.
    Self& SetSpeedBased(bool speedBased = true) {
        Core().speedBased = speedBased;
        return Me();
    }
    // The end value is added to the start value.
    Self& SetRelative(bool relative = true) {
        Core().relative = relative;
        return Me();
    }
    // Kills the tween (without completing it) when the object is destroyed, or also when it is
    // deactivated.
    Self& SetLink(Engine::GameObject& object, LinkBehaviour behaviour = LinkBehaviour::KillOnDestroy) {
        LinkTween(Shared(), object, behaviour);
        return Me();
    }
    Self& OnStart(std::function<void()> callback) {
        Core().onStart = std::move(callback);
        return Me();
    }
    Self& OnUpdate(std::function<void()> callback) {
        Core().onUpdate = std::move(callback);
        return Me();
    }
    Self& OnComplete(std::function<void()> callback) {
        Core().onComplete = std::move(callback);
        return Me();
    }
    // Runs whenever the tween ends: after its completion, and on any kill.
    Self& OnKill(std::function<void()> callback) {
        Core().onKill = std::move(callback);
        return Me();
    }

    // Nothing happens on an empty or killed handle.
    void Kill(bool complete = false) {
        if (core_) {
            core_->Kill(complete);
        }
    }

    bool IsActive() const { return core_ && core_->IsActive(); }
    bool IsComplete() const { return core_ && core_->IsComplete(); }
    bool IsStarted() const { return core_ && core_->IsStarted(); }
    float Duration() const { return core_ ? core_->Duration() : 0.0f; }
    double Elapsed() const { return core_ ? core_->Elapsed() : 0.0; }
    int CompletedLoops() const { return core_ ? core_->CompletedLoops() : 0; }

    explicit operator bool() const { return core_ != nullptr; }
    const std::shared_ptr<TweenCore>& Shared() const { return core_; }
    friend bool operator==(const TweenApi& a, const TweenApi& b) { return a.core_ == b.core_; }

protected:
    TweenApi() = default;
    explicit TweenApi(std::shared_ptr<TweenCore> core) : core_(std::move(core)) {}

    TweenCore& Core() {
        if (!core_) {
            throw InvalidOperationException("The tween handle is empty");
        }
        return *core_;
    }
    Self& Me() { return static_cast<Self&>(*this); }

    std::shared_ptr<TweenCore> core_;
};

// A handle to a tween of any kind.
class Handle : public TweenApi<Handle> {
public:
    Handle() = default;
    explicit Handle(std::shared_ptr<TweenCore> core) : TweenApi(std::move(core)) {}
};

}  // namespace Kestrel::Tween
