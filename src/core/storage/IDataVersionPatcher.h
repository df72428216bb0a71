#pragma once

#include "core/storage/DataVersionString.h"

namespace Kestrel {

class Snapshot;

class IDataVersionPatcher {
public:
    virtual ~IDataVersionPatcher() = default;
    // Whether the snapshot's version is older than the build's; `dataVersion` gets the snapshot's
    // version. A newer one fails with a DataVersionException (a downgrade).
    virtual bool IsPatchRequired(const Snapshot& snapshot, DataVersionString& dataVersion) = 0;
    virtual void Patch(Snapshot& snapshot) = 0;
};

}  // namespace Kestrel
