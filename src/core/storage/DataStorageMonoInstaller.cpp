#include "core/storage/DataStorageMonoInstaller.h"

#include "core/storage/DataStorageInstaller.h"
#include "platform/engine/injection/RegisterComponent.h"

namespace Kestrel {

void DataStorageMonoInstaller::DeclareFields(Engine::FieldList<DataStorageMonoInstaller>& fields) {
    fields.Add("dataVersionSettings", [](DataStorageMonoInstaller& self, const Engine::FieldValue& value) {
        value.ExpectOnly({"dataVersion"});
        if (value.Has("dataVersion")) {
            self.settings_.dataVersion = value["dataVersion"].AsString();
        }
    });
}

void DataStorageMonoInstaller::InstallBindings(Di::Container& container) {
    container.Install<DataStorageInstaller>(std::make_shared<const DataVersionSettings>(settings_));
}

void RegisterStorageComponents() {
    Engine::RegisterComponent<DataStorageMonoInstaller>("DataStorageMonoInstaller");
}

}  // namespace Kestrel
