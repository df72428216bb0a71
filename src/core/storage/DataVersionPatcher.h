/*
 * Declares the patcher, which decides whether a snapshot needs migrating and migrates it in place.
 */
#pragma once

#include <memory>

#include "core/storage/DataVersionSettings.h"
#include "core/storage/IDataVersionPatcher.h"

namespace Kestrel {

class DataVersionPatcher final : public IDataVersionPatcher {
public:
    DataVersionPatcher(std::shared_ptr<const DataVersionSettings> settings,
                       DataVersionString currentDataVersion);

    bool IsPatchRequired(const Snapshot& snapshot, DataVersionString& dataVersion) override;
    void Patch(Snapshot& snapshot) override;

private:
    // The returned pointer is owned by settings_; null means that no patch applies.
    BasePatch* FindPatch(const DataVersionString& snapshotVersion) const;

    std::shared_ptr<const DataVersionSettings> settings_;
    DataVersionString currentDataVersion_;
};

}  // namespace Kestrel
