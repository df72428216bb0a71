/*
 * Loads the project's window and module templates through a real engine runtime and checks that
 * the references and tuning values their components need were read, then gives the reader one bad
 * template and checks the error text. Both tests register the component types first, then build an
 * engine over a folder, then load by template path. The first reads the project's assets
 * directory, the second a temporary folder holding a single JSON file.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "home/ui/CarriageView.h"
#include "home/ui/CarriageWindow.h"
#include "home/ui/FactoryModule.h"
#include "home/ui/ReceptionWindow.h"
#include "platform/engine/injection/Context.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/scenes/Template.h"
#include "platform/engine/scenes/TemplateLibrary.h"
#include "support/EngineHarness.h"
#include "support/TempFolder.h"
#include "ui/common/CommonUiRegistration.h"
#include "ui/hud/HUDResourceAnimator.h"
#include "ui/hud/HudVFXPlayer.h"
#include "platform/engine/scenes/ComponentRegistry.h"
#include "ui/screens/ResizableWindowView.h"

namespace Cobbleton::Home {
namespace {

// Both tests call this, so when they run in one process the registrations have to bear being
// repeated. It must come before a Load, which builds components from the type names in the
// template.
void RegisterAll() {
    Kestrel::Engine::RegisterContextComponents();
    Ui::RegisterCommonUiComponents();
    Kestrel::Engine::ComponentRegistry::Global().Register<Ui::ResizableWindowView>("ResizableWindowView");
    Ui::RegisterHudEffectComponents();
    RegisterHomeUiComponents();
    RegisterCarriageWindowComponents();
}

TEST(ReceptionFactoryTemplatesTest, ThePacksWindowAndModulesReadWithWhatTheyNeed) {
    RegisterAll();
    Kestrel::Testing::EngineHarness engine({COBBLETON_ASSETS_DIR});
    auto& templates = engine.runtime.GetTemplates();

    Kestrel::Engine::GameObject& window = templates.Load("Windows/ReceptionWindow").Root();
    auto* reception = window.GetComponent<ReceptionWindow>();
    // Fatal, because the lines below dereference the pointer. The field checks use EXPECT instead,
    // so one run reports all the references that did not resolve.
    ASSERT_NE(reception, nullptr);
    EXPECT_FLOAT_EQ(reception->visibilityThreshold, 0.75f);
    EXPECT_NE(reception->content.Get(), nullptr);
    EXPECT_NE(reception->resizableWindowView.Get(), nullptr);
    EXPECT_NE(reception->scrollRect.Get(), nullptr);
    EXPECT_NE(reception->viewport.Get(), nullptr);
    EXPECT_NE(reception->layoutGroup.Get(), nullptr);
    EXPECT_NE(reception->level.localizeEvent.Get(), nullptr);
    auto* provider = window.GetComponent<ReceptionWindowComponentProvider>();
    ASSERT_NE(provider, nullptr);
    EXPECT_FLOAT_EQ(provider->GetData().upgradeResortDelay, 1.0f);
    auto* installer = window.GetComponent<ReceptionWindowInstaller>();
    ASSERT_NE(installer, nullptr);
    ASSERT_NE(installer->inhabitantSlot.Get(), nullptr);
    EXPECT_NE(installer->priceView.Get(), nullptr);
    const InhabitantSlot& slot = *installer->inhabitantSlot;
    // Adding a role means a new entry in the template's table and a new count here.
    EXPECT_EQ(slot.iconBackgroundColors.size(), 4u) << "a colour for each role";
    EXPECT_EQ(slot.roleIcons.size(), 4u);
    // The references have unrelated pointer types, so they are cast to const void* to fit one
    // list; only null or not null matters.
    for (const auto* part : {static_cast<const void*>(slot.button.Get()), static_cast<const void*>(slot.priceViewsRoot.Get()),
                             static_cast<const void*>(slot.maxLevel.Get()), static_cast<const void*>(slot.limitLevel.Get()),
                             static_cast<const void*>(slot.nextStat.Get()), static_cast<const void*>(slot.isNewTag.Get()),
                             static_cast<const void*>(slot.workingTag.Get()), static_cast<const void*>(slot.rectTransform.Get())}) {
        EXPECT_NE(part, nullptr);
    }

    Kestrel::Engine::GameObject& receptionModule = templates.Load("Train/ReceptionModule").Root();
    ASSERT_NE(receptionModule.GetComponent<ReceptionModule>(), nullptr);
    EXPECT_NE(receptionModule.GetComponent<ReceptionModule>()->upgradeDescriptionPanel.Get(), nullptr);

    Kestrel::Engine::GameObject& factoryModule = templates.Load("Train/FactoryModule").Root();
    auto* factory = factoryModule.GetComponent<FactoryModule>();
    ASSERT_NE(factory, nullptr);
    EXPECT_EQ(factory->workerViews.size(), 4u);
    EXPECT_NE(factory->resourceAnimationOrigin.Get(), nullptr);
    ASSERT_NE(factory->popup.Get(), nullptr);
    const FactoryActionPopup& popup = *factory->popup;
    // The two placeholders take the count and the capacity, so 3 of 10 reads "3/10".
    EXPECT_EQ(popup.counterFormat, "{0}/{1}");
    EXPECT_EQ(popup.timers.size(), 3u);
    EXPECT_NE(popup.pause, nullptr);
    EXPECT_NE(popup.clock, nullptr);
    EXPECT_NE(popup.collectAnimation.Get(), nullptr);
    EXPECT_NE(popup.timer.Get(), nullptr);
    // This provider is looked up on the popup's own object, not on the module's root.
    EXPECT_NE(factory->popup->GetGameObject().GetComponent<FactoryModuleComponentProvider>(), nullptr);

    Kestrel::Engine::GameObject& flying = templates.Load("Ui/CarriageFlyingView").Root();
    EXPECT_NE(flying.GetComponent<Ui::HUDResourceAnimationView>(), nullptr);
}

TEST(ReceptionFactoryTemplatesTest, ACounterFormatThatTakesNoCountAndCapacityFailsTheReadNamingItsObject) {
    RegisterAll();
    // Declared before the engine, so the folder is destroyed after it.
    Kestrel::Testing::TempFolder folder;
    // An ofstream does not create missing directories, so the subfolder has to exist before the
    // file is opened.
    std::filesystem::create_directories(folder.Path() / "templates");
    // The stream is a temporary: it is flushed and closed at the end of this statement, before the
    // engine reads the folder. The format's {2} asks for a third argument, while a counter has
    // only {0} and {1}.
    std::ofstream(folder.Path() / "templates" / "Popup.json")
        << R"({"root": {"name": "BrokenPopup", "components": [{"type": "FactoryActionPopup", "fields": {"counterFormat": "{2} left"}}]}})";
    Kestrel::Testing::EngineHarness engine({folder.Path()});
    try {
        engine.runtime.GetTemplates().Load("Popup");
        // FAIL returns from the test by default and does not throw, so the handler below does not
        // swallow it.
        FAIL() << "the template was read";
    } catch (const std::exception& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find("BrokenPopup"), std::string::npos) << message;
        EXPECT_NE(message.find("counterFormat"), std::string::npos) << message;
    }
}

}  // namespace
}  // namespace Cobbleton::Home
