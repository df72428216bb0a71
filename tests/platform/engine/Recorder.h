/*
 * Records the engine callbacks of components as text, so that a test can compare their order with
 * a list. Recorders reach the log through one static pointer; RecorderLog points it at its own
 * entries while it lives and clears it at the end. Callbacks outside that span are dropped.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/physics/Collider.h"

namespace Kestrel::Engine::Testing {

// Writes every callback it gets as "<object>.<callback>" into a shared log.
class Recorder : public Component {
public:
    static inline std::vector<std::string>* log = nullptr;
    std::string label;

    void Awake() override { Write("Awake"); }
    void OnEnable() override { Write("OnEnable"); }
    void Start() override { Write("Start"); }
    void FixedUpdate() override { Write("FixedUpdate"); }
    void Update() override { Write("Update"); }
    void LateUpdate() override { Write("LateUpdate"); }
    void OnDisable() override { Write("OnDisable"); }
    void OnDestroy() override { Write("OnDestroy"); }
    void OnTriggerEnter(Collider& other) override { Write("Enter:" + other.Name()); }
    void OnTriggerStay(Collider& other) override { Write("Stay:" + other.Name()); }
    void OnTriggerExit(Collider& other) override { Write("Exit:" + other.Name()); }
    void OnApplicationFocus(bool focus) override { Write(focus ? "Focus:true" : "Focus:false"); }
    void OnApplicationPause(bool paused) override { Write(paused ? "Pause:true" : "Pause:false"); }

private:
    void Write(const std::string& what) {
        // The pointer is null before a RecorderLog exists and after it is gone; components torn
        // down later than the log still call this.
        if (log != nullptr) {
            // Name() is read at each write, so an object without a label logs under the name it
            // has at that moment.
            log->push_back((label.empty() ? Name() : label) + "." + what);
        }
    }
};

// Installs the log for one test.
struct RecorderLog {
    std::vector<std::string> entries;
    RecorderLog() { Recorder::log = &entries; }
    ~RecorderLog() { Recorder::log = nullptr; }
    // Leaves the log empty, so a second call returns just what was written since the first.
    std::vector<std::string> Take() { return std::exchange(entries, {}); }
    // The trigger callbacks only ("zone.Enter:walker"); the rest of the log goes too.
    std::vector<std::string> TakeTriggers() {
        std::vector<std::string> out;
        for (const auto& entry : Take()) {
            if (entry.find(':') != std::string::npos) {
                out.push_back(entry);
            }
        }
        return out;
    }
};

}  // namespace Kestrel::Engine::Testing
