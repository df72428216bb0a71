/*
 * Exercises a GameCameraAdapter placed over an engine camera and a camera brain on the same
 * object, then CameraValues interpolation and CameraOperator switching. The fixture initialises
 * the adapter before a virtual camera exists, so tests can look at its behaviour without one and
 * then add some. A new virtual camera reaches the adapter when the engine runs a frame, which is
 * why creation is followed by RunFrame before the adapter is asked about it. Fidelity changes take
 * another path: the fake service raises its event and the camera's culling mask is checked
 * straight after, with no frame between.
 */
#include "camera/GameCameraAdapter.h"

#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "camera/CameraOperator.h"
#include "camera/GraphicsFidelitySettings.h"
#include "camera/IGraphicsFidelity.h"
#include "platform/base/Exceptions.h"
#include "platform/engine/camera/Camera.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "platform/vcam/CameraBrain.h"
#include "platform/vcam/VirtualCamera.h"
#include "support/EngineHarness.h"

namespace Kestrel {
namespace {

using Engine::GameObject;
using Engine::Vector2;
using Engine::Vector3;
using ::testing::HasSubstr;

// Holds the mode in a plain field and raises the event on each set, even when the value is
// unchanged. The adapter shares this object with the fixture, so a test drives it through the
// fidelity member.
class FakeFidelity final : public IGraphicsFidelity {
public:
    Event<bool>& OnFidelityChanged() override { return changed; }
    bool IsLowFidelityMode() const override { return low; }
    void SetIsLowFidelityMode(bool value) override {
        // Stored before the event goes out, so a handler that reads IsLowFidelityMode sees the new
        // mode.
        low = value;
        changed.Raise(value);
    }
    void SetTargetFramerate(std::int32_t) override {}
    Event<bool> changed;
    bool low = false;
};

// Bit 10, apart from the base mask of 1, so a test can tell whether the high layers were added (1
// | 1024 = 1025) without losing the base layer.
constexpr int HighLayer = 1 << 10;

struct CameraAdaptersTest : ::testing::Test {
    CameraAdaptersTest() {
        // The layers and the base mask go in before Initialize, because the culling mask test
        // expects their union with no fidelity event raised first.
        fidelitySettings->highFidelityLayers.value = HighLayer;
        camera.SetCullingMask(1);
        adapter = std::make_shared<GameCameraAdapter>(
            std::static_pointer_cast<Engine::Camera>(camera.shared_from_this()),
            std::static_pointer_cast<VCam::CameraBrain>(brain.shared_from_this()), fidelitySettings,
            fidelity);
        adapter->Initialize();
    }
    // The destructor's body runs before members are destroyed, so the adapter is disposed while
    // the engine, camera and fidelity service still exist.
    ~CameraAdaptersTest() override { adapter->Dispose(); }

    // Only creates and places the camera. It becomes the adapter's current one after the caller
    // runs a frame.
    VCam::VirtualCamera& Virtual(const char* name, Vector3 at) {
        auto& vc = GameObject::Create(name).AddComponent<VCam::VirtualCamera>();
        vc.GetTransform().SetPosition(at);
        return vc;
    }

    // Members are built in this order, before the constructor's body: the engine must exist before
    // objects are created, and the camera object before its components. Destruction goes the other
    // way, so the engine goes last.
    Kestrel::Testing::EngineHarness engine{{}, 0.1f};
    GameObject& cameraObject = GameObject::Create("World Camera");
    Engine::Camera& camera = cameraObject.AddComponent<Engine::Camera>();
    VCam::CameraBrain& brain = cameraObject.AddComponent<VCam::CameraBrain>();
    std::shared_ptr<GraphicsFidelitySettings> fidelitySettings = std::make_shared<GraphicsFidelitySettings>();
    std::shared_ptr<FakeFidelity> fidelity = std::make_shared<FakeFidelity>();
    std::shared_ptr<GameCameraAdapter> adapter;
};

TEST_F(CameraAdaptersTest, ValuesSetBeforeAnyVirtualCameraApplyAtTheFirstActivationOnce) {
    int cameraSet = 0;
    adapter->OnCameraSet().Add([&] { ++cameraSet; });
    // No virtual camera exists yet, so the adapter has to hold the values. Only the latest set
    // survives: the first activation gets {4, 5, 6} and 45, not {1, 2, 3} and 30.
    adapter->SetValues(CameraValues({1, 2, 3}, {0, 90, 0}, 30));
    adapter->SetValues(CameraValues({4, 5, 6}, {0, 0, 0}, 45));  // replaces the first
    auto& first = Virtual("first", {0, 0, 0});
    engine.RunFrame();
    ASSERT_EQ(adapter->CurrentVirtualCamera(), &first);
    EXPECT_EQ(cameraSet, 1);
    EXPECT_EQ(first.GetTransform().Position(), (Vector3{4, 5, 6}));
    EXPECT_FLOAT_EQ(first.GetLens().fieldOfView, 45);

    auto& second = Virtual("second", {9, 9, 9});
    engine.RunFrame();
    ASSERT_EQ(adapter->CurrentVirtualCamera(), &second);
    EXPECT_EQ(second.GetTransform().Position(), (Vector3{9, 9, 9}));  // forgotten once applied
    // The second camera keeps the 60 it was created with, which shows that the held 45 did not
    // reach it.
    EXPECT_FLOAT_EQ(second.GetLens().fieldOfView, 60);
}

TEST_F(CameraAdaptersTest, OperationsOnTheVirtualCameraFailNamingThemselvesWithoutOne) {
    // Plain reads have an answer without a virtual camera: the origin, +Z as forward and +Y as up.
    // The operations further down must throw instead.
    EXPECT_EQ(adapter->Position(), (Vector3{}));
    EXPECT_EQ(adapter->Forward(), (Vector3{0, 0, 1}));
    EXPECT_EQ(adapter->Up(), (Vector3{0, 1, 0}));
    int updated = 0;
    adapter->OnTransformUpdated().Add([&] { ++updated; });
    // A late tick with no virtual camera raises no transform update; the same call after an
    // activation raises one.
    adapter->LateTick();
    EXPECT_EQ(updated, 0);

    const std::vector<std::pair<std::string, std::function<void()>>> operations = {
        {"SetFieldOfView", [&] { adapter->SetFieldOfView(30); }},
        {"SetPositionAndRotation", [&] { adapter->SetPositionAndRotation({}, {}); }},
        {"ForceCameraPosition", [&] { adapter->ForceCameraPosition({}); }},
        {"TransformDirection",
         [&] {
             (void)adapter->TransformDirection({1, 0, 0});
         }},
    };
    for (const auto& [name, call] : operations) {
        SCOPED_TRACE(name);
        try {
            call();
            // ADD_FAILURE records the failure and carries on, so one operation that does not throw
            // leaves the others still checked.
            ADD_FAILURE() << "no error";
        } catch (const InvalidOperationException& error) {
            EXPECT_THAT(error.what(), HasSubstr(name));
        }
    }

    Virtual("only", {1, 0, 0});
    engine.RunFrame();
    adapter->LateTick();
    EXPECT_EQ(updated, 1);
    adapter->ForceCameraPosition({7, 0, 0});
    EXPECT_EQ(adapter->Position(), (Vector3{7, 0, 0}));
}

TEST_F(CameraAdaptersTest, ScreenBoundsAreStrictAndWidenedByTheOffset) {
    struct Case {
        Vector2 point;
        float offset;
        bool inside;
    };
    // With no offset a point must satisfy 0 < x < 1920 and 0 < y < 1080, so points on an edge are
    // outside. An offset of 10 moves the left edge to -10 and lets x = -5 in; -10 moves it to 10,
    // which rejects 5 and accepts 15.
    for (const Case& c : {Case{{0, 500}, 0, false}, Case{{1920, 500}, 0, false}, Case{{960, 1080}, 0, false},
                          Case{{1, 1}, 0, true}, Case{{-5, 500}, 10, true}, Case{{5, 500}, -10, false},
                          Case{{15, 540}, -10, true}}) {
        SCOPED_TRACE(::testing::Message() << c.point.x << "," << c.point.y << " offset " << c.offset);
        EXPECT_EQ(adapter->IsScreenPointOnScreenBounds(c.point, c.offset), c.inside);
    }
}

TEST_F(CameraAdaptersTest, BoundsVisibilityAgreesWithTheFrustumAtModifierOne) {
    // Taken once for all the boxes, since the camera does not move during the test. The engine's
    // own plane test then supplies the expected answer for boxes ahead, behind, far to the side
    // and near the edge.
    const auto planes = Engine::GeometryUtility::CalculateFrustumPlanes(camera);
    for (const Engine::Bounds& box :
         {Engine::Bounds({0, 0, 10}, {1, 1, 1}), Engine::Bounds({0, 0, -10}, {1, 1, 1}),
          Engine::Bounds({30, 0, 10}, {1, 1, 1}), Engine::Bounds({9, 0, 10}, {1, 1, 1})}) {
        EXPECT_EQ(adapter->IsBoundsVisible(box, {1, 1, 1}),
                  Engine::GeometryUtility::TestPlanesAABB(planes, box));
    }
    // Near the left edge: seen at 1, outside once the tested area shrinks.
    const Engine::Bounds edge({9, 0, 10}, {1, 1, 1});
    EXPECT_TRUE(adapter->IsBoundsVisible(edge, {1, 1, 1}));
    EXPECT_FALSE(adapter->IsBoundsVisible(edge, {2, 2, 1}));
}

TEST_F(CameraAdaptersTest, TheCullingMaskFollowsTheFidelity) {
    EXPECT_EQ(camera.CullingMask(), 1 | HighLayer);
    // Low fidelity must clear the high bit alone: 1025 becomes 1, and going back restores 1025.
    fidelity->SetIsLowFidelityMode(true);
    EXPECT_EQ(camera.CullingMask(), 1);
    fidelity->SetIsLowFidelityMode(false);
    EXPECT_EQ(camera.CullingMask(), 1 | HighLayer);
}

TEST_F(CameraAdaptersTest, FiltrationSwitchesTheAntiAliasing) {
    adapter->SwitchFiltration(true);  // without the pipeline's data: nothing
    // Added long after Initialize, so the adapter has to find this component when switching, not
    // only when it starts.
    auto& data = cameraObject.AddComponent<Engine::UniversalAdditionalCameraData>();
    adapter->SwitchFiltration(true);
    EXPECT_EQ(data.Antialiasing(), Engine::AntialiasingMode::SubpixelMorphologicalAntiAliasing);
    adapter->SwitchFiltration(false);
    EXPECT_EQ(data.Antialiasing(), Engine::AntialiasingMode::None);
}

TEST(CameraValuesTest, LerpClampsAndDoesNotWrapAngles) {
    const CameraValues a({0, 0, 0}, {0, 350, 0}, 40);
    const CameraValues b({10, 0, 0}, {0, 10, 0}, 60);
    // Angles are averaged as plain numbers: (350 + 10) / 2 = 180, where the shortest arc would
    // pass through 0. A factor of 2 is held to 1 and gives b, and -1 is held to 0 and gives a.
    EXPECT_EQ(CameraValues::Lerp(a, b, 0.5f), CameraValues({5, 0, 0}, {0, 180, 0}, 50));
    EXPECT_EQ(CameraValues::Lerp(a, b, 2), b);
    EXPECT_EQ(CameraValues::Lerp(a, b, -1), a);
}

TEST(CameraOperatorTest, NextCameraWrapsAndAloneDoesNothing) {
    Kestrel::Testing::EngineHarness engine;
    struct Case {
        int count;
        int start;
        int next;
    };
    // From index 2 of three cameras the next is 0, and from 0 it is 1. A single camera stays at 0
    // and must stay active.
    for (const Case& c : {Case{1, 0, 0}, Case{3, 2, 0}, Case{3, 0, 1}}) {
        auto& cameraOperator = GameObject::Create("Operator").AddComponent<CameraOperator>();
        for (int i = 0; i < c.count; ++i) {
            cameraOperator.cameras.emplace_back(&GameObject::Create("Camera " + std::to_string(i)));
        }
        cameraOperator.currentActiveCamera = c.start;
        // The list and the starting index are filled in first, so the operator initialises with
        // its full state.
        cameraOperator.Initialize();
        cameraOperator.NextCamera();
        EXPECT_EQ(cameraOperator.currentActiveCamera, c.next);
        for (int i = 0; i < c.count; ++i) {
            // Checks the whole list, so a camera left switched on beside the new one fails too.
            EXPECT_EQ(cameraOperator.cameras[static_cast<std::size_t>(i)]->ActiveSelf(), i == c.next);
        }
    }
}

}  // namespace
}  // namespace Kestrel
