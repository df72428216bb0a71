#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine/animation/AnimationClip.h"

namespace Kestrel::Engine {

class Component;
class GameObject;

// The methods animation events may call, by function name, per component class: the engine calls every
// component of the animated object whose class registered the event's function (disabled components
// too), with the parameter the method takes. Registered at start-up:
//     AnimationEventRegistry::Register<VFXAnimationInvoker>("Play_VFX", &VFXAnimationInvoker::Play_VFX);
class AnimationEventRegistry {
public:
    template <class T>
    static void Register(std::string function, void (T::*method)()) {
        Add(std::move(function), [method](Component& c, const AnimationEvent&) {
            return Call<T>(c, [&](T& t) { (t.*method)(); });
        });
    }
    template <class T>
    static void Register(std::string function, void (T::*method)(const std::string&)) {
        Add(std::move(function), [method](Component& c, const AnimationEvent& e) {
            return Call<T>(c, [&](T& t) { (t.*method)(e.stringParameter); });
        });
    }
    template <class T>
    static void Register(std::string function, void (T::*method)(float)) {
        Add(std::move(function), [method](Component& c, const AnimationEvent& e) {
            return Call<T>(c, [&](T& t) { (t.*method)(e.floatParameter); });
        });
    }
    template <class T>
    static void Register(std::string function, void (T::*method)(int)) {
        Add(std::move(function), [method](Component& c, const AnimationEvent& e) {
            return Call<T>(c, [&](T& t) { (t.*method)(e.intParameter); });
        });
    }
    template <class T>
    static void Register(std::string function, void (T::*method)(const AnimationEvent&)) {
        Add(std::move(function), [method](Component& c, const AnimationEvent& e) {
            return Call<T>(c, [&](T& t) { (t.*method)(e); });
        });
    }

    // Calls the event's receivers on the object; false when none took it. A throwing receiver is
    // logged and the others still run.
    static bool Dispatch(GameObject& object, const AnimationEvent& event);

private:
    using Invoker = std::function<bool(Component&, const AnimationEvent&)>;

    template <class T, class F>
    static bool Call(Component& component, F&& call) {
        if (auto* target = dynamic_cast<T*>(&component)) {
            call(*target);
            return true;
        }
        return false;
    }
    static void Add(std::string function, Invoker invoker);
};

}  // namespace Kestrel::Engine
