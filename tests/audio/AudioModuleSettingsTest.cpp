/*
 * Covers the settings asset that loads the audio mixer, hands out its groups, switches tracks on
 * and off and converts volumes. A fake content system serves a mixer built from JSON, and the load
 * moves on only as the harness runs frames, which lets tests cancel or fail it midway. The fake's
 * call and live operation counts show whether loads are repeated and handles given back. The last
 * test reads the asset from JSON through the registry, without the fixture.
 */
#include "audio/AudioModuleSettings.h"

#include <gtest/gtest.h>

#include "audio/AudioModuleInstaller.h"
#include "core/assets/DataAssetRegistry.h"
#include "platform/addressables/FakeContentSystem.h"
#include "platform/async/CancellationToken.h"
#include "platform/engine/audio/AudioMixer.h"
#include "support/FrameHarness.h"
#include "support/LogCapture.h"

namespace Cobbleton::Audio {
namespace {

using Kestrel::Content::ContentOperationKind;
using Kestrel::Content::FakeBehaviour;
using Kestrel::Engine::AudioMixer;
using Kestrel::Engine::LogType;
using Track = IAudioSettings::Track;

// Says that the settings are not initialized. The test looks for this text in the logged errors,
// so it has to change together with the message.
constexpr const char* NotInitialized = "Настройки не проинициализированы";

struct AudioModuleSettingsTest : ::testing::Test {
    AudioModuleSettingsTest() {
        fake.AddAsset("Main", mixer);
        fake.SetFailedOperationHandler(nullptr);
        settings->audioMixerRef.key = "Main";
        // The fake is a member of the fixture, so the shared_ptr must not delete it.
        settings->SetContentSystem(std::shared_ptr<Kestrel::Content::IContentSystem>(&fake, [](auto*) {}));
    }
    void Initialize() {
        auto task = settings->Initialize({});
        // Two frames are enough for a load without a set delay. A failed ASSERT in this helper
        // ends the helper alone, and the calling test goes on.
        harness.RunFrames(2);
        ASSERT_TRUE(task.IsCompletedSuccessfully());
        ASSERT_TRUE(settings->IsInitialized());
    }
    // The parameter's value (1 when it is not exposed).
    float Value(std::string_view param) const {
        float value = 1;
        mixer->GetFloat(param, value);
        return value;
    }

    Kestrel::Testing::FrameHarness harness;
    // Takes the loop of harness, which therefore has to be declared first.
    Kestrel::Content::FakeContentSystem fake{harness.loop};
    // The groups have different volumes, so a parameter wired to the wrong group gives a wrong
    // number instead of passing by chance.
    std::shared_ptr<AudioMixer> mixer = AudioMixer::FromJson(
        R"({"groups": {"name": "Master", "volume": -2, "children": [{"name": "Music", "volume": -3},
            {"name": "Sfx", "volume": -4}, {"name": "Ui", "volume": -5}]},
           "exposed": [{"name": "MusicVolume", "group": "Master/Music"}, {"name": "SfxVolume", "group": "Master/Sfx"},
                       {"name": "UiVolume", "group": "Master/Ui"}]})",
        "mixers/Main.json", "Main");
    // Declared after fake and so destroyed before it: letting go of the settings releases the
    // mixer's handle, which needs the fake alive.
    std::shared_ptr<AudioModuleSettings> settings = std::make_shared<AudioModuleSettings>();
    Kestrel::Testing::LogCapture log;
};

TEST_F(AudioModuleSettingsTest, BeforeInitialisationEveryUseLogsAndChangesNothing) {
    settings->Toggle(Track::SFX, false);
    EXPECT_EQ(settings->MasterMixerGroup(), nullptr);
    EXPECT_EQ(settings->MusicMixerGroup(), nullptr);
    // One entry for each of the three uses above: the toggle and the two group lookups.
    EXPECT_EQ(log.Entries().size(), 3u);
    EXPECT_TRUE(log.Contains(LogType::Error, NotInitialized));
    EXPECT_EQ(Value("SfxVolume"), -4);
}

TEST_F(AudioModuleSettingsTest, InitialisationLoadsOnceAndFindsTheGroups) {
    Initialize();
    EXPECT_EQ(settings->MasterMixerGroup()->Path(), "Master");
    EXPECT_EQ(settings->MusicMixerGroup()->Path(), "Master/Music");
    auto again = settings->Initialize({});
    // No frame has run since the call, so the second initialization completes on the spot, without
    // another load.
    EXPECT_TRUE(again.IsCompletedSuccessfully()) << "ends at once";
    EXPECT_EQ(fake.CallCount(ContentOperationKind::LoadAsset), 1u);
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(AudioModuleSettingsTest, TracksSwitchTheirParametersOffAndBackToTheMixersOwnValue) {
    Initialize();
    struct Case {
        Track track;
        const char* param;
        float own;
    };
    for (const Case& c : {Case{Track::Music, "MusicVolume", -3}, Case{Track::SFX, "SfxVolume", -4},
                          Case{Track::UI, "UiVolume", -5}}) {
        SCOPED_TRACE(c.param);
        settings->Toggle(c.track, false);
        // Off is -80 dB. Switching on clears the override, so Music returns to the mixer's -3;
        // writing 0 would make it 3 dB louder than it was mixed.
        EXPECT_EQ(Value(c.param), -80);
        settings->Toggle(c.track, true);
        EXPECT_EQ(Value(c.param), c.own) << "cleared, not set to 0 dB";
    }
    // Numbers outside the tracks tested above are ignored without a log entry, and the three
    // parameters keep their own values.
    settings->Toggle(static_cast<Track>(3), false);
    settings->Toggle(static_cast<Track>(-1), false);
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_EQ(Value("MusicVolume"), -3);
    EXPECT_EQ(Value("SfxVolume"), -4);
    EXPECT_EQ(Value("UiVolume"), -5);
}

TEST_F(AudioModuleSettingsTest, ACancelledLoadEndsQuietlyAndALaterCallFinishesIt) {
    // A delay of three frames leaves the load unfinished when the token is cancelled after the
    // first.
    fake.SetBehaviour(ContentOperationKind::LoadAsset, FakeBehaviour{.delayFrames = 3});
    Kestrel::CancellationTokenSource cancel;
    auto task = settings->Initialize(cancel.Token());
    harness.RunFrame();
    cancel.Cancel();
    harness.RunFrame();
    ASSERT_TRUE(task.IsCompleted());
    // Cancelling is not an error for the caller: the task completes without a fault, and the
    // settings merely stay uninitialized.
    EXPECT_FALSE(task.IsFaulted());
    EXPECT_FALSE(settings->IsInitialized());

    // The cancel ended the waiting, not the load. The second call waits for the operation already
    // under way, hence one LoadAsset call in total.
    auto retry = settings->Initialize({});
    harness.RunFrames(4);
    ASSERT_TRUE(retry.IsCompletedSuccessfully());
    EXPECT_TRUE(settings->IsInitialized());
    EXPECT_EQ(fake.CallCount(ContentOperationKind::LoadAsset), 1u) << "the load was picked up again";
}

TEST_F(AudioModuleSettingsTest, AFailedLoadReachesTheCallerAndReleasesItsHandle) {
    fake.SetBehaviour(ContentOperationKind::LoadAsset,
                      FakeBehaviour{.failure = Kestrel::Content::ContentFailure::RemoteProvider});
    auto task = settings->Initialize({});
    harness.RunFrames(2);
    ASSERT_TRUE(task.IsFaulted());
    EXPECT_FALSE(settings->IsInitialized());
    // A failed operation also holds a handle, which would stay counted here if the error path did
    // not release it.
    EXPECT_EQ(fake.LiveOperationCount(), 0u);
}

TEST_F(AudioModuleSettingsTest, VolumesScaleByTheBaseline) {
    // The baseline is 0.5 unless the asset sets another: to engine volume multiplies, 1 x 0.5 =
    // 0.5, and the other way divides, 0.25 / 0.5 = 0.5. Neither needs the mixer to be loaded.
    EXPECT_FLOAT_EQ(settings->ToEngineVolume(1), 0.5F);
    EXPECT_FLOAT_EQ(settings->ToOboeVolume(0.25F), 0.5F);
}

TEST_F(AudioModuleSettingsTest, ReleasesTheLoadedMixerWhenUnloaded) {
    Initialize();
    EXPECT_EQ(fake.LiveOperationCount(), 1u);
    // The fixture holds the last reference, so the reset destroys the settings, and the one live
    // operation goes with them.
    settings.reset();
    EXPECT_EQ(fake.LiveOperationCount(), 0u);
}

TEST(AudioModuleSettingsFileTest, ReadsTheMixerKeyTheBaselineAndBothTransitions) {
    Kestrel::DataAssetRegistry registry;
    RegisterAudioDataAssets(registry);
    const auto asset = registry.Read(R"({"type": "AudioModuleSettings", "audioMixerRef": "Main",
        "baselineAudioSourceVolume": 0.8,
        "defaultTrackTransition": {"duration": 2, "shape": [{"time": 0, "value": 1}, {"time": 1, "value": 0}]},
        "unloadTransition": {"duration": 0.5}})",
                                     "AudioModuleSettings", "models/AudioModuleSettings.json");
    const auto settings = std::dynamic_pointer_cast<AudioModuleSettings>(asset);
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->audioMixerRef.key, "Main");
    EXPECT_FLOAT_EQ(settings->ToEngineVolume(1), 0.8F);
    EXPECT_FLOAT_EQ(settings->DefaultTrackTransition()->duration, 2);
    // The shape given in the file falls from 1 to 0, so its end value of 0 proves that it was read
    // and not replaced by the rising default.
    EXPECT_FLOAT_EQ(settings->DefaultTrackTransition()->shape.Evaluate(1), 0);
    EXPECT_FLOAT_EQ(settings->UnloadTransition()->duration, 0.5F);
    // This transition gives a duration but no shape, so a quarter of the way evaluates to 0.25.
    EXPECT_FLOAT_EQ(settings->UnloadTransition()->shape.Evaluate(0.25F), 0.25F) << "linear unless shaped";
}

}  // namespace
}  // namespace Cobbleton::Audio
