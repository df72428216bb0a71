/*
 * Checks how stored settings reach the audio and graphics fakes and which changes cause a save. A
 * test usually puts a chunk into in-memory storage, builds the service over it, initializes it
 * within one frame and reads the counters of the fakes. The service works on the very chunk the
 * test holds, so edits made before initialization take effect and results can be read back through
 * the same pointer. Initialization itself saves and toggles, so tests that measure later changes
 * reset those records first.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/startup/settings/SettingsService.h"
#include "app/startup/StartupDoubles.h"
#include "audio/IAudioSettings.h"
#include "camera/IGraphicsFidelity.h"
#include "platform/async/OperationCanceledException.h"
#include "stages/game/GameStateChunk.h"
#include "support/FrameHarness.h"
#include "support/LogCapture.h"

namespace Cobbleton::App {
namespace {

using Audio::IAudioSettings;
using Track = IAudioSettings::Track;

struct FakeAudio final : IAudioSettings {
    Kestrel::Task<> Initialize(Kestrel::CancellationToken) override {
        // Counted before the failure check, so a failing start counts as an attempt too.
        ++initializations;
        if (fail) {
            throw std::runtime_error("no mixer");
        }
        co_return;
    }
    void Toggle(Track track, bool isActive) override { toggles.emplace_back(track, isActive); }
    std::vector<std::pair<Track, bool>> toggles;
    int initializations = 0;
    bool fail = false;
};

struct FakeFidelity final : Kestrel::IGraphicsFidelity {
    Kestrel::Event<bool>& OnFidelityChanged() override { return changed; }
    bool IsLowFidelityMode() const override { return low; }
    void SetIsLowFidelityMode(bool value) override {
        low = value;
        // Counts calls even when the value stays the same, which tells "set to false" apart from
        // "left alone".
        ++sets;
    }
    void SetTargetFramerate(std::int32_t) override {}
    Kestrel::Event<bool> changed;
    bool low = false;
    int sets = 0;
};

class SettingsServiceTest : public ::testing::Test {
protected:
    SettingsService Make(std::string gpu = "Adreno (TM) 640") {
        // The name is captured by value because the callback outlives the parameter. The service
        // receives the fixture's current fakes, so a test that replaces one has to do so before
        // calling Make.
        return SettingsService(storage, audio, fidelity, [gpu] { return gpu; });
    }
    // A save of an earlier start.
    std::shared_ptr<Stages::GameStateChunk> Stored(bool initialized) {
        auto chunk = std::make_shared<Stages::GameStateChunk>();
        // Must run first: the next line dereferences settingsState.
        chunk->InitializeDefaults();
        chunk->settingsState->isBeenInitialized = initialized;
        storage->cached[Stages::GameStateChunk::Key] = chunk;
        return chunk;
    }
    void Initialize(SettingsService& service) {
        auto task = service.Initialize({});
        harness.RunFrame();
        // A failed ASSERT leaves this helper but not the calling test, which carries on with its
        // own checks.
        ASSERT_TRUE(task.IsCompletedSuccessfully());
    }

    Kestrel::Testing::FrameHarness harness;
    std::shared_ptr<Testing::MemoryStorage> storage = std::make_shared<Testing::MemoryStorage>();
    std::shared_ptr<FakeAudio> audio = std::make_shared<FakeAudio>();
    std::shared_ptr<FakeFidelity> fidelity = std::make_shared<FakeFidelity>();
};

TEST_F(SettingsServiceTest, InitializeAppliesTheStoredSwitchesWithForceAfterTheAudioModule) {
    auto chunk = Stored(true);
    chunk->settingsState->isMusicActive = false;
    auto service = Make();

    Initialize(service);

    EXPECT_EQ(audio->initializations, 1);
    EXPECT_EQ(storage->saves, 3);
    // Sound and interface tracks are toggled although their stored value is already on: at start
    // the switches are sent out unconditionally, and the three saves happen even though nothing
    // was changed.
    EXPECT_THAT(audio->toggles, ::testing::ElementsAre(std::pair{Track::SFX, true}, std::pair{Track::UI, true},
                                                       std::pair{Track::Music, false}));
    EXPECT_FALSE(service.IsMusicActive());
    EXPECT_TRUE(service.IsSoundActive());
}

TEST_F(SettingsServiceTest, FirstStartPicksFidelityByTheGraphicsDeviceLaterStartsLeaveIt) {
    struct Case {
        std::string gpu;
        bool initialized;
        bool low;
        bool logged;
    };
    // Both spellings of PowerVR give low fidelity, so case does not matter. Mali-G52 still gets
    // one explicit set, to high. The last device matches by name, but its chunk is already
    // initialized, so nothing is set or logged and the fake keeps its default.
    for (const auto& c : {Case{"PowerVR Rogue GE8320", false, true, true}, Case{"POWERVR", false, true, true},
                          Case{"Mali-G52", false, false, true}, Case{"PowerVR Rogue", true, false, false}}) {
        SCOPED_TRACE(c.gpu);
        // Replaced for each row so that the set count and the cached chunk start fresh.
        storage = std::make_shared<Testing::MemoryStorage>();
        fidelity = std::make_shared<FakeFidelity>();
        auto chunk = Stored(c.initialized);
        Kestrel::Testing::LogCapture log;
        auto service = Make(c.gpu);

        Initialize(service);

        EXPECT_EQ(fidelity->low, c.low);
        EXPECT_EQ(fidelity->sets, c.initialized ? 0 : 1);
        EXPECT_EQ(log.Contains(Kestrel::Engine::LogType::Log, "Автонастройка графики. GPU: " + c.gpu), c.logged);
        // Kept in the cached chunk; the file gets it with the next save.
        EXPECT_TRUE(chunk->settingsState->isBeenInitialized);
    }
}

TEST_F(SettingsServiceTest, TheBudgetLineNamesTheDeviceAndTheVerdict) {
    Stored(false);
    Kestrel::Testing::LogCapture log;
    auto service = Make("PowerVR B");
    Initialize(service);
    // The match includes the capitalised True, so a message that prints true or 1 fails.
    EXPECT_TRUE(log.Contains(Kestrel::Engine::LogType::Log, "Автонастройка графики. GPU: PowerVR B, бюджетный: True"));
}

TEST_F(SettingsServiceTest, AnUnchangedValueDoesNothingAChangedOneSavesOnceAndSwitches) {
    Stored(true);
    auto service = Make();
    Initialize(service);
    storage->saves = 0;
    audio->toggles.clear();

    // Music goes from on to off: one save, one toggle. The repeat changes nothing, and sound is
    // already on. Vibration goes off: a second save, but no audio track to switch. Total: two
    // saves, one toggle.
    service.SetIsMusicActive(false);
    service.SetIsMusicActive(false);
    service.SetIsSoundActive(true);
    service.SetIsVibrationActive(false);

    EXPECT_EQ(storage->saves, 2);
    EXPECT_THAT(audio->toggles, ::testing::ElementsAre(std::pair{Track::Music, false}));
    EXPECT_FALSE(service.IsVibrationActive());
}

TEST_F(SettingsServiceTest, DontShowExchangeConfirmationSavesEvenWhenAlreadyOff) {
    Stored(true);
    auto service = Make();
    Initialize(service);
    storage->saves = 0;

    // Unlike the switches, this has no check for an unchanged value, so two calls give two saves.
    service.DontShowExchangeConfirmation();
    service.DontShowExchangeConfirmation();

    EXPECT_FALSE(service.ShouldShowExchangeConfirmation());
    EXPECT_EQ(storage->saves, 2);
}

TEST_F(SettingsServiceTest, AGameStateWithoutSettingsRecordStartsFromTheDefaults) {
    auto chunk = std::make_shared<Stages::GameStateChunk>();
    // The chunk exists and holds another record, but no settings; the service has to add them to
    // this same chunk rather than replace it.
    chunk->privacyPolicyState = std::make_shared<Stages::PrivacyPolicyState>();
    storage->cached[Stages::GameStateChunk::Key] = chunk;
    auto service = Make();

    Initialize(service);

    ASSERT_NE(chunk->settingsState, nullptr);
    EXPECT_TRUE(service.IsSoundActive());
    EXPECT_TRUE(service.ShouldShowExchangeConfirmation());
}

TEST_F(SettingsServiceTest, AFailingAudioModuleFailsInitializeAndFidelityWorksWithoutAChunk) {
    audio->fail = true;
    auto service = Make();
    // No chunk is stored and Initialize has not run. Fidelity still works because it is read from
    // and written to the fidelity module, as the inverse of its low flag, while the sound switch
    // needs a loaded state and throws.
    fidelity->low = true;
    EXPECT_FALSE(service.IsHighGraphicsFidelity());
    service.SetIsHighGraphicsFidelity(true);
    EXPECT_FALSE(fidelity->low);
    EXPECT_THROW((void)service.IsSoundActive(), Kestrel::InvalidOperationException);

    auto task = service.Initialize({});
    harness.RunFrame();
    EXPECT_TRUE(task.IsFaulted());
    // The audio module comes up before the switches are applied, so its failure leaves no toggles
    // behind.
    EXPECT_TRUE(audio->toggles.empty());
}

}  // namespace
}  // namespace Cobbleton::App
