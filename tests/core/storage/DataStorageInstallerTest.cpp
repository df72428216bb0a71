#include "core/storage/DataStorageInstaller.h"

#include <gtest/gtest.h>

#include "core/storage/DataVersionString.h"
#include "core/storage/IDataStorage.h"
#include "core/storage/IDataVersionController.h"
#include "core/storage/IDataVersionPatcher.h"
#include "core/storage/StorageTestChunks.h"
#include "core/storage/StorageTestSupport.h"
#include "platform/di/Container.h"

namespace Kestrel {
namespace {

using Testing::TempFolder;

class DataStorageInstallerTest : public ::testing::Test {
protected:
    DataStorageInstallerTest() {
        auto settings = std::make_shared<DataVersionSettings>();
        settings->dataVersion = "7-rc2";
        container->Install<DataStorageInstaller>(std::shared_ptr<const DataVersionSettings>(settings),
                                                 folder.Path());
    }

    TempFolder folder;
    std::shared_ptr<Di::Container> container = Di::Container::Create();
};

TEST_F(DataStorageInstallerTest, OneStorageOverTheStorageFolderOfTheDataFolder) {
    const auto storage = container->Resolve<IDataStorage>();
    EXPECT_EQ(storage, container->Resolve<IDataStorage>());
    auto stage = std::make_shared<Testing::StageChunk>("LOC_HOME", 3);
    storage->SaveChunk(stage);
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / "Storage" / "stages" / "LOC_HOME.json"));
}

TEST_F(DataStorageInstallerTest, VersionServicesUseTheBuildsVersionMadeAnewForEachRequest) {
    const auto first = container->Resolve<DataVersionString>();
    const auto second = container->Resolve<DataVersionString>();
    EXPECT_NE(first, second);
    EXPECT_EQ(first->Major(), 7);
    EXPECT_EQ(first->RC(), 2);

    const auto controller = container->Resolve<IDataVersionController>();
    EXPECT_EQ(controller, container->Resolve<IDataVersionController>());
    EXPECT_FALSE(controller->HasVersionUpdate());  // a fresh installation has no version yet
    controller->CommitDataVersion();
    container->Resolve<IDataStorage>()->SaveAll();
    const auto text = Testing::ReadFile(folder.Path() / "Storage" / "data-version.json");
    EXPECT_NE(text.find("\"7-rc2\""), std::string::npos) << text;
    EXPECT_NE(container->Resolve<IDataVersionPatcher>(), nullptr);
}

}  // namespace
}  // namespace Kestrel
