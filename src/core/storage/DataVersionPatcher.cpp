/*
 * Brings a snapshot up to the build's data version by running patches one after another. Each
 * round reads the version from the snapshot's version chunk, picks a patch for it and runs it,
 * until the version text equals the build's.
 */
#include "core/storage/DataVersionPatcher.h"

#include <fmt/format.h>

#include "core/storage/DataVersionChunk.h"
#include "core/storage/DataVersionException.h"
#include "core/storage/Snapshot.h"
#include "platform/engine/Debug.h"

namespace Kestrel {

DataVersionPatcher::DataVersionPatcher(std::shared_ptr<const DataVersionSettings> settings,
                                       DataVersionString currentDataVersion)
    : settings_(std::move(settings)), currentDataVersion_(std::move(currentDataVersion)) {}

bool DataVersionPatcher::IsPatchRequired(const Snapshot& snapshot, DataVersionString& dataVersion) {
    const DataVersionString& current = currentDataVersion_;
    const std::string text = snapshot.GetValue<DataVersionChunk>(DataVersionChunk::Key).dataVersion;
    if (text == current.String()) {
        dataVersion = current;
        return false;
    }
    const DataVersionString stored = DataVersionString::Create(text);
    // Set before the checks below, so the caller has the stored version even when this throws.
    dataVersion = stored;
    if (current.Major() > stored.Major()) {
        return true;
    }
    // Within one major version, only a release-candidate build asks for a patch: for "5-rc2",
    // stored "5-rc1" qualifies as 1 < 2, and stored "5" as its RC is -1.
    if (current.Major() >= 1 && current.Major() == stored.Major() && current.RC() >= 0 &&
        (stored.RC() < 0 || stored.RC() < current.RC())) {
        return true;
    }
    throw DataVersionException(
        fmt::format("Даунгрейд версии не поддерживется. Версия в проекте {0}, версия снэпшота {1}",
                    current.String(), stored.String()),
        true, stored);
}

BasePatch* DataVersionPatcher::FindPatch(const DataVersionString& snapshotVersion) const {
    for (const auto& patch : settings_->patches) {
        if (patch->FromDataVersion() == snapshotVersion.Major()) {
            return patch.get();
        }
    }
    // No patch starts at the stored major version. When that is already the build's major, the
    // patch leading to it is run again: going from "5-rc1" to "5-rc2" with only a 4 to 5 patch
    // picks that one.
    if (snapshotVersion.Major() == DataVersionString::Create(settings_->dataVersion).Major()) {
        for (const auto& patch : settings_->patches) {
            if (patch->ToDataVersion() == currentDataVersion_.Major()) {
                return patch.get();
            }
        }
    }
    return nullptr;
}

void DataVersionPatcher::Patch(Snapshot& snapshot) {
    // The whole chain runs on a copy: a save is either fully migrated or left as it was.
    Snapshot work = snapshot;
    DataVersionString stored;
    // The version is read afresh from the copy each round, so a patch must update the version
    // chunk or the loop would pick the same patch again.
    while (IsPatchRequired(work, stored)) {
        BasePatch* patch = FindPatch(stored);
        if (patch == nullptr) {
            throw InvalidOperationException("No data patch leads on from version " + stored.String());
        }
        patch->Patch(work, stored, currentDataVersion_);
    }
    // Reached only when no patch or check has thrown.
    snapshot = std::move(work);
    Engine::Debug::Log("Проведена миграция снапшота");
}

}  // namespace Kestrel
