/*
 * Checks how the game state service keeps the accepted licence and the settings from one session
 * to the next. A second service on a newly opened storage of the same folder plays the part of the
 * next launch. Initialize has to come before use, and an acceptance reaches the next launch once
 * Save has run.
 */
#include "stages/game/GameStateService.h"

#include <gtest/gtest.h>

#include "platform/json/Json.h"
#include "stages/StageTestSupport.h"
#include "stages/game/GameStateChunk.h"

namespace Cobbleton::Stages {
namespace {

TEST(GameStateServiceTest, FirstStartHasDefaultsAndAcceptanceLastsOnlyOnceSaved) {
    Testing::SaveFolder save;
    auto storage = save.OpenStorage();
    GameStateService first(storage);
    first.Initialize();
    EXPECT_FALSE(first.IsEulaAccepted());
    auto chunk = storage->LoadChunk<GameStateChunk>("game-state");
    ASSERT_NE(chunk->settingsState, nullptr);
    EXPECT_TRUE(chunk->settingsState->isSoundActive);
    EXPECT_TRUE(chunk->settingsState->isMusicActive);
    EXPECT_TRUE(chunk->settingsState->isVibrationActive);
    EXPECT_TRUE(chunk->settingsState->shouldShowExchangeConfirmation);
    EXPECT_FALSE(chunk->settingsState->isBeenInitialized);

    first.AcceptEula();
    EXPECT_TRUE(first.IsEulaAccepted());
    // OpenStorage is called again so that this service reads the folder and cannot see the change
    // the first service still holds in memory.
    GameStateService unsaved(save.OpenStorage());
    unsaved.Initialize();
    EXPECT_FALSE(unsaved.IsEulaAccepted());

    first.Save();
    GameStateService saved(save.OpenStorage());
    saved.Initialize();
    EXPECT_TRUE(saved.IsEulaAccepted());
}

TEST(GameStateServiceTest, AMissingPrivacyRecordIsRepairedAndMissingSettingsAreLeft) {
    Testing::SaveFolder save;
    // The file exists and parses but holds neither record, so the chunk comes from stored data and
    // its missing settings are not filled with defaults.
    Kestrel::Testing::WriteFile(save.Folder() / "game-state.json", R"({"other":1})");
    auto storage = save.OpenStorage();
    GameStateService service(storage);
    service.Initialize();
    EXPECT_FALSE(service.IsEulaAccepted());
    ASSERT_NE(service.PrivacyPolicyState(), nullptr);
    EXPECT_EQ(storage->LoadChunk<GameStateChunk>("game-state")->settingsState, nullptr);
}

TEST(GameStateServiceTest, UseBeforeInitializeFails) {
    Testing::SaveFolder save;
    GameStateService service(save.OpenStorage());
    EXPECT_THROW(service.AcceptEula(), Kestrel::InvalidOperationException);
}

}  // namespace
}  // namespace Cobbleton::Stages
