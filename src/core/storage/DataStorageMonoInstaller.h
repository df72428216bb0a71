#pragma once

#include <memory>

#include "core/storage/DataVersionSettings.h"
#include "platform/engine/injection/InstallerBehaviour.h"

namespace Kestrel {

// The scene form of the local save's installer: binds its editor-set DataVersionSettings
// (field "dataVersionSettings": {"dataVersion": "<version>", "patches": ["<patch class>", ...]}), then
// installs DataStorageInstaller over the application's persistent data folder. Patches are code: the
// field names classes registered with RegisterPatchType (or SetPatches gives them before the
// context installs).
class DataStorageMonoInstaller final : public Engine::InstallerBehaviour {
public:
    static void DeclareFields(Engine::FieldList<DataStorageMonoInstaller>& fields);

    void SetPatches(std::vector<std::shared_ptr<BasePatch>> patches) { settings_.patches = std::move(patches); }
    const DataVersionSettings& Settings() const { return settings_; }

    void InstallBindings(Di::Container& container) override;

private:
    DataVersionSettings settings_;
};

// Makes DataStorageMonoInstaller usable in scene files under its name.
void RegisterStorageComponents();

}  // namespace Kestrel
