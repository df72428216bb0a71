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
// scheduled, and `invoke` of every queued node with `loopDestroyed` set (and so for those added
// while that happens), in queue order, point by point; continuations without `cancel` are dropped. Slot registrations that outlive the loop are detached.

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

// Names a posted continuation, so that its poster can withdraw it.
struct FrameTicket {
    std::uint64_t generation = 0;
    std::uint32_t index = 0;
};

// A continuation that lives in whatever waits on it (the async layer's waits), queued on the
// loop without allocation and taken off it in constant time. `invoke` runs it when its point is
// served (`loopDestroyed` false), or in place of that when the loop is destroyed while it is
// queued (true), so that whatever waits on it can end and free itself.
// The links are set by Enqueue: a node that has never been queued holds none, so its owner
// tracks whether it is queued (waits re-made every frame would otherwise clear them for nothing).
struct FrameNode {
    void (*invoke)(FrameNode& node, bool loopDestroyed);
    FrameNode* prev;
    // Null once the node has run or been taken off.
    FrameNode* next;

private:
    friend class FrameLoop;
    std::uint64_t key;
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
    FrameTicket Post(FramePoint point, FrameCallback callback);
    // Takes a posted continuation that has not run yet off its queue; nothing when it has.
    void Withdraw(FramePoint point, FrameTicket ticket) noexcept;
    // Queues `node` for the next time `point` is served, among posted continuations in queue order.
    // It must not be queued already, and must stay in place until it runs or is taken off.
    void Enqueue(FramePoint point, FrameNode& node) noexcept {
        const auto p = static_cast<std::size_t>(point);
        FrameNode& queue = pending_[p];
        node.key = KeyFor(point);
        node.next = &queue;
        node.prev = queue.prev;
        queue.prev->next = &node;
        queue.prev = &node;
        activePoints_ |= 1u << p;
    }
    // Takes a queued node off its queue.
    static void Dequeue(FrameNode& node) noexcept { Unlink(node); }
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
    // Keys order what one service runs. A node queued while a node of the same point is served
    // takes that node's key (it carries on in its place); any other takes a new, larger one.
    // Timers come out of their heaps and run among the queue by key, so a timer resumes where a
    // continuation re-queued at every service would have.
    //
    // A posted continuation sits in a node of the loop's own, reused once it has run.
    struct PostedNode : FrameNode {
        PostedNode() : FrameNode{} {}
        FrameLoop* loop = nullptr;
        FrameCallback callback;
        std::uint64_t generation = 0;
        std::uint32_t index = 0;
    };

    [[noreturn]] static void ThrowNoLoop();
    static void RunPosted(FrameNode& node, bool loopDestroyed);
    static void Unlink(FrameNode& node) noexcept {
        node.prev->next = node.next;
        node.next->prev = node.prev;
        node.next = nullptr;
    }
    static bool IsEmpty(const FrameNode& queue) noexcept { return queue.next == &queue; }
    // Moves every node of `from` to the empty `to`, in order.
    static void MoveQueue(FrameNode& from, FrameNode& to) noexcept;
    static void ResetQueue(FrameNode& queue) noexcept {
        queue.invoke = nullptr;
        queue.prev = queue.next = &queue;
        queue.key = 0;
    }
    // Unlinks the first node of a queue that has one.
    static FrameNode* PopFront(FrameNode& queue) noexcept {
        FrameNode* node = queue.next;
        queue.next = node->next;
        node->next->prev = &queue;
        node->next = nullptr;
        return node;
    }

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
    // Each point's queue: a ring through its nodes and this one (next: first, prev: last).
    std::array<FrameNode, FramePointCount> pending_;
    std::array<std::size_t, FramePointCount> timerCounts_{};
    std::array<std::vector<FrameTimer*>, FramePointCount * FrameClockCount> heaps_;
    // The queue being served (or cancelled), moved out of its point's.
    FrameNode servingQueue_;
    std::vector<std::unique_ptr<PostedNode>> postedNodes_;
    std::vector<PostedNode*> freePostedNodes_;
    std::vector<FrameTimer*> dueTimers_;
    std::uint64_t lastId_ = 0;
    std::uint64_t lastKey_ = 0;
    std::uint64_t lastTimerSequence_ = 0;
    std::uint64_t servingKey_ = 0;
    // Slots with callbacks; points with queued continuations or timers (a set bit may be stale).
    std::uint32_t activeSlots_ = 0;
    std::uint32_t activePoints_ = 0;
    int serving_ = -1;
};

}  // namespace Kestrel::Engine
