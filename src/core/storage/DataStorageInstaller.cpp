/*
 * Wires the local save into a container. The outer container receives the settings, the storage,
 * the patcher and the version controller, while the folder and the file persistence are bound only
 * inside the storage's sub-container. The factories resolve what they need from each other's
 * bindings, so the types bound here must match those the factories ask for.
 */
#include "core/storage/DataStorageInstaller.h"

#include "core/storage/DataStorage.h"
#include "core/storage/DataVersionController.h"
#include "core/storage/DataVersionPatcher.h"
#include "core/storage/DataVersionString.h"
#include "core/storage/FileStoragePersistence.h"
#include "platform/di/Container.h"
#include "platform/engine/app/Application.h"
#include "platform/json/JsonSettings.h"

namespace Kestrel {

namespace {

// What the private sub-container of the storage holds.
struct PersistentDataFolder {
    std::filesystem::path path;
};

}  // namespace

DataStorageInstaller::DataStorageInstaller(std::shared_ptr<const DataVersionSettings> versionSettings,
                                           std::filesystem::path persistentDataPath)
    : versionSettings_(std::move(versionSettings)), persistentDataPath_(std::move(persistentDataPath)) {}

void DataStorageInstaller::InstallBindings(Di::Container& c) {
    // Settled now and captured by value below, so the factory does not depend on this installer
    // staying alive.
    const auto folder =
        persistentDataPath_.empty() ? Engine::Application::PersistentDataPath() : persistentDataPath_;
    // The binding is to the non-const type, hence the cast. The classes built here take the
    // settings as pointer to const, and other users should not modify them either.
    c.Bind<DataVersionSettings>()
        .FromInstance(std::const_pointer_cast<DataVersionSettings>(versionSettings_))
        .AsSingle();
    c.Bind<IDataStorage>()
        .FromSubContainerResolve()
        .ByMethod([folder](Di::Container& sub) {
            sub.Bind<PersistentDataFolder>()
                .FromInstance(std::make_shared<PersistentDataFolder>(PersistentDataFolder{folder}))
                .AsSingle();
            sub.Bind<IDataPersistence>()
                .FromMethod([](Di::InjectContext& ctx) {
                    const auto data = ctx.Resolve<PersistentDataFolder>();
                    // The persistence adds the missing dot to the extension, so chunk "stage/b"
                    // ends up in Storage/stage/b.json under the data folder.
                    return std::make_shared<FileStoragePersistence>(data->path / StorageFolderName,
                                                                    ChunkFileExtension);
                })
                .AsSingle();
            // JsonSettings is not bound in the sub-container, so resolving it here relies on the
            // outer binding further down.
            sub.Bind<IDataStorage>()
                .FromMethod([](Di::InjectContext& ctx) {
                    return std::make_shared<DataStorage>(ctx.Resolve<IDataPersistence>(),
                                                         ctx.Resolve<Json::JsonSettings>());
                })
                .AsSingle();
        })
        .AsSingle();
    c.Bind<Json::JsonSettings>()
        .FromInstance(std::make_shared<Json::JsonSettings>(Json::StorageSettings))
        .AsSingle();
    c.Bind<IDataVersionPatcher>()
        .FromMethod([](Di::InjectContext& ctx) {
            const auto settings = ctx.Resolve<DataVersionSettings>();
            // The version text is parsed when the patcher is made; one that does not begin with a
            // number fails there with a FormatException.
            return std::make_shared<DataVersionPatcher>(settings,
                                                        DataVersionString::Create(settings->dataVersion));
        })
        .AsSingle();
    c.Bind<IDataVersionController>()
        .FromMethod([](Di::InjectContext& ctx) {
            // Takes the same single storage that other users resolve, so a committed version lands
            // in the cache that SaveAll writes.
            return std::make_shared<DataVersionController>(ctx.Resolve<IDataStorage>(),
                                                           ctx.Resolve<DataVersionSettings>());
        })
        .AsSingle();
    // Not AsSingle, unlike the bindings above: the text is parsed at each request, and a malformed
    // one throws at that point.
    c.Bind<DataVersionString>().FromMethod([](Di::InjectContext& ctx) {
        return DataVersionString::Create(ctx.Resolve<DataVersionSettings>()->dataVersion);
    });
}

}  // namespace Kestrel
