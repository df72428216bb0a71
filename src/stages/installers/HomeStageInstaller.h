#pragma once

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

protected:
    void InstallSubContainer(Kestrel::Di::Container& subContainer) override;
};

}  // namespace Cobbleton::Stages
