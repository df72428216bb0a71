/*
 * Feeds malformed or extreme JSON to the loaders for scenes, templates, textures and project
 * settings, and checks the errors that come out. Each case puts one file into a new content pack,
 * runs an engine on that pack and looks for fragments in the message of the FormatException it
 * catches. An exception of another type is not caught here and fails the test. A second test takes
 * a deep tree that has to load, so the limits cannot simply be tightened.
 */
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/base/Exceptions.h"
#include "platform/engine/ContentPack.h"
#include "platform/engine/Debug.h"
#include "platform/engine/rendering/Texture.h"
#include "platform/engine/scenes/AssetLibrary.h"
#include "platform/engine/scenes/SceneManager.h"
#include "platform/engine/scenes/TemplateLibrary.h"
#include "support/EngineHarness.h"

namespace Kestrel::Engine {
namespace {

using Testing::ContentPack;
using ::testing::HasSubstr;

// An object whose children nest `depth` objects deep.
std::string DeepChildren(int depth) {
    // Each round opens an object and an array, so one object costs two levels of JSON. A depth of
    // 2 gives N holding N holding Leaf.
    std::string text;
    for (int i = 0; i < depth; ++i) {
        text += R"({"name": "N", "children": [)";
    }
    text += R"({"name": "Leaf"})";
    for (int i = 0; i < depth; ++i) {
        text += "]}";
    }
    return text;
}

// A depth of 2 gives [[1]].
std::string DeepValue(std::size_t depth) {
    return std::string(depth, '[') + "1" + std::string(depth, ']');
}

// Every loader of content files refuses what would overflow the stack, drop a member or escape as the
// JSON library's own exception, with a message that names the file.
TEST(HostileContentTest, EveryContentFileIsRefusedNamingTheFile) {
    enum class Loader { Scene, Template, Texture, ProjectSettings };
    // Every string in expected has to occur somewhere in the error message; their order does not
    // matter.
    struct Case {
        Loader loader;
        std::string text;
        std::vector<std::string> expected;
    };
    // Puts the depth inside a component's field value, where the tree of objects itself is flat.
    // The scene and template cases share it.
    const std::string field = R"({"type": "BoxCollider", "fields": {"size": )" + DeepValue(58000) + "}}";
    // The numbers fail at different stages: 1e999 is too large even for a double and fails in
    // parsing, while 1e300 fits a double and is refused only as a float.
    const std::vector<Case> cases = {
        {Loader::Scene, R"({"objects": [)" + DeepChildren(9400) + "]}", {"scenes/Bad.json: nested deeper"}},
        {Loader::Scene,
         R"({"objects": [{"name": "A", "components": [)" + field + "]}]}",
         {"scenes/Bad.json: nested deeper", "/objects/0/components/0/fields/size/0/0"}},
        {Loader::Scene,
         R"({"objects": [{"name": "A", "active": true, "active": false}]})",
         {"scenes/Bad.json: the key \"active\" is given twice", "\"/objects/0\""}},
        {Loader::Scene,
         R"({"objects": [{"name": "A", "position": [1e999, 0, 0]}]})",
         {"scenes/Bad.json: not valid JSON (number overflow"}},
        {Loader::Template, R"({"root": )" + DeepChildren(9400) + "}", {"templates/Bad.json: nested deeper"}},
        {Loader::Template,
         R"({"root": {"name": "A", "components": [)" + field + "]}}",
         {"templates/Bad.json: nested deeper"}},
        {Loader::Template,
         R"({"root": {"name": "A"}, "root": {"name": "B"}})",
         {"templates/Bad.json: the key \"root\" is given twice"}},
        {Loader::Texture,
         R"({"width": 4, "height": 4, "width": 8})",
         {"textures/Bad.json: the key \"width\" is given twice"}},
        {Loader::Texture,
         R"({"width": 4, "height": 4, "fill": [1e999, 0, 0, 1]})",
         {"textures/Bad.json: not valid JSON (number overflow", "/fill/0"}},
        {Loader::Texture,
         R"({"width": 4, "height": 4, "fill": [1e300, 0, 0, 1]})",
         {"textures/Bad.json", "out of the range of a float"}},
        {Loader::Texture,
         R"({"width": 4, "height": )" + DeepValue(58000) + "}",
         {"textures/Bad.json: nested"}},
        {Loader::ProjectSettings,
         R"({"tags": ["A"], "tags": ["B"]})",
         {"ProjectSettings.json: the key \"tags\" is given twice"}},
        {Loader::ProjectSettings,
         R"({"physics": {"gridCellSize": 1e999}})",
         {"ProjectSettings.json: not valid JSON (number overflow"}},
    };
    for (const auto& c : cases) {
        ContentPack pack;
        // Remains if nothing throws, so a loader that accepts the bad file fails the fragment
        // checks below.
        std::string message = "(no error)";
        try {
            // Project settings are read while the engine is constructed, so their file must be
            // written first. The other kinds are loaded on request and can be written afterwards.
            if (c.loader == Loader::ProjectSettings) {
                pack.Write("ProjectSettings.json", c.text);
                Kestrel::Testing::EngineHarness engine({pack.Path()});
            } else {
                Kestrel::Testing::EngineHarness engine({pack.Path()});
                switch (c.loader) {
                    case Loader::Scene: {
                        pack.Write("scenes/Bad.json", c.text);
                        auto operation = engine.runtime.GetSceneManager().LoadSceneAsync("Bad");
                        // The scene load reports its error through the operation and not from the
                        // call. Two frames let it finish, and rethrowing brings the error to the
                        // same catch as the other loaders.
                        engine.RunFrames(2);
                        if (operation->Error()) {
                            std::rethrow_exception(operation->Error());
                        }
                        break;
                    }
                    case Loader::Template:
                        pack.Write("templates/Bad.json", c.text);
                        engine.runtime.GetTemplates().Load("Bad");
                        break;
                    // Only Texture arrives here, since ProjectSettings took the branch above.
                    default:
                        pack.Write("textures/Bad.json", c.text);
                        engine.runtime.GetAssets().Load<Texture2D>("Bad");
                }
            }
        } catch (const FormatException& error) {
            message = error.what();
        }
        for (const auto& part : c.expected) {
            // Some texts run to more than 100,000 characters, so only the start is printed to
            // identify the case.
            EXPECT_THAT(message, HasSubstr(part)) << c.text.substr(0, 100);
        }
    }
}

TEST(HostileContentTest, DeepButBoundedTreesStillLoad) {
    ContentPack pack;
    // 60 objects deep: 121 levels of JSON with the scene's own two.
    pack.Write("scenes/Deep.json", R"({"objects": [)" + DeepChildren(60) + "]}");
    Kestrel::Testing::EngineHarness engine({pack.Path()});
    auto operation = engine.runtime.GetSceneManager().LoadSceneAsync("Deep");
    engine.RunFrames(2);
    // Stops here on an error, as the root count says nothing about a scene that did not load.
    ASSERT_FALSE(operation->Error()) << DescribeException(operation->Error());
    // The nested objects all hang under one outermost object, so the scene has a single root.
    EXPECT_EQ(engine.runtime.GetSceneManager().GetActiveScene().RootCount(), 1u);
}

}  // namespace
}  // namespace Kestrel::Engine
