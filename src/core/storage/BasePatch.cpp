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
    auto chunk = snapshot.GetValue<DataVersionChunk>(DataVersionChunk::Key);
    if (ToDataVersion() == current.Major()) {
        chunk.dataVersion = current.String();
        snapshot.SetValue(DataVersionChunk::Key, chunk);
        if (snapshotVersion.IsRC()) {
            ApplyRcPatch(snapshot, snapshotVersion.RC());
        } else {
            ApplyFullPatch(snapshot);
        }
        return;
    }
    chunk.dataVersion = std::to_string(ToDataVersion());
    snapshot.SetValue(DataVersionChunk::Key, chunk);
    ApplyFullPatch(snapshot);
}

}  // namespace Kestrel
