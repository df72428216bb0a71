#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/scenes/Fields.h"

namespace Kestrel::Engine {

// A call an animation clip makes at a time of its timeline: a method of the animated object's
// components, by name (AnimationEventRegistry), with one of the parameters.
struct AnimationEvent {
    float time = 0;
    std::string functionName;
    std::string stringParameter;
    float floatParameter = 0;
    int intParameter = 0;
    // An asset parameter: its content key (the receiver loads what it needs).
    std::string objectReferenceParameter;

    static void DeclareFields(FieldList<AnimationEvent>& fields) {
        fields.Add("time", &AnimationEvent::time)
            .Add("function", &AnimationEvent::functionName)
            .Add("string", &AnimationEvent::stringParameter)
            .Add("float", &AnimationEvent::floatParameter)
            .Add("int", &AnimationEvent::intParameter)
            .Add("object", &AnimationEvent::objectReferenceParameter);
    }
};

// A stretch of animation as the engine plays it: a name, a length, whether it loops and the events
// on its timeline. The curves it would drive are not kept.
class AnimationClip {
public:
    static constexpr std::string_view AssetFolder = "clips";

    AnimationClip() = default;
    AnimationClip(std::string name, float length, bool loop = false)
        : name_(std::move(name)), length_(length), loop_(loop) {}

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    // Seconds; never negative.
    float Length() const { return length_; }
    void SetLength(float seconds) { length_ = seconds < 0 ? 0 : seconds; }
    bool IsLooping() const { return loop_; }
    void SetLooping(bool loop) { loop_ = loop; }
    float FrameRate() const { return frameRate_; }
    void SetFrameRate(float rate) { frameRate_ = rate; }

    // In time order.
    const std::vector<AnimationEvent>& Events() const { return events_; }
    void AddEvent(AnimationEvent event);
    void SetEvents(std::vector<AnimationEvent> events);

    // {"name": "Open", "length": 0.5, "loop": false, "frameRate": 30,
    //  "events": [{"time": 0.25, "function": "Play_SFX", "string": "Swoosh"}]}; the name defaults to
    // the file's.
    static std::shared_ptr<AnimationClip> FromJson(std::string_view text, std::string_view source,
                                                   std::string_view name);
    // The same object read from a field of another file.
    static std::shared_ptr<AnimationClip> Read(const FieldValue& value, std::string_view defaultName);

private:
    std::string name_;
    float length_ = 0;
    bool loop_ = false;
    float frameRate_ = 60;
    std::vector<AnimationEvent> events_;
};

}  // namespace Kestrel::Engine
