/*
 * Follows a construction site's view from the model's completion event to the delayed build
 * feedback. The model is created without settings and its event is raised by hand, so no payment
 * takes place. The view reports to the quest bus and switches its object off at once, then
 * publishes the feedback into the entity world some frames later.
 */
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "audio/feedback/PlayFeedbackEvent.h"
#include "buildings/construction/ConstructionModel.h"
#include "buildings/construction/ConstructionView.h"
#include "platform/ecs/World.h"
#include "platform/engine/objects/GameObject.h"
#include "quests/events/QuestEventHandler.h"
#include "quests/events/QuestEvents.h"
#include "support/EngineHarness.h"
#include "world/ICobbleWorld.h"

namespace Cobbleton::Buildings {
namespace {

// Offers a real entity world behind an interface whose other calls do nothing, so the feedback
// event can be read back from it.
class ViewWorld final : public Ecs::ICobbleWorld {
public:
    void PushSystems(const std::shared_ptr<Ecs::Systems::WorldSystemGroup>&) override {}
    void PopSystems() override {}
    void RemoveSystems(const std::shared_ptr<Ecs::Systems::WorldSystemGroup>&) override {}
    Kestrel::Ecs::World& Get() override { return world; }
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> GetPlayerTransform() override { return {}; }
    bool IsWorldReady() override { return true; }
    void Dispose() override {}

    Kestrel::Ecs::World world;
};

// Logs build events alone. The unnamed namespace keeps this type local, so another test source can
// use the same name.
class RecordingBus final : public Quest::QuestEventHandler {
public:
    std::vector<std::pair<std::string, bool>> built;

protected:
    void Publish(const Quest::QuestEvent& event) override {
        if (const auto* build = dynamic_cast<const Quest::BuildObjectEvent*>(&event)) {
            built.emplace_back(build->ObjectId, build->isAnimationDone);
        }
    }
};

// A completed site reports its object built, shows it, hides itself and plays the build feedback
// at the animation's mark though its object is off by then.
TEST(ConstructionView, CompletionReportsShowsHidesAndPlaysTheFeedbackAtTheMark) {
    Kestrel::Testing::EngineHarness engine{{}, 0.01f};
    auto world = std::make_shared<ViewWorld>();
    auto bus = std::make_shared<RecordingBus>();
    // A null settings pointer is enough here because the test raises completion itself and never
    // activates the site.
    auto model = std::make_shared<ConstructionModel>(nullptr, "SITE_BRIDGE");
    auto& site = Kestrel::Engine::GameObject::Create("SITE_BRIDGE");
    auto& provider = site.AddComponent<ConstructionProvider>();
    // Differs from the model's own id on purpose: the report below must carry the provider's
    // object, WO_BRIDGE, not SITE_BRIDGE.
    provider.GetData().buildObjectModel = "WO_BRIDGE";
    auto& view = site.AddComponent<ConstructionView>();
    int completed = 0;
    view.onComplete.AddListener([&] { ++completed; });
    // Set before Construct, together with the listener, so the view is fully wired when it
    // receives the model.
    view.provider = &provider;
    view.Construct(model, world, bus);
    engine.RunFrame();

    model->OnComplete.Raise();
    // The flag is true for this report, and the checks here run without a frame in between:
    // reporting, the listener and hiding all happen inside Raise.
    EXPECT_EQ(bus->built, (std::vector<std::pair<std::string, bool>>{{"WO_BRIDGE", true}}));
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(site.ActiveSelf());

    auto& feedback = world->world.GetEvent<Audio::PlayFeedbackEvent>();
    int frames = 0;
    // Stops after 100 frames, or 1 s, so missing feedback fails the assertion below instead of
    // looping forever.
    for (; frames < 100; ++frames) {
        engine.RunFrame();
        // Turns the event over after each frame, so feedback published in that frame is seen in
        // the same pass.
        feedback.BeginFrame();
        if (feedback.IsPublished()) {
            break;
        }
    }
    ASSERT_TRUE(feedback.IsPublished());
    EXPECT_EQ(feedback.Published()[0].type, Audio::FeedbackActionType::Build);
    // At 0.01 s a frame, 0.7 s is 70 frames; the margin of 2 allows for counting from 0 and for
    // rounding in the summed time.
    EXPECT_NEAR(frames, 70, 2) << "0.7 s after completion";
}

}  // namespace
}  // namespace Cobbleton::Buildings
