#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "quests/events/QuestEvent.h"

namespace Cobbleton::Quest {

// The one bus through which gameplay reports facts to the quest trackers. Closed until the quest
// service opens it: events fired meanwhile wait in arrival order and are delivered on Initialize.
// Delivery is synchronous and by the event's run-time class. Main thread only; re-entrant.
class QuestEventHandler {
public:
    using Thunk = void (*)(void* owner, const QuestEvent& event);

    virtual ~QuestEventHandler() = default;

    template <class TEvent>
    void FireEvent(const TEvent& event) {
        Publish(event);
    }

    // A subscription is its owner and its handler (a member taking const TEvent&): the same pair
    // added twice runs twice, and Unsubscribe removes one of them.
    template <auto Method, class TOwner>
    void Subscribe(TOwner* owner) {
        using Traits = HandlerTraits<decltype(Method)>;
        Subscribe(std::type_index(typeid(typename Traits::Event)),
                  static_cast<void*>(static_cast<typename Traits::Owner*>(owner)), &Call<Method>);
    }
    template <auto Method, class TOwner>
    void Unsubscribe(TOwner* owner) {
        using Traits = HandlerTraits<decltype(Method)>;
        Unsubscribe(std::type_index(typeid(typename Traits::Event)),
                    static_cast<void*>(static_cast<typename Traits::Owner*>(owner)), &Call<Method>);
    }

    void Subscribe(std::type_index eventType, void* owner, Thunk thunk);
    // Removes the first equal subscription; nothing when there is none.
    void Unsubscribe(std::type_index eventType, void* owner, Thunk thunk);

    // Opens the bus and delivers the buffered events, oldest first. An event fired during the
    // replay is delivered at once, before the older ones still waiting.
    void Initialize();
    // Closes the bus and drops the buffered events; subscriptions stay.
    void Dispose();

    bool IsInitialized() const { return isInitialized; }
    std::size_t BufferedCount() const { return bufferedEvents.size(); }
    std::size_t ListenerCount(std::type_index eventType) const;

protected:
    virtual void Publish(const QuestEvent& event);

private:
    struct Listener {
        void* owner;
        Thunk thunk;
        friend bool operator==(const Listener&, const Listener&) = default;
    };

    template <class>
    struct HandlerTraits;
    template <class TOwner, class TEvent>
    struct HandlerTraits<void (TOwner::*)(const TEvent&)> {
        static_assert(std::is_base_of_v<QuestEvent, TEvent>, "a handler takes a quest event");
        using Owner = TOwner;
        using Event = TEvent;
    };

    template <auto Method>
    static void Call(void* owner, const QuestEvent& event) {
        using Traits = HandlerTraits<decltype(Method)>;
        (static_cast<typename Traits::Owner*>(owner)->*Method)(
            static_cast<const typename Traits::Event&>(event));
    }

    // The listeners of one class. Removals during a pass leave holes, closed when the last pass
    // over the list ends, so indexes stay put for every pass in progress.
    struct ListenerList {
        std::vector<Listener> items;
        int activePasses = 0;
        bool hasHoles = false;
    };

    void Deliver(const QuestEvent& event);

    std::unordered_map<std::type_index, ListenerList> eventListeners;
    std::deque<std::shared_ptr<const QuestEvent>> bufferedEvents;
    bool isInitialized = false;
};

}  // namespace Cobbleton::Quest
