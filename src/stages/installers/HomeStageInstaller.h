#pragma once

#include "home/carriages/CarriageComponents.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/scenes/Fields.h"
#include "stages/HomeStageModel.h"
#include "stages/installers/BaseStageInstaller.h"
#include "stages/installers/HomeWorldSystemsInstaller.h"

namespace Cobbleton::Stages {

// The home stage scene's installer.
class HomeStageInstaller final : public BaseStageInstaller<HomeStageView, HomeStageModel> {
public:
    static void DeclareFields(Kestrel::Engine::FieldList<HomeStageInstaller>& fields);

    HomeWorldSystemsSettings systemSettings;
    // The line template (a CarriageLineProvider with its two CarriageSlotProviders), kept inactive.
    Kestrel::Engine::Ref<Home::CarriageLineProvider> carriageLine;

protected:
    void InstallSubContainer(Kestrel::Di::Container& subContainer) override;
};

}  // namespace Cobbleton::Stages
