/*
 * Drives an ambience controller frame by frame against fake zones and checks when a zone holds a
 * pooled audio source. The fixture registers and enables everything once; each test then moves the
 * listener, runs a frame and looks at SourceOf and the pool's active count. Changes of distance
 * take effect in Tick, so ListenAt alone alters nothing until Frame is called.
 */
#include "audio/AmbienceController.h"

#include <gtest/gtest.h>

#include "AudioTestSupport.h"
#include "platform/engine/audio/AudioSource.h"

namespace Cobbleton::Audio {
namespace {

struct FakeZone final : IAmbienceZone {
    // Gives out a plain pointer that the zone's own shared_ptr keeps alive; it is null while no
    // cue is set.
    const AmbienceCue* Cue() const override { return cue.get(); }
    Kestrel::Engine::Vector2 Position() const override { return position; }
    const SpatialSettings& GetSpatialSettings() const override { return spatial; }

    std::shared_ptr<AmbienceCue> cue;
    Kestrel::Engine::Vector2 position;
    SpatialSettings spatial;
};

struct AmbienceControllerTest : Testing::AudioFixture, ::testing::Test {
    AmbienceControllerTest() {
        container->Bind<AmbienceController>().AsSingle();
        controller = container->Resolve<AmbienceController>();
        pool = container->Resolve<AmbienceSourcePool>();
        auto cue = std::make_shared<AmbienceCue>();
        cue->SetName("River");
        cue->clip = Testing::Clip("River_loop", 10);
        river.cue = cue;
        river.spatial.zoneRadius = 2;
        river.spatial.cutoffDistance = 4;
        river.spatial.cutoffVolume = 0.1F;
        controller->RegisterZone(river);
        controller->RegisterZone(river);  // twice: no effect
        // Enabling comes last, with the zone already registered, and no source is taken until the
        // first Frame.
        controller->Enable();
    }
    void Frame() {
        // The engine steps first, so Tick works with the time and positions of the current frame.
        engine->RunFrame();
        controller->Tick();
    }
    void ListenAt(float x) { listener->SetPosition({x, 0, 0}); }

    std::shared_ptr<AmbienceController> controller;
    std::shared_ptr<AmbienceSourcePool> pool;
    FakeZone river;
};

TEST_F(AmbienceControllerTest, TheSourceGoesBackAtTheCutoffAndComesBackFromTheStart) {
    ListenAt(0);
    Frame();
    auto* source = controller->SourceOf(river);
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_TRUE(source->Loop());
    EXPECT_FLOAT_EQ(source->Volume(), 0.5F);
    // Lets the clip run on for thirty frames, so that a source which had merely been muted would
    // fail the later check for a time below 0.02 s.
    for (int i = 0; i < 30; ++i) {
        Frame();
    }
    ListenAt(5.8F);  // the factor has fallen to the cutoff
    Frame();
    EXPECT_EQ(controller->SourceOf(river), nullptr) << "returned, not just muted";
    EXPECT_EQ(pool->NumActive(), 0);
    ListenAt(3);
    Frame();
    source = controller->SourceOf(river);
    ASSERT_NE(source, nullptr);
    EXPECT_LT(source->Time(), 0.02F) << "respawned from the clip's start";
    EXPECT_EQ(report->lines, (std::vector<std::string>{"taken River River_loop", "returned River",
                                                       "taken River River_loop"}));
}

// The listener starts out of range, so no source exists when MuteZones is called. The mute has to
// be remembered by the controller and applied to the source it takes later, while ResumeZones
// reaches a live source without another frame.
TEST_F(AmbienceControllerTest, MutedZonesSpawnMutedAndDisableReturnsEverySource) {
    ListenAt(50);
    Frame();
    controller->MuteZones();
    ListenAt(0);
    Frame();
    ASSERT_NE(controller->SourceOf(river), nullptr);
    EXPECT_TRUE(controller->SourceOf(river)->Mute());
    controller->ResumeZones();
    EXPECT_FALSE(controller->SourceOf(river)->Mute());

    controller->Disable();
    EXPECT_EQ(pool->NumActive(), 0);
    Frame();
    EXPECT_EQ(controller->SourceOf(river), nullptr) << "disabled: no update";
    controller->Enable();
    Frame();
    EXPECT_NE(controller->SourceOf(river), nullptr) << "still registered";
}

TEST_F(AmbienceControllerTest, UnregisterAndClearReturnTheirSources) {
    // The copy shares river's cue but is an object of its own, and zones are told apart by object:
    // two sources become active for one cue.
    FakeZone wind = river;
    controller->RegisterZone(wind);
    ListenAt(0);
    Frame();
    ASSERT_EQ(pool->NumActive(), 2);
    controller->UnregisterZone(river);
    EXPECT_EQ(pool->NumActive(), 1);
    controller->UnregisterZone(river);  // not registered: nothing
    controller->ClearZones();
    EXPECT_EQ(pool->NumActive(), 0);
    // A further frame shows that the cleared zones are really forgotten; a zone still registered
    // would take a source again, as the listener has not moved.
    Frame();
    EXPECT_EQ(pool->NumActive(), 0);
}

}  // namespace
}  // namespace Cobbleton::Audio
