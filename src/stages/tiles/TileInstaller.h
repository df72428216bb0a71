#pragma once

#include <string>

#include "platform/engine/injection/InstallerBehaviour.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/scenes/Fields.h"
#include "stages/tiles/TileSettings.h"

namespace Cobbleton::Stages {

// The installer of a tile's own container (on the tile object, with its ObjectContext): the view,
// the settings, the model under the tile id (the object's name) and the tile's construction.
class TileInstaller final : public Kestrel::Engine::InstallerBehaviour {
public:
    static void DeclareFields(Kestrel::Engine::FieldList<TileInstaller>& fields);

    void InstallBindings(Kestrel::Di::Container& c) override;
    const std::string& Id() const { return GetGameObject().Name(); }

    TileSettings tileSettings;
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> priceParent;
    TileAnimationSettings animationSettings;
};

}  // namespace Cobbleton::Stages
