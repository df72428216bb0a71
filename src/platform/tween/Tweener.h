#pragma once

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include "platform/base/Exceptions.h"
#include "platform/tween/Handle.h"
#include "platform/tween/TweenCore.h"

namespace Kestrel::Tween {

// The distance between two values, for speed-based durations: |a - b| for numbers, T::Distance
// or a free Distance found by lookup for other types.
template <class T>
float Distance(const T& a, const T& b) {
    if constexpr (std::is_arithmetic_v<T>) {
        return static_cast<float>(std::fabs(static_cast<double>(a) - static_cast<double>(b)));
    } else if constexpr (requires { T::Distance(a, b); }) {
        return static_cast<float>(T::Distance(a, b));
    } else if constexpr (requires { Distance(a, b); }) {
        return static_cast<float>(Distance(a, b));
    } else {
        throw NotImplementedException("Speed-based tweens need a distance between two values of this type");
    }
}

// A tween of one value of type T, read through a getter and written through a setter. T needs
// T + T, T - T and T * float.
template <class T>
class TweenerCore final : public TweenCore {
public:
    TweenerCore(std::function<T()> getter, std::function<void(T)> setter, T endValue, float duration)
        : getter_(std::move(getter)), setter_(std::move(setter)), endValue_(std::move(endValue)) {
        SetDuration(duration);
    }

    void SetFrom(T start) { from_ = std::move(start); }
    // A new end and duration for a restart.
    void Retarget(T end, float duration) {
        endValue_ = std::move(end);
        SetDuration(duration);
    }
    const T& StartValue() const { return start_; }
    const T& EndValue() const { return endValue_; }

protected:
    void Startup() override {
        start_ = from_ ? *from_ : getter_();
        const T end = relative ? start_ + endValue_ : endValue_;
        change_ = end - start_;
        if (speedBased) {
            const float speed = Duration();
            SetDuration(speed > 0 ? Distance(start_, end) / speed : 0.0f);
        }
    }

    void Render(float time, int loopIndex) override {
        const float progress = EasedProgress(time);
        if (loopType == LoopType::Incremental && loopIndex > 0) {
            setter_(start_ + change_ * static_cast<float>(loopIndex) + change_ * progress);
        } else {
            setter_(start_ + change_ * progress);
        }
    }

private:
    std::function<T()> getter_;
    std::function<void(T)> setter_;
    T endValue_;
    std::optional<T> from_;
    T start_{};
    T change_{};
};

// A handle to a value tween.
template <class T>
class Tweener : public TweenApi<Tweener<T>> {
public:
    Tweener() = default;
    explicit Tweener(std::shared_ptr<TweenerCore<T>> core)
        : TweenApi<Tweener<T>>(core), typed_(std::move(core)) {}

    // Starts from `start` instead of the getter's value.
    Tweener& From(T start) {
        if (!typed_) {
            throw InvalidOperationException("The tween handle is empty");
        }
        typed_->SetFrom(std::move(start));
        return *this;
    }

    // Plays the tween again towards `end` over `duration` seconds, from the getter's value when it
    // next runs (TweenCore::Restart); false when it cannot, the handle's tween then unchanged.
    bool Restart(T end, float duration, TweenManager& manager) {
        if (!typed_ || !typed_->CanRestart(manager)) {
            return false;
        }
        typed_->Retarget(std::move(end), duration);
        return typed_->Restart(manager);
    }

    operator Handle() const { return Handle(this->core_); }  // NOLINT(google-explicit-constructor)

private:
    std::shared_ptr<TweenerCore<T>> typed_;
};

}  // namespace Kestrel::Tween
