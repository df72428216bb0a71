/*
 * Reads the version settings from scene data and passes them to the plain installer. Fields have
 * to be read, or SetPatches called, before InstallBindings, which takes a copy.
 */
#include "core/storage/DataStorageMonoInstaller.h"

#include "core/storage/DataStorageInstaller.h"
#include "core/storage/PatchTypes.h"
#include "platform/engine/injection/RegisterComponent.h"

namespace Kestrel {

void DataStorageMonoInstaller::DeclareFields(Engine::FieldList<DataStorageMonoInstaller>& fields) {
    fields.Add("dataVersionSettings", [](DataStorageMonoInstaller& self, const Engine::FieldValue& value) {
        value.ExpectOnly({"dataVersion", "patches"});
        // An absent member leaves the current value alone: the version stays "1" by default, and
        // patches given through SetPatches survive.
        if (value.Has("dataVersion")) {
            self.settings_.dataVersion = value["dataVersion"].AsString();
        }
        if (value.Has("patches")) {
            const auto patches = value["patches"];
            if (!patches.IsArray()) {
                patches.Fail("expected an array of patch class names, got " + patches.KindName());
            }
            // The list replaces earlier patches instead of adding to them.
            self.settings_.patches.clear();
            for (std::size_t i = 0; i < patches.Size(); ++i) {
                const auto name = patches[i].AsString();
                auto patch = CreatePatch(name);
                if (patch == nullptr) {
                    patches[i].Fail("unknown patch class \"" + name + "\"");
                }
                // Order is kept and matters, because the patcher uses the first patch that
                // matches.
                self.settings_.patches.push_back(std::move(patch));
            }
        }
    });
}

void DataStorageMonoInstaller::InstallBindings(Di::Container& container) {
    // The container gets its own copy of the settings, so later changes to settings_ do not reach
    // it; the patch objects themselves are shared.
    container.Install<DataStorageInstaller>(std::make_shared<const DataVersionSettings>(settings_));
}

void RegisterStorageComponents() {
    Engine::RegisterComponent<DataStorageMonoInstaller>("DataStorageMonoInstaller");
}

}  // namespace Kestrel
