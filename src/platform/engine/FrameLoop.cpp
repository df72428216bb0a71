#include "platform/engine/FrameLoop.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "platform/base/Exceptions.h"
#include "platform/engine/Debug.h"

namespace Kestrel::Engine {

namespace {
thread_local FrameLoop* currentLoop = nullptr;
}

SlotRegistration& SlotRegistration::operator=(SlotRegistration&& other) noexcept {
    if (this != &other) {
        Reset();
        loop_ = std::move(other.loop_);
        slot_ = other.slot_;
        id_ = other.id_;
    }
    return *this;
}

void SlotRegistration::Reset() {
    if (auto loop = std::move(loop_); loop != nullptr && *loop != nullptr) {
        (*loop)->Unregister(slot_, id_);
    }
}

FrameLoop::FrameLoop(std::shared_ptr<IClock> clock)
    : time_(std::move(clock)), previous_(currentLoop), self_(std::make_shared<FrameLoop*>(this)) {
    currentLoop = this;
    for (auto& queue : pending_) {
        queue.reserve(64);
    }
    servingQueue_.reserve(64);
}

FrameLoop::~FrameLoop() {
    // Cancelling may queue more (a coroutine that unwinds can start another wait): repeat until
    // every queue stays empty.
    bool cancelled = true;
    while (cancelled) {
        cancelled = false;
        for (auto& queue : pending_) {
            if (queue.empty()) {
                continue;
            }
            cancelled = true;
            std::swap(queue, servingQueue_);
            for (const auto& callback : servingQueue_) {
                if (callback.cancel == nullptr) {
                    continue;
                }
                try {
                    callback.cancel(callback.context);
                } catch (...) {
                    Debug::LogException(std::current_exception());
                }
            }
            servingQueue_.clear();
        }
    }
    // Registrations may outlive the loop (a container or a world torn down after it).
    *self_ = nullptr;
    if (currentLoop == this) {
        currentLoop = previous_;
    }
}

FrameLoop& FrameLoop::Current() {
    if (currentLoop == nullptr) {
        throw InvalidOperationException("No frame loop is running on this thread");
    }
    return *currentLoop;
}

FrameLoop* FrameLoop::TryCurrent() { return currentLoop; }

SlotRegistration FrameLoop::Register(FrameSlot slot, std::function<void()> callback) {
    const auto id = ++lastId_;
    slots_[static_cast<std::size_t>(slot)].entries.push_back(SlotEntry{id, std::move(callback)});
    return SlotRegistration(self_, slot, id);
}

void FrameLoop::Unregister(FrameSlot slotId, std::uint64_t id) {
    auto& slot = slots_[static_cast<std::size_t>(slotId)];
    for (auto& entry : slot.entries) {
        if (entry.id == id) {
            entry.callback = nullptr;
            slot.dirty = true;
        }
    }
    if (slot.running == 0 && slot.dirty) {
        std::erase_if(slot.entries, [](const SlotEntry& entry) { return !entry.callback; });
        slot.dirty = false;
    }
}

void FrameLoop::Post(FramePoint point, FrameCallback callback) {
    pending_[static_cast<std::size_t>(point)].push_back(callback);
}

std::size_t FrameLoop::PendingCount(FramePoint point) const {
    return pending_[static_cast<std::size_t>(point)].size();
}

void FrameLoop::RunSlot(FrameSlot slotId) {
    auto& slot = slots_[static_cast<std::size_t>(slotId)];
    if (slot.entries.empty()) {
        return;
    }
    ++slot.running;
    // Callbacks registered while the slot runs first run next time.
    const std::size_t count = slot.entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (!slot.entries[i].callback) {
            continue;
        }
        try {
            slot.entries[i].callback();
        } catch (...) {
            // As the engine does for a failing Update: log it and go on with the frame.
            Debug::LogException(std::current_exception());
        }
    }
    --slot.running;
    if (slot.running == 0 && slot.dirty) {
        std::erase_if(slot.entries, [](const SlotEntry& entry) { return !entry.callback; });
        slot.dirty = false;
    }
}

void FrameLoop::Serve(FramePoint point) {
    auto& queue = pending_[static_cast<std::size_t>(point)];
    if (queue.empty()) {
        return;
    }
    // Swap so that continuations posted while serving wait for the next service.
    std::swap(queue, servingQueue_);
    serving_ = static_cast<int>(point);
    for (const auto& callback : servingQueue_) {
        try {
            callback.invoke(callback.context);
        } catch (...) {
            Debug::LogException(std::current_exception());
        }
    }
    serving_ = -1;
    servingQueue_.clear();
}

void FrameLoop::RunFrame(float unscaledDelta) {
    time_.BeginFrame(unscaledDelta);

    RunSlot(FrameSlot::Input);
    RunSlot(FrameSlot::PlatformEvents);
    RunSlot(FrameSlot::WebRequests);
    RunSlot(FrameSlot::Content);
    Serve(FramePoint::EarlyUpdate);

    while (time_.BeginFixedStep()) {
        RunSlot(FrameSlot::FixedEcs);
        RunSlot(FrameSlot::Physics);
        Serve(FramePoint::FixedUpdate);
        time_.EndFixedStep();
    }

    Serve(FramePoint::PreUpdate);

    RunSlot(FrameSlot::ComponentUpdate);
    RunSlot(FrameSlot::EcsUpdate);
    RunSlot(FrameSlot::Tickables);
    RunSlot(FrameSlot::Tweens);
    Serve(FramePoint::Update);

    Serve(FramePoint::PreLateUpdate);
    RunSlot(FrameSlot::ComponentLateUpdate);
    RunSlot(FrameSlot::EcsLateUpdate);
    RunSlot(FrameSlot::EcsCleanup);

    RunSlot(FrameSlot::VirtualCamera);
    RunSlot(FrameSlot::LateTickables);
    RunSlot(FrameSlot::LateTweens);
    Serve(FramePoint::PostLateUpdate);

    Serve(FramePoint::LastPostLateUpdate);
    RunSlot(FrameSlot::DestroyObjects);
}

}  // namespace Kestrel::Engine
