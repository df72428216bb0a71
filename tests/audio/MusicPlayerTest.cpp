/*
 * Drives the music player over simulated frames with real pooled sources, checking what plays, how
 * loud it is and which transitions are reported. Themes form a stack: playing pushes one, popping
 * removes the top or a named one, and the top is what is heard. The setup makes the default change
 * and the unload half-second crossfades, so tests run 40 frames, about 0.67 s at 60 a second, to
 * let one settle. Stack counts change at the call, while sources and report lines follow as frames
 * run.
 */
#include "audio/AddressableMusicPlayer.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "AudioTestSupport.h"
#include "platform/engine/audio/AudioSource.h"

namespace Cobbleton::Audio {
namespace {

using Kestrel::Engine::AudioSource;

// Makes one clip per length and numbers it: Theme("Day", {2, 2}) holds Day_0 and Day_1, which lets
// a test tell the tracks apart.
std::shared_ptr<MusicCue> Theme(const std::string& name, std::vector<float> lengths) {
    auto cue = std::make_shared<MusicCue>();
    cue->SetName(name);
    for (std::size_t i = 0; i < lengths.size(); ++i) {
        cue->audioClips.push_back(Testing::Clip(name + "_" + std::to_string(i), lengths[i]));
    }
    return cue;
}

// The fixture is a base, so the engine and the container exist before the members below and
// outlive them.
struct MusicPlayerTest : Testing::AudioFixture, ::testing::Test {
    MusicPlayerTest() {
        auto fade = std::make_shared<CrossfadeTransition>();
        fade->duration = 0.5F;
        // One fade object serves both settings, so a change to its duration reaches both.
        settings->defaultTrackTransition = fade;
        settings->unloadTransition = fade;
        container->Bind<Kestrel::IAssetLoader>().FromInstance(loader).AsSingle();
        container->Bind<AddressableMusicPlayer>().AsSingle();
        player = container->Resolve<AddressableMusicPlayer>();
        pool = container->Resolve<MusicSourcePool>();
    }
    // The player is disposed before the base destructor tears the container down.
    ~MusicPlayerTest() override { player->Dispose(); }

    int Transitions() const {
        // Searching backwards from position 0 can match only at the start of a line, so a cue with
        // "music" inside its name is not counted.
        return static_cast<int>(std::count_if(report->lines.begin(), report->lines.end(),
                                              [](const std::string& l) { return l.rfind("music", 0) == 0; }));
    }
    std::string ClipOf(const std::shared_ptr<AudioSource>& source) const {
        return source && source->Clip() ? source->Clip()->Name() : "none";
    }

    std::shared_ptr<Testing::PendingAssetLoader> loader = std::make_shared<Testing::PendingAssetLoader>();
    std::shared_ptr<AddressableMusicPlayer> player;
    std::shared_ptr<MusicSourcePool> pool;
};

TEST_F(MusicPlayerTest, OfTwoPlaysInOneFrameOnlyTheSecondFadesIn) {
    player->Play(Theme("Meadow", {30}), nullptr);
    // No frame runs between the two calls, so Meadow is covered before a transition starts. It
    // stays in the stack and counts as a theme, yet is never reported.
    player->Play(Theme("Camp", {30}), nullptr);
    engine->RunFrames(40);
    EXPECT_EQ(report->lines, (std::vector<std::string>{"music  -> Camp"}));
    EXPECT_EQ(ClipOf(player->CurrentSource()), "Camp_0");
    EXPECT_EQ(player->ThemeCount(), 2);
    EXPECT_FLOAT_EQ(player->CurrentSource()->Volume(), 0.5F) << "faded in to the cue's volume";
}

TEST_F(MusicPlayerTest, PopOfABuriedThemeIsSilentAndPopOfTheLastFadesToSilence) {
    auto meadow = Theme("Meadow", {30});
    auto camp = Theme("Camp", {30});
    player->Play(meadow, nullptr);
    engine->RunFrames(40);
    player->Play(camp, nullptr);
    engine->RunFrames(40);
    ASSERT_EQ(ClipOf(player->CurrentSource()), "Camp_0");
    EXPECT_EQ(pool->NumActive(), 1) << "the faded-out source went back";

    player->Pop(meadow, nullptr, {});
    engine->RunFrames(5);
    EXPECT_EQ(player->ThemeCount(), 1);
    // The two are silence to Meadow and Meadow to Camp.
    EXPECT_EQ(Transitions(), 2) << "the top is unchanged";

    // A null cue pops whatever is on top, here the last theme.
    player->Pop(nullptr, nullptr, {});
    engine->RunFrames(40);
    EXPECT_EQ(player->ThemeCount(), 0);
    EXPECT_EQ(player->CurrentSource(), nullptr);
    EXPECT_EQ(pool->NumActive(), 0);
    EXPECT_EQ(report->lines.back(), "music Camp -> ");
}

TEST_F(MusicPlayerTest, AZoneEnteredTwicePopsOneCopyOnTopAndAllWhenCovered) {
    auto camp = Theme("Camp", {30});
    player->Play(camp, nullptr);
    player->Play(camp, nullptr);
    player->Pop(camp, nullptr, {});
    EXPECT_EQ(player->ThemeCount(), 1) << "one copy popped; it goes on playing";
    player->Play(camp, nullptr);
    player->Play(Theme("Comic", {30}), nullptr);
    // Two Camps now lie under Comic, three themes in all. Popping the covered cue removes both and
    // leaves 1, whereas the pop on top above took only one of two.
    player->Pop(camp, nullptr, {});
    EXPECT_EQ(player->ThemeCount(), 1) << "every covered copy removed";
}

TEST_F(MusicPlayerTest, ASingleClipRestartsAsItEndsWithoutAGap) {
    player->Play(Theme("Loop", {2}), nullptr);
    engine->RunFrames(40);
    auto first = player->CurrentSource();
    ASSERT_TRUE(first);
    bool gap = false;
    std::shared_ptr<AudioSource> second;
    // The loop spans 0.67 s to 3.67 s after the start, so it sees the 2 s clip end once and stops
    // before the second run ends at 4 s.
    for (int i = 0; i < 180; ++i) {
        engine->RunFrame();
        const auto& now = player->CurrentSource();
        gap = gap || !now || !now->IsPlaying();
        if (now != first && !second) {
            second = now;
            // Checked in the very frame the source changes, when a fade from silence would still
            // be quiet.
            EXPECT_FLOAT_EQ(second->Volume(), 0.5F) << "restarted at full volume, not cross-faded";
        }
    }
    EXPECT_FALSE(gap);
    ASSERT_TRUE(second);
    EXPECT_EQ(ClipOf(second), "Loop_0");
    // 40 + 180 frames are 3.67 s; less the first 2 s run, the second should stand near 1.67 s. The
    // tolerance is three frames.
    EXPECT_NEAR(player->CurrentSource()->Time(), 220.0F / 60 - 2, 0.05F) << "began again as the first ended";
}

TEST_F(MusicPlayerTest, TwoClipsCrossFadeTheDurationBeforeTheEnd) {
    // The random range picks the clip: 0 starts Day_0, and 1, set once that pick is made, chooses
    // Day_1 as the follower.
    random->rangeValue = 0;
    player->Play(Theme("Day", {2, 2}), nullptr);
    engine->RunFrames(2);
    random->rangeValue = 1;
    // With 2 s clips and a 0.5 s fade the crossfade is due at 1.5 s, between the 82nd frame and
    // the 97th.
    engine->RunFrames(80);  // 1.37 s: before the fade
    EXPECT_EQ(player->TransitionSource(), nullptr);
    engine->RunFrames(15);  // 1.6 s: inside it
    ASSERT_TRUE(player->TransitionSource());
    EXPECT_EQ(ClipOf(player->TransitionSource()), "Day_1");
    EXPECT_TRUE(player->CurrentSource()->IsPlaying());
    EXPECT_LT(player->CurrentSource()->Volume(), 0.5F);
    // Frame 137 is about 2.28 s, past the end of the fade: the incoming source has become the
    // current one and the old one is back in the pool.
    engine->RunFrames(40);
    EXPECT_EQ(ClipOf(player->CurrentSource()), "Day_1");
    EXPECT_EQ(player->TransitionSource(), nullptr);
    EXPECT_EQ(pool->NumActive(), 1);
}

TEST_F(MusicPlayerTest, ACoveredLoadPlaysOnceUncoveredAndUnloadOfNothingDoesNothing) {
    player->Unload();
    engine->RunFrames(3);
    EXPECT_TRUE(report->lines.empty());

    // The load takes its place in the stack at the call. Stage therefore stays under Comic
    // although it finishes loading after Comic was played.
    auto load = player->LoadAndPlay(Kestrel::Engine::AssetReference{"Stage"}, nullptr, {});
    auto comic = Theme("Comic", {30});
    player->Play(comic, nullptr);
    engine->RunFrames(2);
    loader->Finish("Stage", Theme("Stage", {30}));
    // Completed inside Finish, with no frame in between.
    ASSERT_TRUE(load.IsCompletedSuccessfully());
    engine->RunFrames(40);
    EXPECT_EQ(ClipOf(player->CurrentSource()), "Comic_0") << "covered, it waits in the stack";

    player->Pop(comic, nullptr, {});
    engine->RunFrames(40);
    EXPECT_EQ(ClipOf(player->CurrentSource()), "Stage_0");

    player->Unload();
    engine->RunFrames(40);
    EXPECT_EQ(player->CurrentSource(), nullptr);
    EXPECT_EQ(player->ThemeCount(), 0);
}

TEST_F(MusicPlayerTest, AFailedLoadLeavesNoThemeForAPopToWaitFor) {
    auto load = player->LoadAndPlay(Kestrel::Engine::AssetReference{"Missing"}, nullptr, {});
    loader->Pending("Missing").TrySetException(std::make_exception_ptr(std::runtime_error("no such asset")));
    // The failure reaches the caller without a frame, and the place held for the theme is gone by
    // then.
    EXPECT_EQ(load.Status(), Kestrel::TaskStatus::Faulted);
    EXPECT_EQ(player->ThemeCount(), 0);
    load.Exception();  // observed
}

TEST_F(MusicPlayerTest, AdjustVolumeSettlesAtItsTargetEitherWay) {
    for (const float target : {0.2F, 0.9F}) {
        auto source = pool->Spawn();
        // The source holds engine volume while the target is given in cue volume, so the start and
        // the final check both go through ToEngineVolume.
        source->SetVolume(settings->ToEngineVolume(0.6F));
        auto fade = std::make_shared<CrossfadeTransition>();
        fade->duration = 0.3F;
        Kestrel::CancellationTokenSource cts;
        auto adjust = player->AdjustVolume(source, target, fade, cts.Token());
        float previous = source->Volume();
        // 30 frames are 0.5 s, enough for the 0.3 s fade to finish. The small margin in the check
        // allows for float rounding.
        for (int i = 0; i < 30; ++i) {
            engine->RunFrame();
            // Monotonic towards the target: no jump past it and no fall to silence.
            EXPECT_TRUE(target < 0.6F ? source->Volume() <= previous + 1e-6F : source->Volume() >= previous - 1e-6F);
            previous = source->Volume();
        }
        ASSERT_TRUE(adjust.IsCompletedSuccessfully());
        EXPECT_TRUE(adjust.Result());
        EXPECT_FLOAT_EQ(source->Volume(), settings->ToEngineVolume(target));
        pool->Despawn(source);
    }
}

}  // namespace
}  // namespace Cobbleton::Audio
