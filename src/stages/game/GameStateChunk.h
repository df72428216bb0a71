#pragma once

#include <memory>
#include <string>

#include "core/storage/DataChunk.h"

namespace Cobbleton::Stages {

struct PrivacyPolicyState {
    void WriteJson(Kestrel::Json::Writer& writer) const;
    void ReadJson(const Kestrel::Json::Reader& reader);

    bool isEulaAccepted = false;
};

// The player's settings; the settings service reads and writes it in the same cached chunk.
struct SettingsState {
    void WriteJson(Kestrel::Json::Writer& writer) const;
    void ReadJson(const Kestrel::Json::Reader& reader);

    bool isSoundActive = true;
    bool isMusicActive = true;
    bool isVibrationActive = true;
    bool shouldShowExchangeConfirmation = true;
    bool isBeenInitialized = false;
};

// The chunk "game-state": what belongs to the installation rather than to a stage or the progress.
class GameStateChunk final : public Kestrel::DataChunk {
public:
    static constexpr const char* Key = "game-state";

    std::string ContractKey() const override { return Key; }
    void InitializeDefaults() override;
    void WriteJson(Kestrel::Json::Writer& writer) const override;
    void ReadJson(const Kestrel::Json::Reader& reader) override;

    std::shared_ptr<PrivacyPolicyState> privacyPolicyState;
    std::shared_ptr<SettingsState> settingsState;
};

}  // namespace Cobbleton::Stages
