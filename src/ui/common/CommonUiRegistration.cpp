/*
 * Ties the component classes of the common UI to string names, and hands two settings classes to a
 * data asset registry supplied by the caller. The two functions are independent and neither calls
 * the other, so a program that needs both kinds has to make both calls.
 */
#include "ui/common/CommonUiRegistration.h"

#include "core/assets/DataAssetRegistry.h"
#include "platform/engine/injection/RegisterComponent.h"
#include "quests/hints/IHintService.h"
#include "quests/hints/IPopupMessage.h"
#include "ui/common/CommonControls.h"
#include "ui/common/FloatingText.h"
#include "ui/common/PriceView.h"
#include "ui/common/SafeAreaAndSmallComponents.h"
#include "ui/common/TransitionAndWidgets.h"

namespace Cobbleton::Ui {

// Each string is spelled exactly like its class. Renaming a class does not change its string, so
// check the data that uses the name before touching either.
void RegisterCommonUiComponents() {
    using Kestrel::Engine::RegisterComponent;
    RegisterComponent<FormattedText>("FormattedText");
    RegisterComponent<ItemView>("ItemView");
    RegisterComponent<PriceView>("PriceView");
    RegisterComponent<AnimatedToggle>("AnimatedToggle");
    RegisterComponent<ToggleSwitch>("ToggleSwitch");
    RegisterComponent<CustomSlider>("CustomSlider");
    RegisterComponent<TimedProgressBar>("TimedProgressBar");
    RegisterComponent<InteractEntityButton>("InteractEntityButton");
    RegisterComponent<Billboard>("Billboard");
    RegisterComponent<FloatingText>("FloatingText");
    RegisterComponent<ScreenSafeArea>("ScreenSafeArea");
    RegisterComponent<SlicedSlider>("SlicedSlider");
    RegisterComponent<MeshTextureAnimationControl>("MeshTextureAnimationControl");
    RegisterComponent<NextSceneButton>("NextSceneButton");
    RegisterComponent<TransitionAnimationPopup>("TransitionAnimationPopup");
    RegisterComponent<ApplicationVersionWidget>("ApplicationVersionWidget");
    RegisterComponent<TransparentGraphics>("TransparentGraphics");
    RegisterComponent<TextLinkOpener>("TextLinkOpener");
}

// No string is passed here. An entry in the pack names its class under "type", for example
// "FloatingTextSettings".
void RegisterCommonUiDataAssets(Kestrel::DataAssetRegistry& registry) { 
    registry.Register<FloatingTextSettings>();
    registry.Register<TransitionAnimationPopupSettings>();
}

}  // namespace Cobbleton::Ui
