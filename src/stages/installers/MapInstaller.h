#pragma once

#include <memory>

#include "platform/engine/injection/InstallerBehaviour.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/scenes/Fields.h"

namespace Cobbleton::Stages {

class MapSettings;

// The main scene's map service and the map window's input adapter.
class MapInstaller final : public Kestrel::Engine::InstallerBehaviour {
public:
    static void DeclareFields(Kestrel::Engine::FieldList<MapInstaller>& fields);
    void InstallBindings(Kestrel::Di::Container& c) override;

    std::shared_ptr<MapSettings> mapSettings;
    // The player icon's template.
    Kestrel::Engine::Ref<Kestrel::Engine::GameObject> playerIcon;
};

}  // namespace Cobbleton::Stages
