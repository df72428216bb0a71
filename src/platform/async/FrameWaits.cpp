#include "platform/async/FrameWaits.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/async/OperationCanceledException.h"

namespace Kestrel {

namespace Detail {

// What the loop queues for a wait. It outlives the wait when the wait ends by its token while
// queued: the loop then finds it empty and recycles it.
struct FrameWaitNode {
    FrameWait* wait = nullptr;
    FrameWaitNode* nextFree = nullptr;
};

namespace {

class NodePool {
public:
    FrameWaitNode* Acquire() {
        if (free_ == nullptr) {
            Grow();
        }
        FrameWaitNode* node = std::exchange(free_, free_->nextFree);
        node->nextFree = nullptr;
        ++inUse_;
        return node;
    }
    void Recycle(FrameWaitNode* node) noexcept {
        node->wait = nullptr;
        node->nextFree = std::exchange(free_, node);
        --inUse_;
    }
    std::size_t InUse() const noexcept { return inUse_; }

private:
    static constexpr std::size_t ChunkSize = 256;

    void Grow() {
        auto chunk = std::make_unique<FrameWaitNode[]>(ChunkSize);
        for (std::size_t i = 0; i < ChunkSize; ++i) {
            chunk[i].nextFree = i + 1 < ChunkSize ? &chunk[i + 1] : nullptr;
        }
        free_ = chunk.get();
        chunks_.push_back(std::move(chunk));
    }

    std::vector<std::unique_ptr<FrameWaitNode[]>> chunks_;
    FrameWaitNode* free_ = nullptr;
    std::size_t inUse_ = 0;
};

// Never destroyed: a loop that outlives static destruction may still hand nodes back.
NodePool& Pool() {
    static auto* pool = new NodePool();
    return *pool;
}

constexpr double RelativeTolerance = 1e-6;

}  // namespace

std::size_t FrameWaitNodesInUse() noexcept {
    return Pool().InUse();
}

FrameWait::FrameWait(CancellationToken token, FramePoint point)
    : loop_(&Engine::FrameLoop::Current()), token_(std::move(token)), point_(point) {}

FrameWait::FrameWait(FrameWait&& other) noexcept
    : loop_(other.loop_), token_(std::move(other.token_)), point_(other.point_), state_(other.state_) {}

FrameWait::~FrameWait() {
    // Only a frame destroyed while suspended gets here waiting; the node is left for the loop.
    if (node_ != nullptr) {
        node_->wait = nullptr;
    }
    token_.Unregister(cancelNode_);
}

bool FrameWait::await_ready() noexcept {
    if (token_.IsCancellationRequested()) {
        state_ = State::Canceled;
        return true;
    }
    return false;
}

bool FrameWait::await_suspend(std::coroutine_handle<> continuation) {
    continuation_ = continuation;
    FrameWaitNode* node = Pool().Acquire();
    node->wait = this;
    try {
        Queue(node);
    } catch (...) {
        Pool().Recycle(node);
        throw;
    }
    node_ = node;
    state_ = State::Waiting;
    cancelNode_.invoke = &OnCanceled;
    cancelNode_.context = this;
    token_.TryRegister(cancelNode_);
    return true;
}

void FrameWait::Queue(FrameWaitNode* node) {
    loop_->Post(point_, Engine::FrameCallback{&OnServed, node, &OnLoopDestroyed});
}

void FrameWait::await_resume() const {
    switch (state_) {
        case State::Canceled:
            throw OperationCanceledException(token_);
        case State::LoopDestroyed:
            throw OperationCanceledException("The frame loop was destroyed before the wait ended.");
        case State::Failed:
            std::rethrow_exception(failure_);
        default:
            return;
    }
}

bool FrameWait::ResumeSuppressingCancellation() const {
    switch (state_) {
        case State::Canceled:
        case State::LoopDestroyed:
            return true;
        case State::Failed:
            std::rethrow_exception(failure_);
        default:
            return false;
    }
}

void FrameWait::OnServed(void* context) {
    auto* node = static_cast<FrameWaitNode*>(context);
    FrameWait* wait = node->wait;
    if (wait == nullptr) {
        // Ended by its token meanwhile.
        Pool().Recycle(node);
        return;
    }
    bool done = false;
    std::exception_ptr failure;
    try {
        done = wait->Poll();
    } catch (...) {
        failure = std::current_exception();
    }
    if (node->wait == nullptr) {
        // The poll cancelled the wait's own token: it has ended, and may be gone.
        Pool().Recycle(node);
        return;
    }
    if (failure) {
        wait->failure_ = std::move(failure);
        wait->End(State::Failed, false);
        return;
    }
    if (!done) {
        try {
            wait->Queue(node);
            return;
        } catch (...) {
            wait->failure_ = std::current_exception();
            wait->End(State::Failed, false);
            return;
        }
    }
    wait->End(State::Done, false);
}

void FrameWait::OnLoopDestroyed(void* context) {
    auto* node = static_cast<FrameWaitNode*>(context);
    if (FrameWait* wait = node->wait) {
        wait->End(State::LoopDestroyed, false);
    } else {
        Pool().Recycle(node);
    }
}

void FrameWait::OnCanceled(CancellationCallbackNode& node) noexcept {
    static_cast<FrameWait*>(node.context)->End(State::Canceled, true);
}

void FrameWait::End(State state, bool nodeStillQueued) noexcept {
    state_ = state;
    token_.Unregister(cancelNode_);
    FrameWaitNode* node = std::exchange(node_, nullptr);
    if (nodeStillQueued) {
        node->wait = nullptr;
    } else {
        Pool().Recycle(node);
    }
    // The coroutine may finish and free this wait.
    continuation_.resume();
}

}  // namespace Detail

NextFrameAwaitable::NextFrameAwaitable(FramePoint point, CancellationToken token)
    : FrameWaitOf(std::move(token), point), startFrame_(Loop().Time().FrameCount()) {}

bool NextFrameAwaitable::Poll() {
    return Loop().Time().FrameCount() != startFrame_;
}

DelayAwaitable::DelayAwaitable(double seconds, DelayType type, FramePoint point, CancellationToken token)
    : FrameWaitOf(std::move(token), point), seconds_(std::max(seconds, 0.0)), type_(type) {
    const auto& time = Loop().Time();
    switch (type_) {
        case DelayType::Realtime:
            start_ = time.RealtimeSinceStartup();
            break;
        case DelayType::UnscaledDeltaTime:
            start_ = time.UnscaledTime();
            break;
        case DelayType::DeltaTime:
            if (point == FramePoint::FixedUpdate) {
                start_ = time.FixedTime();
            } else if (time.InFixedTimeStep()) {
                startFrame_ = time.FrameCount();
                startPending_ = true;
            } else {
                start_ = time.TimeSinceStartup();
            }
            break;
    }
}

double DelayAwaitable::Elapsed() {
    const auto& time = Loop().Time();
    switch (type_) {
        case DelayType::Realtime:
            return time.RealtimeSinceStartup() - start_;
        case DelayType::UnscaledDeltaTime:
            return time.UnscaledTime() - start_;
        case DelayType::DeltaTime:
            break;
    }
    if (Point() == FramePoint::FixedUpdate) {
        return time.FixedTime() - start_;
    }
    if (startPending_) {
        // Frame time does not move within a frame; the first look of a later frame is the next
        // frame's (EarlyUpdate is the only point before the fixed steps).
        startPending_ = false;
        start_ = time.TimeSinceStartup() - (time.FrameCount() != startFrame_ ? time.DeltaTime() : 0.0);
    }
    return time.TimeSinceStartup() - start_;
}

bool DelayAwaitable::Poll() {
    return Elapsed() + Detail::RelativeTolerance * std::max(1.0, seconds_) >= seconds_;
}

}  // namespace Kestrel
