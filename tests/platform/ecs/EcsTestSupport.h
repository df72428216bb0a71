/*
 * Gives the ECS tests systems made from lambdas, a recorder for the engine log and a way to run
 * one world frame. A test adds the systems from MakeSystem to a group, and RunFrame then makes the
 * world call them in phase order. ScopedLog puts the recorder in place of the current log handler
 * for its lifetime, so a test can count what was logged.
 */
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ecs/World.h"
#include "platform/engine/Debug.h"

namespace Kestrel::Ecs::Testing {

// A system whose steps are lambdas, for tests that need a few systems with small behaviours.
class LambdaSystem final : public ISystem {
public:
    explicit LambdaSystem(SystemPhase phase = SystemPhase::Update) : phase_(phase) {}

    // A step may be left unset; calling an empty std::function throws, which is why each override
    // tests it first.
    std::function<void()> onAwake;
    std::function<void(float)> onUpdate;
    std::function<void()> onDispose;

    // Inside this class the name World means this method, so the type needs its namespace.
    Kestrel::Ecs::World* World() const override { return world_; }
    void SetWorld(Kestrel::Ecs::World* world) override { world_ = world; }
    SystemPhase Phase() const override { return phase_; }
    void OnAwake() override {
        if (onAwake) {
            onAwake();
        }
    }
    void OnUpdate(float deltaTime) override {
        if (onUpdate) {
            onUpdate(deltaTime);
        }
    }
    void Dispose() override {
        if (onDispose) {
            onDispose();
        }
    }

private:
    SystemPhase phase_;
    Kestrel::Ecs::World* world_ = nullptr;
};

inline std::shared_ptr<LambdaSystem> MakeSystem(SystemPhase phase, std::function<void(float)> onUpdate) {
    auto system = std::make_shared<LambdaSystem>(phase);
    system->onUpdate = std::move(onUpdate);
    return system;
}

// Collects what is written to the engine log while it lives.
class LogRecorder final : public Engine::ILogHandler {
public:
    struct Entry {
        Engine::LogType type;
        std::string message;
    };

    static std::shared_ptr<LogRecorder> Install() {
        auto recorder = std::make_shared<LogRecorder>();
        recorder->previous_ = Engine::Debug::SetHandler(recorder);
        return recorder;
    }
    ~LogRecorder() override = default;
    // Must be called explicitly, as the destructor does not restore anything. It puts back the
    // handler found at Install, so nested recorders have to be uninstalled in reverse order.
    void Uninstall() { Engine::Debug::SetHandler(previous_); }

    void LogFormat(Engine::LogType type, std::string_view message) override {
        // The text is copied because a string_view does not own it.
        entries.push_back(Entry{type, std::string(message)});
    }
    void LogException(std::exception_ptr exception) override {
        entries.push_back(Entry{Engine::LogType::Exception, Engine::DescribeException(exception)});
    }

    std::size_t Count(Engine::LogType type) const {
        std::size_t count = 0;
        for (const auto& entry : entries) {
            count += entry.type == type ? 1 : 0;
        }
        return count;
    }

    std::vector<Entry> entries;

private:
    std::shared_ptr<Engine::ILogHandler> previous_;
};

// Installs a recorder for the scope of a test.
struct ScopedLog {
    ScopedLog() : recorder(LogRecorder::Install()) {}
    ~ScopedLog() { recorder->Uninstall(); }
    std::shared_ptr<LogRecorder> recorder;
};

// Runs one whole world frame without a frame loop.
inline void RunFrame(World& world, int fixedSteps = 0, float deltaTime = 0.016f) {
    for (int i = 0; i < fixedSteps; ++i) {
        world.FixedUpdate(0.02f);
    }
    world.Update(deltaTime);
    world.LateUpdate(deltaTime);
    world.CleanupUpdate(deltaTime);
}

}  // namespace Kestrel::Ecs::Testing
