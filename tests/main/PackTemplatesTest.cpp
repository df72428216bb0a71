#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "main/PackBoot.h"
#include "main/PackRun.h"
#include "platform/engine/Debug.h"
#include "platform/engine/TempFolder.h"
#include "platform/engine/objects/GameObject.h"

namespace Cobbleton {
namespace {

// A template is built when it is first loaded: a field that refers to the wrong kind of component,
// or holds a list where one reference belongs, fails the load of whatever window or carriage needs
// it, often far into a run. Every template of the pack builds once the boot has registered the
// components.
TEST(PackTemplatesTest, EveryTemplateOfThePackBuilds) {
    Kestrel::Engine::Testing::TempFolder data;
    Testing::WriteAnEarlierRun(data);
    Testing::PackRun run{COBBLETON_ASSETS_DIR, data.Path()};
    ASSERT_TRUE(run.Boot());

    std::ifstream in(std::string(COBBLETON_ASSETS_DIR) + "/catalog.json");
    const auto catalog = nlohmann::json::parse(in);
    std::vector<std::string> keys;
    for (const auto& entry : catalog.at("entries")) {
        if (entry.value("type", "") == "Template") {
            keys.push_back(entry.at("key").get<std::string>());
        }
    }
    ASSERT_FALSE(keys.empty());
    for (const std::string& key : keys) {
        SCOPED_TRACE(key);
        auto load = run.contentSystem->LoadAssetAsync<Kestrel::Engine::GameObject>(key);
        for (int frame = 0; frame < 60 && !load.IsDone(); ++frame) {
            run.engine.RunFrame();
        }
        ASSERT_TRUE(load.IsDone());
        EXPECT_EQ(load.Status(), Kestrel::Content::AsyncOperationStatus::Succeeded)
            << Kestrel::Engine::DescribeException(load.OperationException());
        load.Release();
    }
}

}  // namespace
}  // namespace Cobbleton
