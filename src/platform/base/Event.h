#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Kestrel {

// Identifies one handler added to an Event; 0 is never handed out.
struct EventSubscription {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(EventSubscription, EventSubscription) = default;
};

// A multicast event: handlers run in the order they were added. A handler added during a raise
// first runs on the next raise; a handler removed during a raise is not called afterwards,
// even within that raise. Raising from inside a handler is allowed.
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    EventSubscription Add(Handler handler) {
        EventSubscription subscription{++lastId_};
        entries_.push_back(Entry{subscription.id, std::make_shared<Handler>(std::move(handler))});
        return subscription;
    }

    // Returns whether the subscription was found.
    bool Remove(EventSubscription subscription) {
        for (auto& entry : entries_) {
            if (entry.id == subscription.id && entry.handler) {
                entry.handler = nullptr;
                ++removed_;
                Compact();
                return true;
            }
        }
        return false;
    }

    void Raise(Args... args) {
        ++raising_;
        // Entries added during the raise sit past `count` and are skipped.
        const std::size_t count = entries_.size();
        try {
            for (std::size_t i = 0; i < count; ++i) {
                if (entries_[i].handler) {
                    // Keep the handler alive: it may remove itself while it runs.
                    std::shared_ptr<Handler> handler = entries_[i].handler;
                    (*handler)(args...);
                }
            }
        } catch (...) {
            --raising_;
            Compact();
            throw;
        }
        --raising_;
        Compact();
    }

    void Clear() {
        for (auto& entry : entries_) {
            if (entry.handler) {
                entry.handler = nullptr;
                ++removed_;
            }
        }
        Compact();
    }

    std::size_t Count() const { return entries_.size() - removed_; }
    bool Empty() const { return Count() == 0; }

private:
    struct Entry {
        std::uint64_t id;
        std::shared_ptr<Handler> handler;
    };

    void Compact() {
        if (raising_ > 0 || removed_ == 0) {
            return;
        }
        std::erase_if(entries_, [](const Entry& entry) { return !entry.handler; });
        removed_ = 0;
    }

    std::vector<Entry> entries_;
    std::uint64_t lastId_ = 0;
    std::size_t removed_ = 0;
    int raising_ = 0;
};

}  // namespace Kestrel
