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
// Destroying the loop calls `cancel` of every continuation still queued (and of those queued while
// that happens), in queue order, point by point; continuations without one are dropped.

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

    static FrameLoop& Current();
    static FrameLoop* TryCurrent();

    Engine::Time& Time() { return time_; }
    const Engine::Time& Time() const { return time_; }

    [[nodiscard]] SlotRegistration Register(FrameSlot slot, std::function<void()> callback);
    void Unregister(FrameSlot slot, std::uint64_t id);

    // Queues a continuation for the next time `point` is served.
    void Post(FramePoint point, FrameCallback callback);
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

    void RunSlot(FrameSlot slot);
    void Serve(FramePoint point);

    Engine::Time time_;
    FrameLoop* previous_;
    // What registrations hold of this loop; null once it is gone.
    std::shared_ptr<FrameLoop*> self_;
    std::array<Slot, FrameSlotCount> slots_;
    std::array<std::vector<FrameCallback>, FramePointCount> pending_;
    std::vector<FrameCallback> servingQueue_;
    std::uint64_t lastId_ = 0;
    int serving_ = -1;
};

}  // namespace Kestrel::Engine
