/*
 * Maps function names to invokers and calls them for an event on a game object's components. Add
 * fills one shared table, and Dispatch looks the name up once, then offers the event to each
 * component in turn.
 */
#include "platform/engine/animation/AnimationEventRegistry.h"

#include <exception>

#include "platform/engine/Debug.h"
#include "platform/engine/objects/GameObject.h"

namespace Kestrel::Engine {

namespace {

std::unordered_map<std::string, std::vector<std::function<bool(Component&, const AnimationEvent&)>>>&
Receivers() {
    // Built on first use, so registration works even while other static objects are still being
    // constructed.
    static std::unordered_map<std::string,
                              std::vector<std::function<bool(Component&, const AnimationEvent&)>>>
        receivers;
    return receivers;
}

}  // namespace

void AnimationEventRegistry::Add(std::string function, Invoker invoker) {
    Receivers()[std::move(function)].push_back(std::move(invoker));
}

bool AnimationEventRegistry::Dispatch(GameObject& object, const AnimationEvent& event) {
    const auto& receivers = Receivers();
    const auto at = receivers.find(event.functionName);
    if (at == receivers.end()) {
        return false;
    }
    bool received = false;
    // The count is read again each time round, since a receiver may change the component list.
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        Component& component = object.GetComponentAt(i);
        for (const auto& invoker : at->second) {
            try {
                if (invoker(component, event)) {
                    received = true;
                    // One matching invoker is enough, so a component takes an event at most once.
                    break;
                }
            } catch (...) {
                received = true;
                Debug::LogException(std::current_exception());
                break;
            }
        }
        if (i >= object.ComponentCount()) {
            break;
        }
    }
    return received;
}

}  // namespace Kestrel::Engine
