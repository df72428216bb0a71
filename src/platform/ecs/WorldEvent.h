#pragma once

#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "platform/base/Event.h"
#include "platform/base/IDisposable.h"

namespace Kestrel::Ecs {

// A world's per-type channel, told where the world's frames begin and end. A world frame begins
// with the first phase run after the previous frame's cleanup phase, and ends with its cleanup.
class WorldChannel {
public:
    virtual ~WorldChannel() = default;
    virtual void BeginFrame() = 0;
    virtual void EndFrame() = 0;
};

// Events of one type, published for the next frame. Whatever is published during a world frame
// (or after its cleanup, before the next one begins) is delivered when the next frame begins:
// subscribers get the whole batch at once, before any system of that frame runs, and systems can
// read the batch during that whole frame, in publish order. Then it is gone.
template <class T>
class WorldEvent final : public WorldChannel, public std::enable_shared_from_this<WorldEvent<T>> {
public:
    using Handler = std::function<void(std::span<const T>)>;

    void NextFrame(T value) { next_.push_back(std::move(value)); }

    // This frame's events, in publish order.
    std::span<const T> Published() const { return {current_.data(), current_.size()}; }
    bool IsPublished() const { return !current_.empty(); }
    auto begin() const { return current_.begin(); }
    auto end() const { return current_.end(); }

    // The handler gets each frame's non-empty batch. Disposing the hold unsubscribes; it is safe
    // to dispose after the world is gone.
    std::shared_ptr<IDisposable> Subscribe(Handler handler) {
        const EventSubscription subscription = subscribers_.Add(std::move(handler));
        std::weak_ptr<WorldEvent> self = this->shared_from_this();
        return MakeDisposable([self, subscription] {
            if (auto channel = self.lock()) {
                channel->subscribers_.Remove(subscription);
            }
        });
    }

    void BeginFrame() override {
        current_.clear();
        std::swap(current_, next_);
        if (!current_.empty() && !subscribers_.Empty()) {
            subscribers_.Raise(Published());
        }
    }
    void EndFrame() override {}

private:
    std::vector<T> current_;
    std::vector<T> next_;
    Event<std::span<const T>> subscribers_;
};

// Requests of one type: published, then consumed (taken out) by whoever serves them. A request
// nobody consumes lapses at the end of the frame it was published in, or of the next frame when it
// was published with allowNextFrame (for requests made late, such as in a cleanup phase, whose
// server runs earlier in the frame).
template <class T>
class WorldRequest final : public WorldChannel {
public:
    void Publish(T value, bool allowNextFrame = false) {
        pending_.push_back(Entry{std::move(value), allowNextFrame});
    }

    // Calls f(T&) for every pending request in publish order and takes them out. Requests
    // published by f wait for the next Consume.
    template <class F>
    void Consume(F&& f) {
        consuming_.clear();
        std::swap(consuming_, pending_);
        for (auto& entry : consuming_) {
            f(entry.value);
        }
        consuming_.clear();
    }

    // Takes every pending request out without acting on it.
    void Drain() { pending_.clear(); }

    bool IsEmpty() const { return pending_.empty(); }
    std::size_t Count() const { return pending_.size(); }

    void BeginFrame() override {}
    void EndFrame() override {
        std::erase_if(pending_, [](Entry& entry) { return !std::exchange(entry.carry, false); });
    }

private:
    struct Entry {
        T value;
        bool carry;
    };
    std::vector<Entry> pending_;
    std::vector<Entry> consuming_;
};

}  // namespace Kestrel::Ecs
