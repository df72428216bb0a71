/*
 * Maps the chunk and its two records to JSON, each record nested under its own key and each field
 * stored by name. A type's writer and reader use the same key strings, so a key must be changed on
 * both sides together, and data already saved still carries the former one.
 */
#include "stages/game/GameStateChunk.h"

#include "platform/json/Reader.h"
#include "platform/json/Writer.h"

namespace Cobbleton::Stages {

void PrivacyPolicyState::WriteJson(Kestrel::Json::Writer& writer) const {
    writer("isEulaAccepted", isEulaAccepted);
}

void PrivacyPolicyState::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("isEulaAccepted", isEulaAccepted);
}

void SettingsState::WriteJson(Kestrel::Json::Writer& writer) const {
    writer("isSoundActive", isSoundActive);
    writer("isMusicActive", isMusicActive);
    writer("isVibrationActive", isVibrationActive);
    writer("shouldShowExchangeConfirmation", shouldShowExchangeConfirmation);
    writer("isBeenInitialized", isBeenInitialized);
}

void SettingsState::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("isSoundActive", isSoundActive);
    reader("isMusicActive", isMusicActive);
    reader("isVibrationActive", isVibrationActive);
    reader("shouldShowExchangeConfirmation", shouldShowExchangeConfirmation);
    reader("isBeenInitialized", isBeenInitialized);
}

// Both pointers are null until this or a read fills them. The records start from their member
// initialisers, for instance sound on and agreement not accepted.
void GameStateChunk::InitializeDefaults() {
    privacyPolicyState = std::make_shared<PrivacyPolicyState>();
    settingsState = std::make_shared<SettingsState>();
}

void GameStateChunk::WriteJson(Kestrel::Json::Writer& writer) const {
    writer("privacyPolicy", privacyPolicyState);
    writer("settings", settingsState);
}

void GameStateChunk::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("privacyPolicy", privacyPolicyState);
    reader("settings", settingsState);
}

}  // namespace Cobbleton::Stages
