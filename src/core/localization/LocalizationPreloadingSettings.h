#pragma once

#include <vector>

#include "core/assets/DataAsset.h"
#include "platform/engine/localization/TableReference.h"

namespace Kestrel {

// The string tables loaded ahead of use: the local ones and the ones the first screens need.
// In the pack: {"type": "LocalizationPreloadingSettings", "localTables": ["UI"], "mainTables": [...]}.
class LocalizationPreloadingSettings : public DataAsset {
public:
    std::vector<Engine::TableReference> localTables;
    std::vector<Engine::TableReference> mainTables;

    void ReadJson(const Json::Reader& reader) override;
};

}  // namespace Kestrel
