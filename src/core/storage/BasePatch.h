#pragma once

#include "core/storage/DataVersionString.h"

namespace Kestrel {

class Snapshot;

// One step of a save migration: rewrites a snapshot from one major version to the next.
class BasePatch {
public:
    virtual ~BasePatch() = default;

    virtual int FromDataVersion() const = 0;
    virtual int ToDataVersion() const = 0;
    virtual void ApplyFullPatch(Snapshot& snapshot);
    // A patch with release-candidate steps runs those after `rcVersion` (all of them for -1 or 0).
    virtual void ApplyRcPatch(Snapshot& snapshot, int rcVersion);

    // Moves the snapshot's version on (to `current` when this patch leads to its major, otherwise
    // to this patch's target) and applies the full patch, or only the release-candidate steps
    // after the snapshot's own. A step that throws leaves the snapshot unchanged.
    void Patch(Snapshot& snapshot, const DataVersionString& snapshotVersion,
               const DataVersionString& current);
};

}  // namespace Kestrel
