#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/tween/Handle.h"
#include "platform/tween/TweenCore.h"

namespace Kestrel::Tween {

// Tweens on one timeline. A tween added to a sequence is run by it alone (its own delay counts as
// part of its place on the timeline); it starts, reading its start value, when the timeline first
// reaches it, and it is killed with the sequence. Speed-based and endless tweens cannot be added,
// and nothing can be added once the sequence has started.
class SequenceCore final : public TweenCore {
public:
    void Append(const std::shared_ptr<TweenCore>& tween);
    // Runs `tween` alongside the one appended or inserted last.
    void Join(const std::shared_ptr<TweenCore>& tween);
    void Insert(float time, const std::shared_ptr<TweenCore>& tween);
    void AppendInterval(float seconds);
    void AppendCallback(std::function<void()> callback);
    void InsertCallback(float time, std::function<void()> callback);

protected:
    void Startup() override;
    void Render(float time, int loopIndex) override;
    void OnKilled() override;

private:
    struct Item {
        std::shared_ptr<TweenCore> tween;
        std::function<void()> callback;
        double start = 0;
        double span = 0;
        double lastLocal = -1;
        bool fired = false;
    };

    void Place(double start, const std::shared_ptr<TweenCore>& tween);
    void CheckOpen() const;

    std::vector<Item> items_;
    double lastStart_ = 0;
    double end_ = 0;
    int lastLoop_ = -1;
};

// A handle to a sequence.
class Sequence : public TweenApi<Sequence> {
public:
    Sequence() = default;
    explicit Sequence(std::shared_ptr<SequenceCore> core) : TweenApi(core), typed_(std::move(core)) {}

    template <class H>
    Sequence& Append(const H& tween) {
        Typed().Append(tween.Shared());
        return *this;
    }
    template <class H>
    Sequence& Join(const H& tween) {
        Typed().Join(tween.Shared());
        return *this;
    }
    template <class H>
    Sequence& Insert(float time, const H& tween) {
        Typed().Insert(time, tween.Shared());
        return *this;
    }
    Sequence& AppendInterval(float seconds) {
        Typed().AppendInterval(seconds);
        return *this;
    }
    Sequence& AppendCallback(std::function<void()> callback) {
        Typed().AppendCallback(std::move(callback));
        return *this;
    }
    Sequence& InsertCallback(float time, std::function<void()> callback) {
        Typed().InsertCallback(time, std::move(callback));
        return *this;
    }

    operator Handle() const { return Handle(core_); }  // NOLINT(google-explicit-constructor)

private:
    SequenceCore& Typed() {
        if (!typed_) {
            throw InvalidOperationException("The sequence handle is empty");
        }
        return *typed_;
    }

    std::shared_ptr<SequenceCore> typed_;
};

}  // namespace Kestrel::Tween
