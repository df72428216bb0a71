/*
 * Checks that the storage services are wired correctly, first through a container filled by hand
 * and then through a scene whose context runs the installer component. In both cases the chunks
 * must land in the "Storage" folder under the data folder, and the version must be the one given
 * in the settings. The scene tests write a Boot.json, load it within one frame and ask the scene's
 * container for the services. The last test follows a list of patch class names from that JSON to
 * patch objects, or to a load error.
 */
#include "core/storage/DataStorageInstaller.h"

#include <gtest/gtest.h>

#include "core/storage/DataStorageMonoInstaller.h"
#include "core/storage/DataVersionString.h"
#include "core/storage/IDataStorage.h"
#include "core/storage/IDataVersionController.h"
#include "core/storage/IDataVersionPatcher.h"
#include "core/storage/PatchTypes.h"
#include "platform/engine/Debug.h"
#include "core/storage/StorageTestChunks.h"
#include "core/storage/StorageTestSupport.h"
#include "platform/di/Container.h"
#include "platform/engine/injection/Context.h"
#include "platform/engine/injection/SceneContextRunner.h"
#include "platform/engine/scenes/SceneManager.h"
#include "support/EngineHarness.h"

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

    // The container is declared after the folder and so is destroyed before it, along with the
    // services that work on that path.
    TempFolder folder;
    std::shared_ptr<Di::Container> container = Di::Container::Create();
};

TEST_F(DataStorageInstallerTest, OneStorageOverTheStorageFolderOfTheDataFolder) {
    const auto storage = container->Resolve<IDataStorage>();
    EXPECT_EQ(storage, container->Resolve<IDataStorage>());
    auto stage = std::make_shared<Testing::StageChunk>("LOC_HOME", 3);
    storage->SaveChunk(stage);
    // The chunk's key is "stages/LOC_HOME", and its first part becomes a subfolder of "Storage".
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / "Storage" / "stages" / "LOC_HOME.json"));
}

TEST_F(DataStorageInstallerTest, VersionServicesUseTheBuildsVersionMadeAnewForEachRequest) {
    const auto first = container->Resolve<DataVersionString>();
    const auto second = container->Resolve<DataVersionString>();
    // Compares addresses. Both objects are still held here, so the second cannot have reused the
    // first one's memory.
    EXPECT_NE(first, second);
    // "7-rc2" splits into major 7 and release candidate 2.
    EXPECT_EQ(first->Major(), 7);
    EXPECT_EQ(first->RC(), 2);

    const auto controller = container->Resolve<IDataVersionController>();
    EXPECT_EQ(controller, container->Resolve<IDataVersionController>());
    EXPECT_FALSE(controller->HasVersionUpdate());  // a fresh installation has no version yet
    controller->CommitDataVersion();
    // The file is read after a full save pass, so the check holds even if committing changes only
    // the cached chunk.
    container->Resolve<IDataStorage>()->SaveAll();
    const auto text = Testing::ReadFile(folder.Path() / "Storage" / "data-version.json");
    EXPECT_NE(text.find("\"7-rc2\""), std::string::npos) << text;
    EXPECT_NE(container->Resolve<IDataVersionPatcher>(), nullptr);
}

TEST(DataStorageMonoInstallerTest, ASceneContextInstallsTheStorageWithTheVersionSetInTheScene) {
    // Both registrations come before the load, because the scene file names its components by type
    // and those names must be known when it is read.
    Engine::RegisterContextComponents();
    RegisterStorageComponents();
    TempFolder content;
    TempFolder data;
    // The context's "ref": 10 points at the component with "id": 10; that is how the context finds
    // the installer to run.
    Testing::WriteFile(content.Path() / "scenes" / "Boot.json", R"({"objects": [
        {"name": "Context", "components": [
            {"type": "SceneContext", "fields": {"installers": [{"ref": 10}]}},
            {"type": "DataStorageMonoInstaller", "id": 10,
             "fields": {"dataVersionSettings": {"dataVersion": "4-rc1"}}}]}]})");
    Testing::EngineHarness engine(Engine::RuntimeOptions{content.Path(), data.Path()});
    // Made before the load starts, so the runner is already in place when the scene's context
    // comes up.
    Engine::SceneContextRunner runner(engine.runtime);
    auto load = engine.runtime.GetSceneManager().LoadScene("Boot");
    engine.RunFrame();
    ASSERT_TRUE(load->IsDone() && !load->Failed());
    const auto container = runner.ContainerOf(load->GetScene());
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->Resolve<DataVersionString>()->Major(), 4);
    container->Resolve<IDataStorage>()->SaveChunk(std::make_shared<Testing::StageChunk>("LOC_HOME"));
    // Content and data use separate folders, which shows that the storage takes the writable data
    // path and not the one the scene came from.
    EXPECT_TRUE(std::filesystem::exists(data.Path() / "Storage" / "stages" / "LOC_HOME.json"));
}

// A patch of one version step, recognisable by its start version: the test reads FromDataVersion
// to tell which class was created.
class NamedPatch final : public BasePatch {
public:
    explicit NamedPatch(int from) : from_(from) {}
    int FromDataVersion() const override { return from_; }
    int ToDataVersion() const override { return from_ + 1; }

private:
    int from_;
};

TEST(DataStorageMonoInstallerTest, TheSceneListsPatchesByClassNameInItsOwnOrder) {
    Engine::RegisterContextComponents();
    RegisterStorageComponents();
    RegisterPatchType("TestPatch_4", [] { return std::make_shared<NamedPatch>(4); });
    RegisterPatchType("TestPatch_5", [] { return std::make_shared<NamedPatch>(5); });
    struct Case {
        const char* patches;
        const char* error;  // empty when the scene loads
    };
    // The first list runs from 5 down to 4, so sorting by version would be noticed. The second has
    // one valid and one unknown name, and the unknown one must fail the whole load. The third is a
    // bare string where an array is required.
    const Case cases[] = {
        {R"(["TestPatch_5", "TestPatch_4"])", ""},
        {R"(["TestPatch_4", "TestPatch_9"])", "unknown patch class \"TestPatch_9\""},
        {R"("TestPatch_4")", "expected an array of patch class names"},
    };
    for (const Case& c : cases) {
        TempFolder content;
        TempFolder data;
        // The case's text is spliced in as raw JSON, not as a quoted string, so it can be an array
        // or a wrong type. The tail closes the settings, the fields, the component, the components
        // array, the object, the objects array and the root.
        Testing::WriteFile(content.Path() / "scenes" / "Boot.json", std::string(R"({"objects": [
            {"name": "Context", "components": [
                {"type": "SceneContext", "fields": {"installers": [{"ref": 10}]}},
                {"type": "DataStorageMonoInstaller", "id": 10,
                 "fields": {"dataVersionSettings": {"dataVersion": "6", "patches": )") + c.patches + "}}}]}]}");
        Testing::EngineHarness engine(Engine::RuntimeOptions{content.Path(), data.Path()});
        Engine::SceneContextRunner runner(engine.runtime);
        auto load = engine.runtime.GetSceneManager().LoadScene("Boot");
        engine.RunFrame();
        // A failed load counts as done too, so this holds for every case; Failed() tells them
        // apart.
        ASSERT_TRUE(load->IsDone()) << c.patches;
        if (*c.error != '\0') {
            ASSERT_TRUE(load->Failed()) << c.patches;
            const auto message = Engine::DescribeException(load->Error());
            EXPECT_NE(message.find(c.error), std::string::npos) << message;
            // The message must also name the field, so that whoever edits the scene can find the
            // bad value.
            EXPECT_NE(message.find("dataVersionSettings"), std::string::npos) << message;
            // A failed load has no scene container to look into, so the checks below are for the
            // valid list alone.
            continue;
        }
        ASSERT_FALSE(load->Failed()) << Engine::DescribeException(load->Error());
        const auto& patches = runner.ContainerOf(load->GetScene())->Resolve<DataVersionSettings>()->patches;
        // Asserted because the next lines index the list.
        ASSERT_EQ(patches.size(), 2u);
        EXPECT_EQ(patches[0]->FromDataVersion(), 5);
        EXPECT_EQ(patches[1]->FromDataVersion(), 4);
    }
}

}  // namespace
}  // namespace Kestrel
