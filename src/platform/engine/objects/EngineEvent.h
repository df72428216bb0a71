#pragma once

#include "platform/base/Event.h"

namespace Kestrel::Engine {

// The engine's listener list of a component (a button's click, a toggle's change): listeners run in
// the order added; one may be removed by the handle AddListener gave. Removing while it is invoked
// is safe.
template <class... Args>
class EngineEvent {
public:
    using Handler = typename Event<Args...>::Handler;

    EventSubscription AddListener(Handler handler) { return event_.Add(std::move(handler)); }
    bool RemoveListener(EventSubscription subscription) { return event_.Remove(subscription); }
    void RemoveAllListeners() { event_.Clear(); }
    void Invoke(Args... args) { event_.Raise(args...); }
    std::size_t ListenerCount() const { return event_.Count(); }

private:
    Event<Args...> event_;
};

}  // namespace Kestrel::Engine
