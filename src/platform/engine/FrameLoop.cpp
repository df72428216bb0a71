/*
 * Runs one frame as a fixed sequence of slots, which hold lasting callbacks, and frame points,
 * which serve one-off nodes and timers. Register adds a callback to a slot and returns a
 * registration that may outlive the loop. Post and Schedule queue work for a point, and ServeQueue
 * later takes what is ready and runs it merged by key. Callbacks may add or withdraw work while a
 * batch runs, so batches are moved aside and removed entries are blanked until the batch ends.
 * Exceptions from callbacks are logged and the frame goes on.
 */
#include "platform/engine/FrameLoop.h"

#include <algorithm>
#include <cstddef>
#include <exception>
#include <utility>

#include "platform/base/Exceptions.h"
#include "platform/engine/Debug.h"

namespace Kestrel::Engine {

SlotRegistration& SlotRegistration::operator=(SlotRegistration&& other) noexcept {
    if (this != &other) {
        // Gives up the registration held so far; otherwise its callback would stay in the loop
        // with nothing left to remove it.
        Reset();
        loop_ = std::move(other.loop_);
        slot_ = other.slot_;
        id_ = other.id_;
    }
    return *this;
}

void SlotRegistration::Reset() {
    // Moving the pointer out makes a second Reset do nothing. The outer check covers an empty
    // registration, the inner one a loop that has already been destroyed.
    if (auto loop = std::move(loop_); loop != nullptr && *loop != nullptr) {
        (*loop)->Unregister(slot_, id_);
    }
}

FrameLoop::FrameLoop(std::shared_ptr<IClock> clock)
    : time_(std::move(clock)), previous_(current_), self_(std::make_shared<FrameLoop*>(this)) {
    // The constructor has already saved the former current loop in previous_, so loops can nest
    // and the destructor can put the outer one back.
    current_ = this;
    // A queue is a ring through its head node, so the heads must be set up before anything can be
    // queued.
    for (auto& queue : pending_) {
        ResetQueue(queue);
    }
    ResetQueue(servingQueue_);
    dueTimers_.reserve(16);
}

FrameLoop::~FrameLoop() {
    // Runs while the loop can still be reached, because cancelled callbacks may post or
    // unregister.
    CancelAll();
    // Registrations may outlive the loop (a container or a world torn down after it).
    *self_ = nullptr;
    if (current_ == this) {
        current_ = previous_;
    }
}

namespace {

// The cancel function is optional. Its exceptions stop here, so one failure neither skips the
// remaining cancellations nor leaves the loop's destructor.
void Cancel(const FrameCallback& callback) {
    if (callback.cancel == nullptr) {
        return;
    }
    try {
        callback.cancel(callback.context);
    } catch (...) {
        Debug::LogException(std::current_exception());
    }
}

}  // namespace

// Heap order: earliest due time first, and the order of scheduling for equal times.
bool FrameLoop::Earlier(const FrameTimer* a, const FrameTimer* b) noexcept {
    return a->due != b->due ? a->due < b->due : a->sequence < b->sequence;
}

// Serving order among timers that are already due; the due time no longer matters here.
bool FrameLoop::KeyOrder(const FrameTimer* a, const FrameTimer* b) noexcept {
    return a->key != b->key ? a->key < b->key : a->sequence < b->sequence;
}

void FrameLoop::CancelAll() {
    // Cancelling may queue more (a coroutine that unwinds can start another wait): repeat until
    // every queue and heap stays empty.
    bool cancelled = true;
    while (cancelled) {
        cancelled = false;
        for (std::size_t p = 0; p < FramePointCount; ++p) {
            const auto point = static_cast<FramePoint>(p);
            if (!IsEmpty(pending_[p])) {
                cancelled = true;
                MoveQueue(pending_[p], servingQueue_);
                while (!IsEmpty(servingQueue_)) {
                    FrameNode* node = PopFront(servingQueue_);
                    try {
                        // True tells the node that the loop is going away, so a posted callback
                        // gets its cancel function instead of its invoke.
                        node->invoke(*node, true);
                    } catch (...) {
                        Debug::LogException(std::current_exception());
                    }
                }
            }
            if (timerCounts_[p] != 0) {
                cancelled = true;
                dueTimers_.clear();
                for (std::size_t c = 0; c < FrameClockCount; ++c) {
                    auto& heap = Heap(point, static_cast<FrameClock>(c));
                    dueTimers_.insert(dueTimers_.end(), heap.begin(), heap.end());
                    // All the heaps of this point are emptied and the count reset before any
                    // callback runs, so a timer scheduled by a cancellation is counted afresh and
                    // found by the next pass.
                    heap.clear();
                }
                timerCounts_[p] = 0;
                MarkDue();
                for (std::size_t i = 0; i < dueTimers_.size(); ++i) {
                    // Null if an earlier cancellation in this batch unscheduled the timer.
                    if (FrameTimer* timer = dueTimers_[i]) {
                        timer->where = FrameTimer::Where::Nowhere;
                        const FrameCallback callback = timer->callback;
                        Cancel(callback);
                    }
                }
                dueTimers_.clear();
            }
        }
    }
}

void FrameLoop::ThrowNoLoop() {
    throw InvalidOperationException("No frame loop is running on this thread");
}

// Splices the whole ring in constant time. The target must be empty, as its old links are
// overwritten; an empty source leaves the target untouched.
void FrameLoop::MoveQueue(FrameNode& from, FrameNode& to) noexcept {
    if (IsEmpty(from)) {
        return;
    }
    to.next = from.next;
    to.prev = from.prev;
    to.next->prev = &to;
    to.prev->next = &to;
    ResetQueue(from);
}

FrameTicket FrameLoop::Post(FramePoint point, FrameCallback callback) {
    if (freePostedNodes_.empty()) {
        auto node = std::make_unique<PostedNode>();
        node->loop = this;
        node->index = static_cast<std::uint32_t>(postedNodes_.size());
        node->invoke = &RunPosted;
        // Room for every node, so that freeing one never allocates.
        freePostedNodes_.reserve(postedNodes_.size() + 1);
        postedNodes_.reserve(postedNodes_.size() + 1);
        freePostedNodes_.push_back(node.get());
        postedNodes_.push_back(std::move(node));
    }
    // A node taken from the free list keeps its index, and its generation tells one use from the
    // next.
    PostedNode* node = freePostedNodes_.back();
    freePostedNodes_.pop_back();
    node->callback = callback;
    Enqueue(point, *node);
    // A ticket for node 3 at generation 7 goes stale once the callback runs or is withdrawn,
    // because the node then moves to generation 8.
    return FrameTicket{node->generation, node->index};
}

void FrameLoop::RunPosted(FrameNode& raw, bool loopDestroyed) {
    auto& node = static_cast<PostedNode&>(raw);
    // Copied out because a Post from inside the callback may take this same node and overwrite it.
    const FrameCallback callback = node.callback;
    // Free before it runs: the callback may post again.
    ++node.generation;
    node.loop->freePostedNodes_.push_back(&node);
    if (loopDestroyed) {
        Cancel(callback);
    } else {
        callback.invoke(callback.context);
    }
}

void FrameLoop::Withdraw(FramePoint, FrameTicket ticket) noexcept {
    if (ticket.index >= postedNodes_.size()) {
        return;
    }
    PostedNode& node = *postedNodes_[ticket.index];
    // A changed generation means the ticket's callback has already run or been withdrawn, and the
    // node may now carry someone else's. A node already moved to the serving queue can still be
    // withdrawn.
    if (node.generation == ticket.generation && node.next != nullptr) {
        Unlink(node);
        ++node.generation;
        // Room was reserved when the node was made.
        freePostedNodes_.push_back(&node);
    }
}

// The caller sets due beforehand and must not pass a timer that is still scheduled. The heap
// stores only a pointer, so the timer must stay at its address until it runs or is unscheduled.
void FrameLoop::Schedule(FramePoint point, FrameClock clock, FrameTimer& timer) {
    auto& heap = Heap(point, clock);
    timer.key = KeyFor(point);
    timer.sequence = ++lastTimerSequence_;
    timer.point = point;
    timer.clock = clock;
    heap.push_back(&timer);
    std::size_t at = heap.size() - 1;
    // Moves later parents down until the new timer fits: from index 4 it is compared with index 1,
    // then with index 0. Each move updates the slot, which lets HeapRemove find a timer without
    // searching.
    while (at > 0 && Earlier(&timer, heap[(at - 1) / 2])) {
        heap[at] = heap[(at - 1) / 2];
        heap[at]->slot = static_cast<std::uint32_t>(at);
        at = (at - 1) / 2;
    }
    heap[at] = &timer;
    timer.slot = static_cast<std::uint32_t>(at);
    timer.where = FrameTimer::Where::Heap;
    ++timerCounts_[static_cast<std::size_t>(point)];
    // The bit may outlast the work, for instance after Unschedule; ServeQueue clears it when it
    // finds the point empty.
    activePoints_ |= 1u << static_cast<unsigned>(point);
}

void FrameLoop::HeapRemove(FrameTimer& timer) noexcept {
    auto& heap = Heap(timer.point, timer.clock);
    FrameTimer* last = heap.back();
    heap.pop_back();
    timer.where = FrameTimer::Where::Nowhere;
    --timerCounts_[static_cast<std::size_t>(timer.point)];
    if (last == &timer) {
        return;
    }
    // The last one fills the hole, then moves up or down into place.
    std::size_t at = timer.slot;
    // The last timer may come from another branch and be earlier than the hole's parent. With due
    // times 1, 10, 2, 11, 12, 3, 4, removing 11 puts 4 below 10, so 4 has to move up.
    while (at > 0 && Earlier(last, heap[(at - 1) / 2])) {
        heap[at] = heap[(at - 1) / 2];
        heap[at]->slot = static_cast<std::uint32_t>(at);
        at = (at - 1) / 2;
    }
    while (true) {
        const std::size_t left = 2 * at + 1;
        if (left >= heap.size()) {
            break;
        }
        std::size_t child = left;
        if (left + 1 < heap.size() && Earlier(heap[left + 1], heap[left])) {
            child = left + 1;
        }
        if (!Earlier(heap[child], last)) {
            break;
        }
        heap[at] = heap[child];
        heap[at]->slot = static_cast<std::uint32_t>(at);
        at = child;
    }
    heap[at] = last;
    last->slot = static_cast<std::uint32_t>(at);
}

void FrameLoop::Unschedule(FrameTimer& timer) noexcept {
    switch (timer.where) {
        case FrameTimer::Where::Heap:
            HeapRemove(timer);
            break;
        case FrameTimer::Where::Due:
            // Blanked, not erased, so the slots of the other due timers and the index of the
            // running batch stay valid.
            dueTimers_[timer.slot] = nullptr;
            timer.where = FrameTimer::Where::Nowhere;
            break;
        case FrameTimer::Where::Nowhere:
            break;
    }
}

// Work already taken into a running batch is not counted, since it has left both the queue and the
// timer count.
std::size_t FrameLoop::PendingCount(FramePoint point) const {
    const auto p = static_cast<std::size_t>(point);
    std::size_t count = timerCounts_[p];
    for (const FrameNode* node = pending_[p].next; node != &pending_[p]; node = node->next) {
        ++count;
    }
    return count;
}

void FrameLoop::RunSlotEntries(FrameSlot slotId) {
    auto& slot = slots_[static_cast<std::size_t>(slotId)];
    ++slot.running;
    // Callbacks registered while the slot runs first run next time.
    const std::size_t count = slot.entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Unregistered during this run; the entry stays until the run ends.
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
    // Only the outermost run erases, as erasing earlier would shift entries under the indices of a
    // run still in progress.
    if (slot.running == 0 && slot.dirty) {
        EraseRemoved(slotId);
    }
}

void FrameLoop::EraseRemoved(FrameSlot slotId) {
    auto& slot = slots_[static_cast<std::size_t>(slotId)];
    std::erase_if(slot.entries, [](const SlotEntry& entry) { return !entry.callback; });
    slot.dirty = false;
    if (slot.entries.empty()) {
        activeSlots_ &= ~(1u << static_cast<unsigned>(slotId));
    }
}

// Expects no null entries. From here on a timer's slot is its index in dueTimers_, not in a heap,
// and Where::Due tells Unschedule so.
void FrameLoop::MarkDue() noexcept {
    if (dueTimers_.size() > 1) {
        std::sort(dueTimers_.begin(), dueTimers_.end(), &KeyOrder);
    }
    for (std::size_t i = 0; i < dueTimers_.size(); ++i) {
        dueTimers_[i]->where = FrameTimer::Where::Due;
        dueTimers_[i]->slot = static_cast<std::uint32_t>(i);
    }
}

void FrameLoop::CollectDueTimers(FramePoint point) {
    for (std::size_t c = 0; c < FrameClockCount; ++c) {
        const auto clock = static_cast<FrameClock>(c);
        auto& heap = Heap(point, clock);
        if (heap.empty()) {
            continue;
        }
        double now = 0;
        switch (clock) {
            case FrameClock::Scaled:
                now = time_.TimeSinceStartup();
                break;
            case FrameClock::Unscaled:
                now = time_.UnscaledTime();
                break;
            case FrameClock::Realtime:
                now = time_.RealtimeSinceStartup();
                break;
        }
        // A timer due exactly now is taken. Timers leave each heap by due time, but MarkDue then
        // sorts them by key: with key 5 due at 2.0 and key 3 due at 2.1, a service at 2.2 runs key
        // 3 first.
        while (!heap.empty() && heap.front()->due <= now) {
            FrameTimer* timer = heap.front();
            HeapRemove(*timer);
            dueTimers_.push_back(timer);
        }
    }
    MarkDue();
}

void FrameLoop::RunTimer(std::size_t i) {
    if (FrameTimer* timer = dueTimers_[i]) {
        // Marked before the call, so the callback can schedule this timer again. The callback is
        // copied for the same reason: the timer may be changed or gone before it returns.
        timer->where = FrameTimer::Where::Nowhere;
        servingKey_ = timer->key;
        const FrameCallback callback = timer->callback;
        callback.invoke(callback.context);
    }
}

void FrameLoop::ServeQueue(FramePoint point) {
    const auto p = static_cast<std::size_t>(point);
    if (timerCounts_[p] != 0) {
        CollectDueTimers(point);
    }
    FrameNode& queue = pending_[p];
    // Timers may still be waiting for a later time, in which case the point stays active.
    if (IsEmpty(queue) && dueTimers_.empty()) {
        if (timerCounts_[p] == 0) {
            activePoints_ &= ~(1u << p);
        }
        return;
    }
    // Move the queue aside so that nodes queued while serving wait for the next service.
    MoveQueue(queue, servingQueue_);
    serving_ = static_cast<int>(p);
    std::size_t nextTimer = 0;
    // One handler for the whole service (each node leaves the queue before it runs), so that the
    // loop itself stays a plain sequence of calls.
    while (true) {
        try {
            if (dueTimers_.empty()) {
                // No timer is due at this service: the queue alone.
                while (!IsEmpty(servingQueue_)) {
                    FrameNode* node = PopFront(servingQueue_);
                    servingKey_ = node->key;
                    node->invoke(*node, false);
                }
                break;
            }
            while (!IsEmpty(servingQueue_)) {
                // Only looked at, not removed: a timer that runs first may withdraw this node, so
                // the front is read again after each timer.
                FrameNode* node = servingQueue_.next;
                // Due timers run before the nodes that came after them (ties: the timer first).
                if (nextTimer < dueTimers_.size() &&
                    (dueTimers_[nextTimer] == nullptr || dueTimers_[nextTimer]->key <= node->key)) {
                    // The index moves on before the call, so a timer that throws is not run again
                    // when the loop resumes.
                    RunTimer(nextTimer++);
                    continue;
                }
                Unlink(*node);
                servingKey_ = node->key;
                node->invoke(*node, false);
            }
            while (nextTimer < dueTimers_.size()) {
                RunTimer(nextTimer++);
            }
            break;
        } catch (...) {
            Debug::LogException(std::current_exception());
        }
    }
    serving_ = -1;
    dueTimers_.clear();
    // Work queued during this service keeps the point active for the next one.
    if (IsEmpty(pending_[p]) && timerCounts_[p] == 0) {
        activePoints_ &= ~(1u << p);
    }
}

SlotRegistration FrameLoop::Register(FrameSlot slot, std::function<void()> callback) {
    // Ids count up across all slots and are not handed out again, so an old registration cannot
    // remove a newer callback.
    const auto id = ++lastId_;
    slots_[static_cast<std::size_t>(slot)].entries.push_back(SlotEntry{id, std::move(callback)});
    activeSlots_ |= 1u << static_cast<unsigned>(slot);
    return SlotRegistration(self_, slot, id);
}

void FrameLoop::Unregister(FrameSlot slotId, std::uint64_t id) {
    auto& slot = slots_[static_cast<std::size_t>(slotId)];
    for (auto& entry : slot.entries) {
        if (entry.id == id) {
            // An empty callback marks the entry as removed, and a slot in the middle of a run
            // skips it.
            entry.callback = nullptr;
            slot.dirty = true;
        }
    }
    if (slot.running == 0 && slot.dirty) {
        EraseRemoved(slotId);
    }
}

void FrameLoop::RunFrame(float unscaledDelta) {
    // Time moves first, so everything below sees this frame's values.
    time_.BeginFrame(unscaledDelta);

    RunSlot(FrameSlot::Input);
    RunSlot(FrameSlot::PlatformEvents);
    RunSlot(FrameSlot::WebRequests);
    RunSlot(FrameSlot::Content);
    Serve(FramePoint::EarlyUpdate);

    // Runs as many fixed steps as the time asks for, possibly none, so work for FixedUpdate may
    // wait over several frames or be served more than once in one.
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

    // Served before the late-update slots, unlike Update, which follows its slots.
    Serve(FramePoint::PreLateUpdate);
    RunSlot(FrameSlot::ComponentLateUpdate);
    RunSlot(FrameSlot::EcsLateUpdate);
    RunSlot(FrameSlot::EcsCleanup);

    RunSlot(FrameSlot::VirtualCamera);
    RunSlot(FrameSlot::LateTickables);
    RunSlot(FrameSlot::LateTweens);
    Serve(FramePoint::PostLateUpdate);

    Serve(FramePoint::LastPostLateUpdate);
    // Comes last, after every other slot and point of the frame has run.
    RunSlot(FrameSlot::DestroyObjects);
}

}  // namespace Kestrel::Engine
