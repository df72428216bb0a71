#pragma once

#include "app/models/IModelsRepository.h"

namespace Cobbleton::App {

// The assets of one load, sorted by kind (an asset of several kinds is in each of their lists).
struct LoadModelsData {
    IModelsRepository::Models models;
    IModelsRepository::SettingsList settings;
    IModelsRepository::UnitActions unitActions;
    IModelsRepository::UnitDecisions unitDecisions;

    friend bool operator==(const LoadModelsData&, const LoadModelsData&) = default;
};

}  // namespace Cobbleton::App
