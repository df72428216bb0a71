#include "quests/events/QuestEventHandler.h"

#include <algorithm>
#include <exception>
#include <string>

#include "platform/engine/Debug.h"

namespace Cobbleton::Quest {

void QuestEventHandler::Subscribe(std::type_index eventType, void* owner, Thunk thunk) {
    eventListeners[eventType].items.push_back(Listener{owner, thunk});
}

void QuestEventHandler::Unsubscribe(std::type_index eventType, void* owner, Thunk thunk) {
    const auto found = eventListeners.find(eventType);
    if (found == eventListeners.end())
        return;
    ListenerList& list = found->second;
    const auto listener = std::find(list.items.begin(), list.items.end(), Listener{owner, thunk});
    if (listener == list.items.end())
        return;
    if (list.activePasses > 0) {
        *listener = Listener{nullptr, nullptr};
        list.hasHoles = true;
    } else {
        list.items.erase(listener);
    }
}

std::size_t QuestEventHandler::ListenerCount(std::type_index eventType) const {
    const auto found = eventListeners.find(eventType);
    if (found == eventListeners.end())
        return 0;
    return static_cast<std::size_t>(
        std::count_if(found->second.items.begin(), found->second.items.end(),
                      [](const Listener& listener) { return listener.thunk != nullptr; }));
}

void QuestEventHandler::Publish(const QuestEvent& event) {
    if (!isInitialized) {
        bufferedEvents.push_back(event.Clone());
        return;
    }
    Deliver(event);
}

void QuestEventHandler::Initialize() {
    isInitialized = true;
    while (isInitialized && !bufferedEvents.empty()) {
        const std::shared_ptr<const QuestEvent> event = std::move(bufferedEvents.front());
        bufferedEvents.pop_front();
        Deliver(*event);
    }
}

void QuestEventHandler::Dispose() {
    isInitialized = false;
    bufferedEvents.clear();
}

void QuestEventHandler::Deliver(const QuestEvent& event) {
    const auto found = eventListeners.find(event.Type());
    if (found == eventListeners.end())
        return;
    // From the last listener to the first, re-reading the list at each step (the map's nodes are
    // stable and removals only leave holes meanwhile): a callback may remove itself or any other
    // listener without another being skipped or called twice; one added meanwhile waits for the
    // next event.
    ListenerList& list = found->second;
    ++list.activePasses;
    for (std::size_t i = list.items.size(); i-- > 0;) {
        const Listener listener = list.items[i];
        if (listener.thunk == nullptr)
            continue;
        try {
            listener.thunk(listener.owner, event);
        } catch (...) {
            // The firing system never sees a tracker's failure.
            Kestrel::Engine::Debug::LogError("Quest event " + event.ToString() + " failed: " +
                                             Kestrel::Engine::DescribeException(std::current_exception()));
        }
    }
    if (--list.activePasses == 0 && list.hasHoles) {
        std::erase_if(list.items, [](const Listener& listener) { return listener.thunk == nullptr; });
        list.hasHoles = false;
    }
}

}  // namespace Cobbleton::Quest
