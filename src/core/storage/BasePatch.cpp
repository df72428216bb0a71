/*
 * Runs one migration step: Patch stamps the new version into a copy, then calls a virtual hook on
 * it. By default the full patch forwards to the release-candidate hook with -1 and that hook does
 * nothing, so a subclass overrides just what it needs.
 */
#include "core/storage/BasePatch.h"

#include <string>

#include "core/storage/DataVersionChunk.h"
#include "core/storage/Snapshot.h"

namespace Kestrel {

void BasePatch::ApplyFullPatch(Snapshot& snapshot) {
    ApplyRcPatch(snapshot, -1);
}

void BasePatch::ApplyRcPatch(Snapshot&, int) {}

void BasePatch::Patch(Snapshot& snapshot, const DataVersionString& snapshotVersion,
                      const DataVersionString& current) {
    // The step works on a copy, so one that fails leaves the snapshot as it was.
    Snapshot work = snapshot;
    auto chunk = work.GetValue<DataVersionChunk>(DataVersionChunk::Key);
    if (ToDataVersion() == current.Major()) {
        chunk.dataVersion = current.String();
        // Stored before the hook runs, so the patch code already sees the new version.
        work.SetValue(DataVersionChunk::Key, chunk);
        if (snapshotVersion.IsRC()) {
            ApplyRcPatch(work, snapshotVersion.RC());
        } else {
            ApplyFullPatch(work);
        }
    } else {
        chunk.dataVersion = std::to_string(ToDataVersion());
        work.SetValue(DataVersionChunk::Key, chunk);
        ApplyFullPatch(work);
    }
    snapshot = std::move(work);
}

}  // namespace Kestrel
