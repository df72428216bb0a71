/*
 * Declares the version check and commit over a shared IDataStorage.
 */
#pragma once

#include <memory>

#include "core/storage/DataVersionSettings.h"
#include "core/storage/IDataStorage.h"
#include "core/storage/IDataVersionController.h"

namespace Kestrel {

class DataVersionController final : public IDataVersionController {
public:
    DataVersionController(std::shared_ptr<IDataStorage> dataStorage,
                          std::shared_ptr<const DataVersionSettings> versionSettings);

    bool HasVersionUpdate() override;
    // Call it once the data matches the build's version, since afterwards HasVersionUpdate returns
    // false.
    void CommitDataVersion() override;

private:
    std::shared_ptr<IDataStorage> dataStorage_;
    std::shared_ptr<const DataVersionSettings> versionSettings_;
};

}  // namespace Kestrel
