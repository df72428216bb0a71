/*
 * Loads navigation components from JSON scene files and checks that their fields arrive, or that a
 * bad field fails the load. Each test registers the component types, writes its files into a
 * temporary folder, starts an engine over that folder, requests the scene and runs a frame. Only
 * after that frame are the objects or the error looked at. Both tests register for themselves, so
 * either can run alone.
 */
#include <optional>

#include <gtest/gtest.h>

#include "NavScene.h"
#include "support/LogCapture.h"
#include "platform/engine/Debug.h"
#include "platform/engine/TempFolder.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/scenes/SceneManager.h"
#include "platform/nav/engine/AvoidanceControllerComponent.h"
#include "platform/nav/engine/NavMeshCutComponent.h"
#include "platform/nav/engine/NavigationComponents.h"
#include "platform/nav/engine/PathFinderComponent.h"
#include "platform/nav/engine/PathFollowerComponent.h"
#include "platform/nav/engine/PathSeekerComponent.h"

namespace Kestrel::Nav {
namespace {

using Engine::GameObject;

// The unit comes before the path finder in the file, so it wakes first.
constexpr const char* StageScene = R"({"objects": [
  {"id": 1, "name": "Unit", "position": [-5, 0, 0], "components": [
    {"type": "PathFollower", "fields": {"maxSpeed": 3, "endReachedDistance": 0.5, "canMove": false,
                                        "enableRotation": false, "radius": 0.7}},
    {"type": "AvoidanceController", "fields": {"locked": true, "maxAcceleration": 20}},
    {"type": "PathSeeker"}]},
  {"id": 2, "name": "Ground", "layer": "Ground", "position": [0, -0.5, 0],
   "components": [{"type": "BoxCollider", "fields": {"size": [20, 1, 20]}}]},
  {"id": 3, "name": "Wall", "position": [0, 1, 0],
   "components": [{"type": "BoxCollider", "fields": {"size": [2, 2, 2]}}]},
  {"id": 4, "name": "Pile", "position": [5, 0.5, 5],
   "components": [{"type": "NavMeshCut", "fields": {"shape": "Cylinder", "radius": 1, "height": 1}}]},
  {"id": 5, "name": "Navigation",
   "components": [{"type": "PathFinder", "fields": {"mask": "Ground", "cellSize": 0.25, "tilesPerScanStep": 8}}]}
]})";

// Follows one scene from text to working components: first the plain field values, then the links
// between components, and last a scan that shows the layer mask and the cut at work.
TEST(NavSceneFileTest, ComponentsComeFromSceneFiles) {
    RegisterNavigationComponents();
    RegisterNavigationComponents();  // again: nothing happens
    // Declared before the engine and so destroyed after it, which keeps the files in place for as
    // long as the engine lives.
    Engine::Testing::TempFolder content;
    // Gives layer 8 the name that the scene uses both for the ground object and for the path
    // finder's mask.
    content.Write("ProjectSettings.json", R"({"layers": {"8": "Ground"}, "scenes": ["Stage"]})");
    content.Write("scenes/Stage.json", StageScene);
    Kestrel::Testing::EngineHarness engine(Engine::RuntimeOptions{content.Path(), content.Path() / "data"});
    engine.runtime.GetSceneManager().LoadScene("Stage");
    // The load is finished in this frame; the lookups below depend on it.
    engine.RunFrame();

    auto* finder = GameObject::FindObjectOfType<PathFinderComponent>();
    auto* unit = GameObject::Find("Unit");
    ASSERT_NE(finder, nullptr);
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(finder->Settings().cellSize, 0.25f);
    EXPECT_EQ(finder->Settings().tilesPerScanStep, 8);

    auto& follower = *unit->GetComponent<PathFollowerComponent>();
    ASSERT_TRUE(follower.HasFollower());  // found the path finder that woke after it
    EXPECT_EQ(follower.MaxSpeed(), 3);
    EXPECT_EQ(follower.EndReachedDistance(), 0.5f);
    EXPECT_FALSE(follower.CanMove());
    EXPECT_FALSE(follower.EnableRotation());
    // 0.7 has no exact float form. The comparison holds because the field and the literal round to
    // the same float.
    EXPECT_EQ(follower.Radius(), 0.7f);
    EXPECT_TRUE(unit->GetComponent<AvoidanceControllerComponent>()->Locked());
    EXPECT_TRUE(GameObject::Find("Pile")->GetComponent<NavMeshCutComponent>()->IsCutting());

    // The wall is not on the ground layer: the ground under it stays walkable.
    finder->Scan();
    finder->Finder().FinishScan();
    // The wall fills x and z from -1 to 1 and y from 0 to 2, so this point lies inside it. If its
    // layer were scanned, the answer could not be the ground at the origin.
    const auto nearest = finder->GetNearest({0, 0.5f, 0});
    ASSERT_TRUE(nearest.has_value());
    Testing::ExpectNear(*nearest, {0, 0, 0}, 0.1f);
    // The cut holds: the nearest walkable point to its centre lies outside it.
    const auto aside = finder->GetNearest({5, 0, 5});
    ASSERT_TRUE(aside.has_value());
    // The cut has a radius of 1. Asking for more than 1.2 shows that the mesh also keeps a margin
    // around it.
    EXPECT_GT(HorizontalDistance(ToNav(*aside), {5, 0, 5}), 1.2f);
}

// Each case puts one bad value into an otherwise minimal scene. The values test both ends of a
// range, such as 0 and the largest int for maxTiles, or go just past a limit, such as a slope of
// 91 degrees.
TEST(NavSceneFileTest, PathFinderFieldsOutOfRangeFailTheSceneNamingTheField) {
    RegisterNavigationComponents();
    // Each would crash, take gigabytes or convert a float out of an int's range when the mesh is set up.
    const std::pair<const char*, const char*> cases[] = {
        {R"("maxTiles": 2147483647)", "field \"maxTiles\""},
        {R"("maxTiles": 50000000)", "field \"maxTiles\""},
        {R"("maxTiles": 0)", "field \"maxTiles\""},
        {R"("cellHeight": 0)", "field \"cellHeight\""},
        {R"("cellSize": -1)", "field \"cellSize\""},
        {R"("agentRadius": 1e30)", "field \"agentRadius\""},
        {R"("agentMaxSlope": 91)", "field \"agentMaxSlope\""},
        {R"("tileSize": 100000)", "field \"tileSize\""},
        {R"("maxSearchNodes": 70000)", "field \"maxSearchNodes\""},
        {R"("maxPathPolys": 1000000000)", "field \"maxPathPolys\""},
        {R"("tilesPerScanStep": 0)", "field \"tilesPerScanStep\""},
        {R"("origin": [1e30, 0, 0])", "field \"origin\""},
    };
    // Every case gets its own folder and engine, so a failed load leaves nothing behind for the
    // next.
    for (const auto& [field, name] : cases) {
        Engine::Testing::TempFolder content;
        // The case is spliced in as the only field, for example "fields": {"maxTiles": 0}, which
        // leaves no other field to blame for the failure.
        content.Write("scenes/Stage.json", std::string(R"({"objects": [{"name": "Navigation", "components": [
            {"type": "PathFinder", "fields": {)") + field + "}}]}]}");
        Kestrel::Testing::EngineHarness engine(Engine::RuntimeOptions{content.Path(), content.Path() / "data"});
        Kestrel::Testing::LogCapture capture;
        auto operation = engine.runtime.GetSceneManager().LoadScene("Stage");
        engine.RunFrame();
        // Stops here if the load succeeded, since there would be no error to describe.
        ASSERT_TRUE(operation->Failed()) << field;
        const std::string message = Engine::DescribeException(operation->Error());
        // The message has to lead to the place to correct, so it must name both the scene file and
        // the field. The quotes around the field name rule out a match on a longer name.
        EXPECT_NE(message.find("scenes/Stage.json"), std::string::npos) << message;
        EXPECT_NE(message.find(name), std::string::npos) << message;
    }
}

}  // namespace
}  // namespace Kestrel::Nav
