#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "platform/base/Event.h"

namespace Kestrel::Engine {

// The engine's listener list of a component (a button's click, a toggle's change): listeners run in
// the order added; one may be removed by the handle AddListener gave. Removing while it is invoked
// is safe. The listeners a scene or template file wires (persistent ones) run first, and stay when
// code removes its own.
template <class... Args>
class EngineEvent {
public:
    using Handler = typename Event<Args...>::Handler;

    EventSubscription AddListener(Handler handler) { return event_.Add(std::move(handler)); }
    bool RemoveListener(EventSubscription subscription) { return event_.Remove(subscription); }
    void RemoveAllListeners() { event_.Clear(); }
    void Invoke(Args... args) {
        for (std::size_t i = 0; i < persistent_.size(); ++i) {
            persistent_[i]();
        }
        event_.Raise(args...);
    }
    // The listeners added in code.
    std::size_t ListenerCount() const { return event_.Count(); }

    void SetPersistentListeners(std::vector<std::function<void()>> listeners) {
        persistent_ = std::move(listeners);
    }
    std::size_t PersistentListenerCount() const { return persistent_.size(); }

private:
    std::vector<std::function<void()>> persistent_;
    Event<Args...> event_;
};

}  // namespace Kestrel::Engine
