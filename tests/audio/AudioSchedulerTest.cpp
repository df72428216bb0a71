/*
 * Tests how sound requests become playing sources: the chance roll, the concurrency limit, the
 * playback itself and its end, and the volume by distance. A request passes through the scheduler,
 * which takes a source from the pool and hands back a handler; Tick later follows the listener and
 * returns finished sources. Random draws are scripted through the fixture, so chance and pitch
 * come out the same in every run. The last two tests check the spatial formula and the reading of
 * a cue from JSON on their own.
 */
#include "audio/AudioScheduler.h"

#include <gtest/gtest.h>

#include "AudioTestSupport.h"
#include "core/assets/DataAssetRegistry.h"
#include "platform/engine/audio/AudioSource.h"
#include "support/LogCapture.h"

namespace Cobbleton::Audio {
namespace {

using Kestrel::Engine::AudioSource;
using Kestrel::Engine::LogType;
using Kestrel::Engine::Vector3;
using Result = IAudioScheduler::Result;
using Handler = IAudioScheduler::PlaybackHandler;

struct AudioSchedulerTest : Testing::AudioFixture, ::testing::Test {
    AudioSchedulerTest() {
        container->Bind<AudioScheduler>().AsSingle();
        scheduler = container->Resolve<AudioScheduler>();
        pool = container->Resolve<SfxSourcePool>();
    }

    // The handler is dropped on return and the sound plays on, so losing a handler does not cancel
    // a playback. Tests that need to cancel call TrySchedule themselves.
    Result Try(const std::shared_ptr<SfxCue>& cue, Vector3 at = {}) {
        Handler handler;
        return scheduler->TrySchedule(cue, at, Vector3{0, 0, 1}, handler);
    }
    void Frame() {
        // The engine moves playback time on before the scheduler looks, so a clip that ends in
        // this frame is returned in this frame.
        engine->RunFrame();
        scheduler->Tick();
    }

    std::shared_ptr<AudioScheduler> scheduler;
    std::shared_ptr<SfxSourcePool> pool;
};

TEST_F(AudioSchedulerTest, TheProbabilityRollPlaysAtOrBelowTheChance) {
    struct Case {
        float probability;
        float draw;
        Result expected;
    };
    // A draw equal to the chance still plays: 0.5 against 0.5 succeeds and 0.6 misfires. For the
    // same reason a chance of 0 plays on a draw of exactly 0, but not on 0.0001.
    const Case cases[] = {
        {1, 1, Result::Success},   {1, 0, Result::Success},       {0, 0, Result::Success},
        {0, 0.0001F, Result::Misfire}, {0.5F, 0.6F, Result::Misfire}, {0.5F, 0.5F, Result::Success},
    };
    for (const auto& c : cases) {
        auto cue = Testing::Cue("Roll");
        cue->playbackSettings.playbackProbability = c.probability;
        random->values = {c.draw};
        Handler handler;
        EXPECT_EQ(scheduler->TrySchedule(cue, {}, {0, 0, 1}, handler), c.expected)
            << c.probability << " drawn " << c.draw;
        // The handler is valid only after a success, so callers can tell a misfire from a sound
        // they may cancel.
        EXPECT_EQ(handler.IsValid(), c.expected == Result::Success);
    }
}

TEST_F(AudioSchedulerTest, ALimitRefusesOrForcesAndRoundRobinStopsTheOldest) {
    auto cue = Testing::Cue("Step");
    cue->playbackSettings.hasConcurrencyLimit = true;
    cue->playbackSettings.concurrencyLimit = 2;
    EXPECT_EQ(Try(cue), Result::Success);
    EXPECT_EQ(Try(cue), Result::Success);
    EXPECT_EQ(Try(cue), Result::Limit);
    EXPECT_EQ(pool->NumActive(), 2) << "a refused request touches no source";
    Handler forced;
    scheduler->ForceSchedule(cue, {}, {0, 0, 1}, forced);
    EXPECT_TRUE(forced.IsValid());
    // The forced request ignores the limit of 2 but is still counted, which makes three.
    EXPECT_EQ(scheduler->PlayingCount(*cue), 3);

    auto robin = Testing::Cue("Robin");
    robin->playbackSettings.hasConcurrencyLimit = true;
    robin->playbackSettings.concurrencyLimit = 2;
    robin->playbackSettings.isRoundRobin = true;
    ASSERT_EQ(Try(robin), Result::Success);
    // Playing sources are listed from oldest to newest, so the front is the one that round robin
    // has to stop.
    auto* oldest = scheduler->PlayingSources(*robin).front();
    ASSERT_EQ(Try(robin), Result::Success);
    ASSERT_EQ(Try(robin), Result::Success);
    const auto sources = scheduler->PlayingSources(*robin);
    ASSERT_EQ(sources.size(), 2u);
    // The last line belongs to the newest sound, and the one before it shows that the oldest had
    // ended first. In that order its source is back in the pool in time to be taken again.
    EXPECT_EQ(report->lines[report->lines.size() - 2], "ended Robin Robin_clip") << "the oldest stops first";
    EXPECT_EQ(sources.back(), oldest) << "the returned source is reused for the newest";
    EXPECT_TRUE(sources.back()->IsPlaying());
}

TEST_F(AudioSchedulerTest, ALimitOfZeroWarnsAtEveryRequestAndNeverPlays) {
    Kestrel::Testing::LogCapture log;
    auto cue = Testing::Cue("Mute");
    cue->playbackSettings.hasConcurrencyLimit = true;
    cue->playbackSettings.concurrencyLimit = 0;
    // Two requests, to show that the warning comes each time and not just once for the cue.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(Try(cue), Result::Limit);
    }
    int warnings = 0;
    for (const auto& entry : log.Entries()) {
        // Adds 1 when type and text both match. The text says that Mute has concurrencyLimit set
        // to 0 and the effect will never be played.
        warnings += entry.type == LogType::Warning &&
                    entry.message == "Для Mute concurrencyLimit задан 0, эффект никогда не будет проигран";
    }
    EXPECT_EQ(warnings, 2);
}

TEST_F(AudioSchedulerTest, APlaybackEndsAfterItsClipAndGivesBackItsSource) {
    auto cue = Testing::Cue("Axe", 0.5F);
    cue->playbackSettings.volume = 0.8F;
    cue->playbackSettings.pitch = 1;
    cue->playbackSettings.pitchOffsetMin = -0.2F;
    cue->playbackSettings.pitchOffsetMax = 0.2F;
    // The draws are used up in this order. The pitch is 1 + (-0.2 + 0.25 x 0.4) = 0.9; if the
    // pitch took the 0.5 instead, it would come out as 1.
    random->values = {0.5F, 0.25F};  // the roll, then the pitch
    ASSERT_EQ(Try(cue, {3, 0, 4}), Result::Success);
    auto* source = scheduler->PlayingSources(*cue).front();
    EXPECT_FLOAT_EQ(source->Volume(), 0.4F) << "module volume x the 0.5 baseline";
    EXPECT_FLOAT_EQ(source->Pitch(), 0.9F);
    EXPECT_EQ(source->GetTransform().Position(), (Vector3{3, 0, 4}));
    EXPECT_EQ(source->Clip(), cue->audioClips.front());
    EXPECT_TRUE(source->IsPlaying());

    // The limit is exact: after 29 frames the sound still counts as playing, and the thirtieth
    // ends it.
    for (int i = 0; i < 29; ++i) {
        Frame();
    }
    EXPECT_EQ(scheduler->PlayingCount(*cue), 1) << "still inside its half second";
    Frame();
    EXPECT_EQ(scheduler->PlayingCount(*cue), 0);
    EXPECT_EQ(pool->NumActive(), 0);
    // A returned source drops its clip, so nothing of the old sound stays on it while it waits in
    // the pool.
    EXPECT_EQ(source->Clip(), nullptr);
    EXPECT_EQ(report->lines.back(), "ended Axe Axe_clip");

    ASSERT_EQ(Try(cue), Result::Success);
    EXPECT_EQ(pool->NumTotal(), 1) << "the pooled source serves the next sound";
}

TEST_F(AudioSchedulerTest, ACancelledHandlerFreesItsSlotOnce) {
    auto cue = Testing::Cue("Swing", 10);
    cue->playbackSettings.hasConcurrencyLimit = true;
    cue->playbackSettings.concurrencyLimit = 1;
    Handler first;
    ASSERT_EQ(scheduler->TrySchedule(cue, {}, {0, 0, 1}, first), Result::Success);
    // Copies of a handler refer to the same playback, so each must notice on its own when that
    // playback is over.
    auto copy = first;
    first.Cancel();
    EXPECT_EQ(scheduler->PlayingCount(*cue), 0);
    EXPECT_EQ(pool->NumActive(), 0);
    Handler second;
    // With a limit of 1 this succeeds only because the cancel freed the slot.
    ASSERT_EQ(scheduler->TrySchedule(cue, {}, {0, 0, 1}, second), Result::Success);
    copy.Cancel();  // a stale copy: the record now serves the second sound
    first.Cancel();
    // Neither late cancel may stop the second sound. A handler that knew just its record, and not
    // which playback it was made for, would bring this down to 0.
    EXPECT_EQ(scheduler->PlayingCount(*cue), 1);
}

TEST_F(AudioSchedulerTest, SpatialVolumeFollowsTheListenerAndMutesAtTheCutoff) {
    auto cue = Testing::Cue("Waterfall", 100);
    cue->isSpatial = true;
    auto& spatial = cue->spatialSettings;
    spatial.zoneRadius = 2;
    spatial.cutoffDistance = 4;
    spatial.cutoffVolume = 0.1F;
    spatial.spatial = Kestrel::Engine::AnimationCurve::Linear(0, 1, 1, 0);
    listener->SetPosition({0, 0, 0});
    ASSERT_EQ(Try(cue), Result::Success);
    auto* source = scheduler->PlayingSources(*cue).front();
    EXPECT_FALSE(source->Mute());
    EXPECT_FLOAT_EQ(source->Volume(), 0.5F);

    struct Step {
        float x;
        bool muted;
        float volume;  // engine volume while heard
    };
    // The band runs from 2 to 6 m; the factor falls to the 0.1 cutoff at 5.6 m.
    const Step steps[] = {{4, false, 0.25F}, {5.8F, true, 0}, {6, true, 0}, {3, false, 0.375F}};
    for (const auto& step : steps) {
        // The height of 7 must not matter: the distance is measured on the x and z axes.
        listener->SetPosition({step.x, 7, 0});
        Frame();
        EXPECT_EQ(source->Mute(), step.muted) << step.x;
        // The volume of a muted source is left open, so it is compared only while the source is
        // heard.
        if (!step.muted) {
            EXPECT_NEAR(source->Volume(), step.volume, 1e-5) << step.x;
        }
    }
}

TEST(SpatialAudio2DTest, CircleAndBoxZones) {
    auto settings = std::make_shared<AudioModuleSettings>();
    // A plain TEST has no fixture of its own, so one is made here for the listener that the
    // calculation reads.
    Testing::AudioFixture fixture;
    SpatialAudio2D audio(fixture.listener, settings);
    SpatialSettings circle;
    circle.zoneRadius = 1;
    circle.cutoffDistance = 0;
    circle.cutoffVolume = 0;
    // Starts at 0.6 rather than 1, so the first two cases show that a zone without a band takes
    // the start of the curve at every distance, even 100 m away.
    circle.spatial = Kestrel::Engine::AnimationCurve::Linear(0, 0.6F, 1, 0);
    SpatialSettings box;
    box.isBox = true;
    // These are full sizes: the box reaches 2 m along x and 1 m along z, and the band of 1 m
    // extends x to 3.
    box.zoneBounds = {4, 1, 2};
    box.cutoffDistance = 1;
    box.cutoffVolume = 0;
    struct Case {
        const char* name;
        const SpatialSettings* zone;
        Kestrel::Engine::Vector3 listenerAt;
        bool audible;
        float engineVolume;
    };
    // For the box, the falloff uses squared distances: at 2.5 it is (6.25 - 4) / (9 - 4) = 0.45,
    // which leaves 0.55 x 0.5 = 0.275. At 3.1 the listener is past the band, and 1.9 with 0.9 is
    // still inside on both axes.
    const Case cases[] = {
        {"circle without a band, far", &circle, {100, 0, 0}, true, 0.6F * 0.5F},
        {"circle without a band, near", &circle, {0, 0, 0}, true, 0.6F * 0.5F},
        {"box inside", &box, {1.9F, 5, 0.9F}, true, 0.5F},
        {"box outside", &box, {3.1F, 0, 0}, false, 0},
        {"box band halfway in squared distance", &box, {2.5F, 0, 0}, true, 0.5F * (1 - (6.25F - 4) / (9 - 4))},
    };
    for (const auto& c : cases) {
        fixture.listener->SetPosition(c.listenerAt);
        // Starts at a value no case expects, so a call that left the volume unset would fail even
        // where 0 is the right answer.
        float volume = -1;
        EXPECT_EQ(audio.CalculateSpatialVolume({0, 0}, *c.zone, 1, volume), c.audible) << c.name;
        EXPECT_NEAR(volume, c.engineVolume, 1e-5) << c.name;
    }
    // A cutoff above the volume clamps to the cutoff (the low bound wins) and is never heard.
    SpatialSettings loud = circle;
    loud.cutoffVolume = 2;
    float volume = 0;
    EXPECT_FALSE(audio.CalculateSpatialVolume({0, 0}, loud, 1, volume));
    // The cutoff of 2 times the 0.5 baseline gives 1: the volume is written even though the result
    // says it is not heard.
    EXPECT_FLOAT_EQ(volume, 1.0F);
}

TEST(SfxCueTest, ReadsItsClipsAndRefusesAnInvertedPitchRange) {
    Kestrel::DataAssetRegistry registry;
    registry.Register<SfxCue>();
    auto asset = registry.Read(
        R"({"type": "SfxCue", "audioClips": [{"name": "Axe_1", "length": 0.4}], "isSpatial": true,
            "spatialSettings": {"zoneRadius": 2, "zoneBounds": [1, 2, 3], "cutoffDistance": 5},
            "playbackSettings": {"pitchOffsetMin": -0.1, "pitchOffsetMax": 0.1, "concurrencyLimit": 2}})",
        "Attack", "models/Audio/Attack.json");
    auto cue = std::dynamic_pointer_cast<SfxCue>(asset);
    ASSERT_TRUE(cue);
    ASSERT_EQ(cue->audioClips.size(), 1u);
    EXPECT_NEAR(cue->audioClips[0]->Length(), 0.4F, 1e-4);
    // The cutoff radius is the zone radius plus the cutoff distance, 2 + 5 = 7.
    EXPECT_FLOAT_EQ(cue->spatialSettings.CutOffRadius(), 7);
    EXPECT_FLOAT_EQ(cue->spatialSettings.zoneBounds.z, 3);
    EXPECT_EQ(cue->playbackSettings.concurrencyLimit, 2);
    try {
        registry.Read(R"({"type": "SfxCue", "playbackSettings": {"pitchOffsetMin": 0.2, "pitchOffsetMax": 0.1}})",
                      "Broken", "models/Audio/Broken.json");
        FAIL() << "an inverted pitch range loaded";
    } catch (const std::exception& error) {
        const std::string what = error.what();
        // The error has to name both the broken rule and the asset, so that the faulty file can be
        // found among many.
        EXPECT_NE(what.find("pitchOffsetMin > pitchOffsetMax"), std::string::npos) << what;
        EXPECT_NE(what.find("Broken"), std::string::npos) << what;
    }
}

}  // namespace
}  // namespace Cobbleton::Audio
