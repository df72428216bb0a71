#pragma once

#include <memory>

#include "platform/engine/injection/InstallerBehaviour.h"
#include "platform/engine/scenes/Fields.h"

namespace Cobbleton::Quest {

struct HintSettings;

// The boot scene's one hint settings asset for the run (the router, the hints and the HUD read it).
// Without an asset a fresh one is bound.
class HintSettingsInstaller final : public Kestrel::Engine::InstallerBehaviour {
public:
    static void DeclareFields(Kestrel::Engine::FieldList<HintSettingsInstaller>& fields);
    void InstallBindings(Kestrel::Di::Container& c) override;

    std::shared_ptr<HintSettings> settings;
};

}  // namespace Cobbleton::Quest
