/*
 * Runs UIStageInstaller against a real container and engine, with a camera and a rectangle utility
 * replaced by small fakes. The first test fills in the installer's fields, installs the bindings,
 * then resolves the message display and looks at the objects that appeared in the scene. The
 * second leaves the floating text fields unset and expects the display binding to be absent. In
 * both, the container gets the engine's object model before the installer runs and is torn down
 * while the engine is still alive.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "camera/CameraInterfaces.h"
#include "camera/IUiCamera.h"
#include "platform/di/Container.h"
#include "platform/engine/objects/EngineObjectModel.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/tween/TweenManager.h"
#include "support/EngineHarness.h"
#include "ui/UIInstallers.h"
#include "ui/WindowPathCache.h"
#include "ui/common/CommonUiRegistration.h"
#include "ui/common/FloatingText.h"

namespace Kestrel::Ui {
namespace {

using Engine::GameObject;

// Records the name of each canvas it is given, in call order, so a test can check both which
// canvases were bound and in what sequence. The other answers are plain zeros.
class BindingCamera final : public IUiCamera {
public:
    void Bind(Engine::Canvas& canvas) override { bound.push_back(canvas.GetGameObject().Name()); }
    float PixelWidth() const override { return 0; }
    float PixelHeight() const override { return 0; }
    Engine::Vector3 Position() const override { return {}; }
    Engine::Vector3 Velocity() const override { return {}; }
    std::int32_t CullingMask() const override { return 0; }
    std::vector<std::string> bound;
};

// Turns a position into a local point by dropping z and ignoring the rectangle, so (3, 4, 9)
// becomes (3, 4). This keeps camera projection out of the test.
class FlatRectUtility final : public ICameraRectTransformUtility {
public:
    Engine::Vector2 MainWorldToLocalInRectangle(const Engine::RectTransform&, Engine::Vector3 p) const override {
        return {p.x, p.y};
    }
    Engine::Vector2 WorldToLocalInRectangle(const Engine::RectTransform&, Engine::Vector3 p) const override {
        return {p.x, p.y};
    }
    Engine::Vector2 ScreenToLocalInRectangle(const Engine::RectTransform&, Engine::Vector3 p) const override {
        return {p.x, p.y};
    }
    bool RectangleContainsScreenPoint(const Engine::RectTransform&, Engine::Vector2) const override { return true; }
};

// Makes a canvas on a top-level object of its own. The name matters, since BindingCamera reports
// canvases by it.
Engine::Canvas& MakeCanvas(const char* name) {
    GameObject& object = GameObject::Create(name);
    object.AddComponent<Engine::RectTransform>();
    return object.AddComponent<Engine::Canvas>();
}

TEST(UIStageInstallerTest, BindsTheMessageDisplayOverItsPoolOfFloatingTexts) {
    Kestrel::Testing::EngineHarness engine;
    // Declared after the engine because it is built on the engine's frame loop, and therefore
    // destroyed before it.
    Tween::TweenManager tweens{engine.frames.loop};
    Cobbleton::Ui::RegisterCommonUiComponents();
    auto container = Di::Container::Create();
    container->SetObjectModel(engine.runtime.GetObjectModel());
    auto camera = std::make_shared<BindingCamera>();
    // Both fakes are bound before InstallBindings, so they are in place for whatever the installer
    // sets up.
    container->Bind<IUiCamera>().FromInstance(camera).AsSingle();
    container->Bind<ICameraRectTransformUtility>().FromInstance(std::make_shared<FlatRectUtility>()).AsSingle();

    GameObject& prototype = GameObject::Create("FloatingText");
    prototype.AddComponent<Engine::RectTransform>();
    GameObject& label = GameObject::Create("Label", &prototype.GetTransform());
    label.AddComponent<Engine::RectTransform>();
    auto& floating = prototype.AddComponent<Cobbleton::Ui::FloatingText>();
    // The text field is wired by hand to the label on the child object, as no prefab does it here.
    floating.text = &label.AddComponent<Engine::Text>();
    // The prototype serves as a pattern to copy and should not take part in the scene itself.
    prototype.SetActive(false);

    auto& installer = GameObject::Create("UI").AddComponent<UIStageInstaller>();
    installer.windowPathCache = std::make_shared<WindowPathResourceCache>();
    installer.floatingText = &floating;
    installer.floatingTextSettings = std::make_shared<Cobbleton::Ui::FloatingTextSettings>();
    installer.floatTextRect = &MakeCanvas("FloatingTextCanvas");
    installer.stageHudCanvas = &MakeCanvas("StageHud");
    installer.InstallBindings(*container);

    auto display = container->Resolve<Cobbleton::Ui::IMessageDisplay>();
    ASSERT_NE(display, nullptr);
    // The HUD canvas is expected first, although the floating text canvas was assigned first
    // above. The comparison is order-sensitive.
    EXPECT_EQ(camera->bound, (std::vector<std::string>{"StageHud", "FloatingTextCanvas"}));
    std::vector<Cobbleton::Ui::FloatingText*> texts;
    // The second argument includes inactive objects, which is needed to see texts waiting in the
    // pool.
    GameObject::FindObjectsOfType(texts, true);
    int pooled = 0;
    for (auto* text : texts) {
        const Engine::Transform* parent = text->GetTransform().Parent();
        // Counts only texts directly under the pool object. The prototype is found as well but has
        // no parent, which is why the pointer is tested before its name is read.
        pooled += parent && parent->GetGameObject().Name() == UIStageInstaller::FloatingTextPoolGO ? 1 : 0;
    }
    EXPECT_EQ(pooled, 3);

    GameObject& anchor = GameObject::Create("Anchor");
    display->DisplayAmount(3, anchor.GetTransform());
    // The canvas had no children until now, so the single child is the text shown for the amount
    // 3.
    EXPECT_EQ(installer.floatTextRect->GetTransform().ChildCount(), 1);
    container->Teardown();
}

// Only the path cache is set here; the floating text, its settings and both canvases stay
// unassigned. Installing must still succeed.
TEST(UIStageInstallerTest, AStageWithoutFloatingTextsBindsNoDisplay) {
    Kestrel::Testing::EngineHarness engine;
    auto container = Di::Container::Create();
    container->SetObjectModel(engine.runtime.GetObjectModel());
    auto& installer = GameObject::Create("UI").AddComponent<UIStageInstaller>();
    installer.windowPathCache = std::make_shared<WindowPathResourceCache>();
    installer.InstallBindings(*container);
    EXPECT_FALSE(container->HasBinding<Cobbleton::Ui::IMessageDisplay>());
    container->Teardown();
}

}  // namespace
}  // namespace Kestrel::Ui
