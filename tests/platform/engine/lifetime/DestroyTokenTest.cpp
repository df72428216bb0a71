#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/async/FrameWaits.h"
#include "platform/async/Task.h"
#include "platform/engine/lifetime/DestroyToken.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/scenes/SceneManager.h"
#include "support/EngineHarness.h"

namespace Kestrel::Engine {
namespace {

using ::testing::ElementsAre;

// Waits a second on its destroy token, writing how the wait ended, in order with its callbacks.
class Waiter : public Component {
public:
    std::vector<std::string>* log = nullptr;
    Task<void> task;

    void Start() override {
        auto running = Run();
        task = running;
    }
    void OnDisable() override { log->push_back(Name() + ".OnDisable"); }
    void OnDestroy() override { log->push_back(Name() + ".OnDestroy"); }

private:
    Task<void> Run() {
        const CancellationToken token = GetCancellationTokenOnDestroy(*this);
        const bool cancelled = co_await Delay(1000, token).SuppressCancellation();
        log->push_back(Name() + (cancelled ? ".cancelled" : ".waited"));
    }
};

struct DestroyTokenTest : ::testing::Test {
    std::vector<std::string> log;  // outlives the engine, whose teardown still writes to it
    Kestrel::Testing::EngineHarness engine;

    Waiter& Make(const std::string& name, Transform* parent = nullptr) {
        auto& waiter = GameObject::Create(name, parent).AddComponent<Waiter>();
        waiter.log = &log;
        return waiter;
    }
};

TEST_F(DestroyTokenTest, DestroyingAnObjectCancelsItsWorkBeforeItsCallbacks) {
    Waiter& parent = Make("P");
    Make("C", &parent.GetTransform());
    Make("Other");
    engine.RunFrame();
    const CancellationToken objectToken = GetCancellationTokenOnDestroy(parent.GetGameObject());
    EXPECT_EQ(GetCancellationTokenOnDestroy(parent.GetGameObject()), objectToken);

    Object::Destroy(&parent.GetGameObject());
    engine.RunFrame();
    EXPECT_THAT(log, ElementsAre("P.cancelled", "C.cancelled", "P.OnDisable", "C.OnDisable", "P.OnDestroy",
                                 "C.OnDestroy"));
    EXPECT_TRUE(objectToken.IsCancellationRequested());

    log.clear();
    engine.RunFrames(60);
    EXPECT_THAT(log, ElementsAre("Other.waited"));
}

TEST_F(DestroyTokenTest, ComponentsObjectsAndUnloadedScenesAllCancel) {
    Waiter& alone = Make("A");
    Waiter& second = alone.GetGameObject().AddComponent<Waiter>();
    second.log = &log;
    Make("B");
    engine.RunFrame();

    // Only the destroyed component's work ends.
    Object::DestroyImmediate(&second);
    EXPECT_THAT(log, ElementsAre("A.cancelled", "A.OnDisable", "A.OnDestroy"));
    log.clear();
    // Asked too late (the object's memory lasts until the frame ends): already cancelled.
    EXPECT_TRUE(GetCancellationTokenOnDestroy(second).IsCancellationRequested());

    // A scene going away ends the work of everything in it.
    engine.runtime.GetSceneManager().CreateScene("Extra");
    engine.runtime.GetSceneManager().UnloadSceneAsync(alone.GetGameObject().GetScene());
    engine.RunFrame();
    EXPECT_THAT(log, ElementsAre("A.cancelled", "A.OnDisable", "A.OnDestroy", "B.cancelled", "B.OnDisable",
                                 "B.OnDestroy"));
}

}  // namespace
}  // namespace Kestrel::Engine
