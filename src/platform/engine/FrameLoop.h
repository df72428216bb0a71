#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/Clock.h"
#include "platform/engine/Time.h"

namespace Kestrel::Engine {

// One frame, in order (RunFrame):
//  1. time advances (scaled and unscaled delta, real time, frame count, UTC now);
//  2. Input, PlatformEvents, WebRequests, Content slots; then continuations of EarlyUpdate;
//  3. zero or more fixed steps, each: FixedEcs, Physics slots, then continuations of FixedUpdate;
//  4. continuations of PreUpdate;
//  5. ComponentUpdate, EcsUpdate, Tickables, Tweens slots; then continuations of Update;
//  6. continuations of PreLateUpdate; ComponentLateUpdate, EcsLateUpdate, EcsCleanup slots;
//  7. VirtualCamera, LateTickables, LateTweens slots; then continuations of PostLateUpdate;
//  8. continuations of LastPostLateUpdate; then the DestroyObjects slot.
// A continuation posted to a point while that point is being served runs the next time the point
// is served: at the next frame (for FixedUpdate, at the next fixed step). So no wait can spin
// inside one frame. Callbacks of one slot run in registration order.
// Timers (Schedule) wait in a heap per point and clock until due, so that a pending one costs
// nothing per frame; the first service of their point at which their clock has reached them runs
// them in the place a continuation re-queued at every service would have had.
// Destroying the loop calls `cancel` of every continuation still queued and every timer still
// scheduled (and of those added while that happens), in queue order, point by point;
// continuations without one are dropped. Slot registrations that outlive the loop are detached.

// Points at which continuations are resumed.
enum class FramePoint : std::uint8_t {
    EarlyUpdate,
    FixedUpdate,
    PreUpdate,
    Update,
    PreLateUpdate,
    PostLateUpdate,
    LastPostLateUpdate,
};
inline constexpr std::size_t FramePointCount = 7;

// Places where layers hook their per-frame work; their order is fixed by RunFrame, not by the
// order of registration.
enum class FrameSlot : std::uint8_t {
    Input,
    PlatformEvents,
    WebRequests,
    Content,
    FixedEcs,
    Physics,
    ComponentUpdate,
    EcsUpdate,
    Tickables,
    Tweens,
    ComponentLateUpdate,
    EcsLateUpdate,
    EcsCleanup,
    VirtualCamera,
    LateTickables,
    LateTweens,
    DestroyObjects,
};
inline constexpr std::size_t FrameSlotCount = 17;

// A continuation: a plain function pointer and its context, so that queueing allocates nothing.
// `cancel`, when set, is called in place of `invoke` if the loop is destroyed while the
// continuation is still queued, so that whatever waits on it can end and free itself.
struct FrameCallback {
    void (*invoke)(void* context) = nullptr;
    void* context = nullptr;
    void (*cancel)(void* context) = nullptr;
};

// Names a queued continuation, so that its poster can withdraw it.
struct FrameTicket {
    std::uint64_t epoch = 0;
    std::uint32_t index = 0;
};

// The clocks a timer can wait on: scaled time (fixed time at FixedUpdate), unscaled time, and
// real time since start-up.
enum class FrameClock : std::uint8_t { Scaled, Unscaled, Realtime };
inline constexpr std::size_t FrameClockCount = 3;

// A continuation run at the first service of its point at which its clock has reached `due`. It
// sits in a heap until then, so a pending timer costs nothing per frame. The poster owns it and
// keeps it alive and in place while it is scheduled.
struct FrameTimer {
    FrameCallback callback;
    double due = 0;

private:
    friend class FrameLoop;
    enum class Where : std::uint8_t { Nowhere, Heap, Due };
    std::uint64_t key = 0;
    std::uint64_t sequence = 0;
    std::uint32_t slot = 0;
    Where where = Where::Nowhere;
    FramePoint point = FramePoint::Update;
    FrameClock clock = FrameClock::Scaled;
};

class FrameLoop;

// Keeps a slot callback registered for its lifetime. It may outlive its loop: the loop's end
// detaches it, after which it does nothing.
class SlotRegistration {
public:
    SlotRegistration() = default;
    SlotRegistration(SlotRegistration&& other) noexcept = default;
    SlotRegistration& operator=(SlotRegistration&& other) noexcept;
    SlotRegistration(const SlotRegistration&) = delete;
    SlotRegistration& operator=(const SlotRegistration&) = delete;
    ~SlotRegistration() { Reset(); }

    void Reset();
    // True while registered on a live loop.
    explicit operator bool() const { return loop_ != nullptr && *loop_ != nullptr; }

private:
    friend class FrameLoop;
    SlotRegistration(std::shared_ptr<FrameLoop* const> loop, FrameSlot slot, std::uint64_t id)
        : loop_(std::move(loop)), slot_(slot), id_(id) {}

    // Shared with the loop, which clears it when it goes.
    std::shared_ptr<FrameLoop* const> loop_;
    FrameSlot slot_ = FrameSlot::Input;
    std::uint64_t id_ = 0;
};

class FrameLoop {
public:
    // The newest live loop of this thread becomes current; destroying it restores the previous one
    // (after the queued continuations have been cancelled, so that they still see this loop).
    explicit FrameLoop(std::shared_ptr<IClock> clock = std::make_shared<ManualClock>());
    ~FrameLoop();
    FrameLoop(const FrameLoop&) = delete;
    FrameLoop& operator=(const FrameLoop&) = delete;

    static FrameLoop& Current() {
        if (current_ == nullptr) {
            ThrowNoLoop();
        }
        return *current_;
    }
    static FrameLoop* TryCurrent() noexcept { return current_; }

    Engine::Time& Time() { return time_; }
    const Engine::Time& Time() const { return time_; }

    [[nodiscard]] SlotRegistration Register(FrameSlot slot, std::function<void()> callback);
    void Unregister(FrameSlot slot, std::uint64_t id);

    // Queues a continuation for the next time `point` is served.
    FrameTicket Post(FramePoint point, FrameCallback callback) {
        const auto p = static_cast<std::size_t>(point);
        auto& queue = pending_[p];
        const FrameTicket ticket{epochs_[p], static_cast<std::uint32_t>(queue.size())};
        queue.push_back(Entry{callback, KeyFor(point)});
        activePoints_ |= 1u << p;
        return ticket;
    }
    // Takes a continuation that has not run yet off its queue; nothing when it has.
    void Withdraw(FramePoint point, FrameTicket ticket) noexcept;
    // Schedules `timer` on `clock` at `point`; it must not be scheduled already.
    void Schedule(FramePoint point, FrameClock clock, FrameTimer& timer);
    // Takes a timer that has not run yet off the loop; nothing when it is not scheduled.
    void Unschedule(FrameTimer& timer) noexcept;
    // Queued continuations and scheduled timers of `point`.
    std::size_t PendingCount(FramePoint point) const;

    // Runs one whole frame whose real duration was `unscaledDelta` seconds.
    void RunFrame(float unscaledDelta);

    // The point being served, if any (tests and assertions).
    bool IsServing(FramePoint point) const { return serving_ == static_cast<int>(point); }

private:
    struct SlotEntry {
        std::uint64_t id;
        std::function<void()> callback;
    };
    struct Slot {
        std::vector<SlotEntry> entries;
        int running = 0;
        bool dirty = false;
    };
    // Keys order what one service runs. An entry queued while an entry of the same point is
    // served takes that entry's key (it carries on in its place); any other takes a new, larger
    // one. Timers come out of their heaps and run among the queue by key, so a timer resumes
    // where a continuation re-queued at every service would have.
    struct Entry {
        FrameCallback callback;
        std::uint64_t key;
    };

    [[noreturn]] static void ThrowNoLoop();
    static void Withdrawn(void*) noexcept {}

    std::uint64_t KeyFor(FramePoint point) noexcept {
        return serving_ == static_cast<int>(point) ? servingKey_ : ++lastKey_;
    }
    // An idle frame only tests these bits.
    void RunSlot(FrameSlot slot) {
        if ((activeSlots_ & (1u << static_cast<unsigned>(slot))) != 0) {
            RunSlotEntries(slot);
        }
    }
    void Serve(FramePoint point) {
        if ((activePoints_ & (1u << static_cast<unsigned>(point))) != 0) {
            ServeQueue(point);
        }
    }
    void RunSlotEntries(FrameSlot slot);
    void EraseRemoved(FrameSlot slot);
    void ServeQueue(FramePoint point);
    void RunTimer(std::size_t index);
    void CollectDueTimers(FramePoint point);
    // Sorts the due timers by key and records where each is.
    void MarkDue() noexcept;
    static bool KeyOrder(const FrameTimer* a, const FrameTimer* b) noexcept;
    static bool Earlier(const FrameTimer* a, const FrameTimer* b) noexcept;
    void CancelAll();
    std::vector<FrameTimer*>& Heap(FramePoint point, FrameClock clock) {
        return heaps_[static_cast<std::size_t>(point) * FrameClockCount + static_cast<std::size_t>(clock)];
    }
    void HeapRemove(FrameTimer& timer) noexcept;

    static inline thread_local FrameLoop* current_ = nullptr;

    Engine::Time time_;
    FrameLoop* previous_;
    // What registrations hold of this loop; null once it is gone.
    std::shared_ptr<FrameLoop*> self_;
    std::array<Slot, FrameSlotCount> slots_;
    std::array<std::vector<Entry>, FramePointCount> pending_;
    // Bumped whenever a point's queue is taken to be served: tickets of earlier epochs are stale.
    std::array<std::uint64_t, FramePointCount> epochs_{};
    std::array<std::size_t, FramePointCount> timerCounts_{};
    std::array<std::vector<FrameTimer*>, FramePointCount * FrameClockCount> heaps_;
    std::vector<Entry> servingQueue_;
    std::vector<FrameTimer*> dueTimers_;
    std::uint64_t lastId_ = 0;
    std::uint64_t lastKey_ = 0;
    std::uint64_t lastTimerSequence_ = 0;
    std::uint64_t servingKey_ = 0;
    // Slots with callbacks; points with queued continuations or timers (a set bit may be stale).
    std::uint32_t activeSlots_ = 0;
    std::uint32_t activePoints_ = 0;
    int serving_ = -1;
    // The point whose queue is in servingQueue_ (while served or cancelled).
    int swapped_ = -1;
};

}  // namespace Kestrel::Engine
