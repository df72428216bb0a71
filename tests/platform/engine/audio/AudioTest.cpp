/*
 * Plays clips on a real engine stepped in frames of 0.1 s and reads back the playing state and
 * position, so the sums of frame times decide when a sound ends, wraps or holds. The mixer tests
 * follow a decibel value from a JSON file, through the group tree and its exposed parameters, to
 * the volume of a source routed into a child group. The last test feeds malformed mixer files to
 * the parser and checks that the message names both the file and the fault.
 */
#include <cmath>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/base/Exceptions.h"
#include "platform/engine/ContentPack.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/AudioMixer.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/scenes/AssetLibrary.h"
#include "platform/engine/scenes/SceneManager.h"
#include "support/EngineHarness.h"
#include "support/LogCapture.h"

namespace Kestrel::Engine {
namespace {

constexpr float Frame = 0.1f;

struct AudioSourceTest : ::testing::Test {
    // Members are built in the order they are declared, so the engine already exists when the next
    // line creates an object in it.
    Kestrel::Testing::EngineHarness engine{{}, Frame};
    AudioSource& source = GameObject::Create("Speaker").AddComponent<AudioSource>();
    // The length is samples over rate: 22050 / 44100 = 0.5 s, or five frames.
    std::shared_ptr<AudioClip> shot = AudioClip::Create("Shot", 22050, 1, 44100);  // 0.5 s
};

TEST_F(AudioSourceTest, AClipThatDoesNotLoopStopsAfterItsLengthAtItsPitch) {
    source.SetClip(shot);
    source.Play();
    // Four frames reach 0.4 s of the 0.5 s clip; the fifth reaches its end, which stops the source
    // and rewinds its time to zero.
    engine.RunFrames(4);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_NEAR(source.Time(), 0.4f, 1e-5f);
    engine.RunFrame();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(source.Time(), 0);

    // At pitch 2 a frame uses up 0.2 s of the clip: two frames reach 0.4 s, and the third passes
    // 0.5 s.
    source.SetPitch(2);
    source.Play();
    engine.RunFrames(2);
    EXPECT_TRUE(source.IsPlaying());
    engine.RunFrames(1);
    EXPECT_FALSE(source.IsPlaying()) << "twice as fast";
}

TEST_F(AudioSourceTest, ALoopingClipWrapsAndTheTimeScaleDoesNotSlowIt) {
    source.SetClip(shot);
    source.SetLoop(true);
    source.Play();
    engine.frames.Time().SetTimeScale(0);
    // Seven frames make 0.7 s, which wraps once to 0.2 s. With a time scale of zero, this holds
    // only if audio runs on unscaled time.
    engine.RunFrames(7);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_NEAR(source.Time(), 0.2f, 1e-5f);
    AudioListener::SetPause(true);
    engine.RunFrames(3);
    EXPECT_NEAR(source.Time(), 0.2f, 1e-5f) << "the listener's pause holds it";
    AudioListener::SetPause(false);
    // The listener's pause is lifted first, so the checks from here on see the source's own pause
    // alone.
    source.Pause();
    EXPECT_FALSE(source.IsPlaying());
    source.UnPause();
    EXPECT_TRUE(source.IsPlaying());
}

TEST_F(AudioSourceTest, OneShotsPlayBesideTheClipAndStopWithIt) {
    source.PlayOneShot(shot);
    source.PlayOneShot(AudioClip::Create("Long", 44100, 1, 44100));
    EXPECT_TRUE(source.IsPlaying());
    // After 0.6 s the 0.5 s shot has ended and the 1 s clip has not, so the source counts as
    // playing while one of its one-shots still sounds.
    engine.RunFrames(6);
    EXPECT_TRUE(source.IsPlaying()) << "the long one still plays";
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());

    Kestrel::Testing::LogCapture log;
    source.PlayOneShot(nullptr);
    EXPECT_TRUE(log.Contains(LogType::Error, "PlayOneShot was called with a null AudioClip"));
}

TEST_F(AudioSourceTest, ASourceThatIsNotActivePlaysNothingAndStopsWhenDisabled) {
    source.SetClip(shot);
    source.SetLoop(true);
    source.Play();
    source.GetGameObject().SetActive(false);
    EXPECT_FALSE(source.IsPlaying());
    Kestrel::Testing::LogCapture log;
    // Play on an inactive object only logs a warning. The sound heard after reactivation comes
    // from the activation itself, not from a remembered call.
    source.Play();
    EXPECT_TRUE(log.Contains(LogType::Warning, "Can not play a disabled audio source"));
    source.GetGameObject().SetActive(true);
    EXPECT_TRUE(source.IsPlaying()) << "plays on awake with a clip";
}

TEST(AudioMixerTest, ExposedParametersDriveGroupVolumesUntilCleared) {
    Testing::ContentPack pack;
    // Stingers gives no volume of its own, and Ui is a group without an exposed parameter; the
    // checks below rely on both.
    pack.Write("mixers/Main.json", R"({"groups": {"name": "Master", "children": [
        {"name": "Music", "volume": -3, "children": [{"name": "Stingers"}]}, {"name": "Sfx"}, {"name": "Ui"}]},
        "exposed": [{"name": "MusicVolume", "group": "Master/Music"}, {"name": "SfxVolume", "group": "Master/Sfx"}]})");
    pack.Write("audio/Theme.json", R"({"length": 30, "channels": 2})");
    pack.Write("scenes/Boot.json", R"({"objects": [{"name": "Music", "components": [{"type": "AudioSource",
        "fields": {"clip": "Theme", "loop": true, "volume": 0.5}}]}]})");
    Kestrel::Testing::EngineHarness engine({pack.Path()}, Frame);
    auto mixer = engine.runtime.GetAssets().Load<AudioMixer>("Main");

    // A match brings the group itself first and then the groups below it. Names must match whole,
    // so "Mas" finds nothing.
    const auto music = mixer->FindMatchingGroups("Master/Music");
    ASSERT_EQ(music.size(), 2u);
    EXPECT_EQ(music[0]->Path(), "Master/Music");
    EXPECT_EQ(music[1]->Path(), "Master/Music/Stingers");
    EXPECT_EQ(mixer->FindMatchingGroups("Master").front()->Name(), "Master");
    EXPECT_TRUE(mixer->FindMatchingGroups("Mas").empty());

    engine.runtime.GetSceneManager().LoadScene("Boot");
    engine.RunFrame();
    auto* source = GameObject::Find("Music")->GetComponent<AudioSource>();
    ASSERT_TRUE(source->IsPlaying());
    EXPECT_FLOAT_EQ(source->Clip()->Length(), 30);
    source->SetOutputAudioMixerGroup(music[1]);
    // The source goes through Stingers but still gets the -3 dB of its parent: 10^(-3/20) is about
    // 0.708, times the source's own 0.5 gives about 0.354.
    EXPECT_NEAR(source->EffectiveVolume(), 0.5f * std::pow(10.0f, -3 / 20.0f), 1e-6f);

    float value = 1;
    ASSERT_TRUE(mixer->GetFloat("MusicVolume", value));
    EXPECT_EQ(value, -3) << "the mixer's own value";
    EXPECT_TRUE(mixer->SetFloat("MusicVolume", -80));
    // The set value replaces the file's -3 and is not added to it: -80 dB is a factor of 10^-4,
    // times 0.5 gives 0.5e-4.
    EXPECT_NEAR(source->EffectiveVolume(), 0.5e-4f, 1e-7f);
    EXPECT_TRUE(mixer->ClearFloat("MusicVolume"));
    mixer->GetFloat("MusicVolume", value);
    EXPECT_EQ(value, -3);
    EXPECT_FALSE(mixer->SetFloat("UiVolume", 0)) << "not exposed";
}

TEST(AudioMixerTest, ABadMixerFileIsRefusedNamingTheField) {
    Kestrel::Testing::EngineHarness engine;
    // Each case pairs a file with a part of its expected message. The rules: an exposed parameter
    // names an existing group, sibling groups have different names, parameter names are unique,
    // and a group has at most one parameter.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"groups": {"name": "Master"}, "exposed": [{"name": "X", "group": "Master/Nope"}]})",
         "no group \"Master/Nope\""},
        {R"({"groups": {"name": "Master", "children": [{"name": "Sfx"}, {"name": "Sfx"}]}})",
         "a second group \"Master/Sfx\""},
        {R"({"groups": {"name": "Master", "children": [{"name": "Sfx"}, {"name": "Ui"}]},
             "exposed": [{"name": "X", "group": "Master/Sfx"}, {"name": "X", "group": "Master/Ui"}]})",
         "a second parameter \"X\""},
        {R"({"groups": {"name": "Master", "children": [{"name": "Sfx"}]},
             "exposed": [{"name": "X", "group": "Master/Sfx"}, {"name": "Y", "group": "Master/Sfx"}]})",
         "the group \"Master/Sfx\" already has a parameter"},
    };
    for (const auto& [text, expected] : cases) {
        try {
            AudioMixer::FromJson(text, "mixers/Main.json", "Main");
            // Reached only when the parser accepts the file; without it such a case would pass
            // unnoticed.
            ADD_FAILURE() << text;
        } catch (const FormatException& error) {
            EXPECT_THAT(error.what(), ::testing::HasSubstr("mixers/Main.json"));
            EXPECT_THAT(error.what(), ::testing::HasSubstr(expected)) << text;
        }
    }
}

}  // namespace
}  // namespace Kestrel::Engine
