#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/async/IntrusiveList.h"
#include "platform/tween/Ease.h"

namespace Kestrel::Tween {

enum class LoopType {
    Restart,      // every loop runs from the start again
    Yoyo,         // every other loop runs backwards
    Incremental,  // every loop goes on from where the last one ended
};

// Where in the frame a tween advances: the Tweens slot (after the update) or the LateTweens slot.
enum class UpdateType { Normal, Late };

// What a tween is known by when killing: an int (a component's hash code), a text or an object.
using TweenId = std::variant<std::monostate, std::int64_t, std::string, const void*>;

class TweenManager;
class SequenceCore;

// The state and timing of one tween or sequence; values are applied by the subclasses. Owned by
// the manager while it runs and by every handle to it; a killed tween stays a valid, inactive object.
class TweenCore : public std::enable_shared_from_this<TweenCore> {
public:
    TweenCore() = default;
    TweenCore(const TweenCore&) = delete;
    TweenCore& operator=(const TweenCore&) = delete;
    virtual ~TweenCore() = default;

    // Settings (before the tween starts; a tween in a sequence keeps the settings it had when added).
    TweenId id;
    const void* owner = nullptr;
    float delay = 0;
    int loops = 1;  // -1: endless
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::Linear;
    EaseFunction customEase;
    UpdateType updateType = UpdateType::Normal;
    bool unscaledTime = false;
    bool speedBased = false;
    bool relative = false;

    std::function<void()> onStart;
    std::function<void()> onUpdate;
    std::function<void()> onComplete;
    std::function<void()> onKill;

    bool IsActive() const { return !killed_; }
    bool IsStarted() const { return started_; }
    bool IsComplete() const { return complete_; }
    bool IsSequenced() const { return parent_ != nullptr; }
    int CompletedLoops() const { return completedLoops_; }
    // Seconds of one loop (for a speed-based tween known once it has started).
    float Duration() const { return duration_; }
    // Seconds run since the start, without the delay.
    double Elapsed() const { return elapsed_; }

    // Ends the tween: with `complete` it first jumps to its end and runs its completion. The kill
    // callback runs in every case, after the completion. Killing twice, or from the tween's own
    // callbacks, is harmless; a kill asked for during the completion happens right after it.
    void Kill(bool complete);

    // Plays the tween again from its start with its settings and callbacks, reading its start
    // value anew when it next runs; an ended tween goes back into `manager`. Refused (false) for
    // a tween in a sequence, one completing, or one another manager runs. Lets an owner that
    // starts the same tween over and over keep one.
    bool Restart(TweenManager& manager);
    bool CanRestart(const TweenManager& manager) const {
        return parent_ == nullptr && !completing_ && (manager_ == nullptr || manager_ == &manager);
    }

    // Called once when the tween ends, after its kill callback, with whether it completed. For the
    // layers that wait on tweens; a listener added to an ended tween is called at once.
    using EndListener = std::function<void(bool completed)>;
    std::uint64_t AddEndListener(EndListener listener);
    void RemoveEndListener(std::uint64_t id);

    // An end listener that lives in the one waiting (an await), so that waiting allocates
    // nothing. Called after the EndListeners; only for a tween that has not ended yet.
    struct EndWaiter : Detail::IntrusiveListNode {
        void (*onEnded)(EndWaiter& waiter, bool completed) noexcept = nullptr;
        void* context = nullptr;
    };
    void AddEndWaiter(EndWaiter& waiter) noexcept { endWaiters_.PushBack(waiter); }
    void RemoveEndWaiter(EndWaiter& waiter) noexcept { endWaiters_.Remove(waiter); }

protected:
    friend class TweenManager;
    friend class SequenceCore;

    // Reads start values and works out speed-based durations; called once, when the tween starts.
    virtual void Startup() = 0;
    // Applies the state at `time` seconds into loop `loopIndex` (time already mirrored for yoyo loops).
    virtual void Render(float time, int loopIndex) = 0;
    // Called when the tween is killed (sequences pass it on to their tweens).
    virtual void OnKilled() {}

    void SetDuration(float seconds) { duration_ = seconds; }
    float EasedProgress(float time) const;

    // Advances by `delta` seconds; returns false once the tween is no longer active.
    bool Advance(float delta);
    // Moves to `position` seconds since the start (delay excluded), running callbacks as they fall.
    void GoTo(double position);
    void EnsureStarted();
    // Seconds from the start to the end of the last loop; infinite for endless loops.
    double FullDuration() const;
    // Makes a finished tween in a sequence ready to run its loop again.
    void Rewind() { complete_ = false; }

    // The manager whose list holds the tween, while it does.
    TweenManager* manager_ = nullptr;
    SequenceCore* parent_ = nullptr;

private:
    void RenderAt(double position);
    void RenderEnd();
    void RunCompletion();
    void DoKill();

    struct Listener {
        std::uint64_t id;
        EndListener callback;
    };
    std::vector<Listener> endListeners_;
    // The list being called back while a tween ends, kept to reuse its room.
    std::vector<Listener> endingListeners_;
    Detail::IntrusiveList<EndWaiter> endWaiters_;
    std::uint64_t lastListenerId_ = 0;
    double elapsed_ = 0;
    float delayElapsed_ = 0;
    float duration_ = 0;
    int completedLoops_ = 0;
    bool started_ = false;
    bool complete_ = false;
    bool completing_ = false;
    bool pendingKill_ = false;
    bool killed_ = false;
};

}  // namespace Kestrel::Tween
