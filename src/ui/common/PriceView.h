#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/di/Inject.h"
#include "platform/di/MemoryPool.h"
#include "platform/engine/localization/LocalizedString.h"
#include "platform/engine/math/Color.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/scenes/Fields.h"

namespace Kestrel::Engine {
class GameObject;
class Image;
class Sprite;
class Text;
class Transform;
}  // namespace Kestrel::Engine
namespace Cobbleton::Quest {
class IHintService;
class IPopupMessage;
}  // namespace Cobbleton::Quest

namespace Cobbleton::Ui {

// One item of a price in a window: its icon and count, coloured by whether the player has enough,
// with a show-me button that leads to where the item is found and a hint shown on a tap.
class PriceView final : public Kestrel::Engine::Component {
public:
    struct Data {
        std::shared_ptr<Kestrel::Engine::Sprite> Sprite;
        int Count = 0;
        std::string ItemId;
        bool HasEnoughResources = false;
        // May be empty.
        Kestrel::Engine::LocalizedString Hint;
        // Run after the show-me asks for its hint; may be null. Compared by identity.
        std::shared_ptr<const std::function<void()>> OnShowMeTapAction;

        friend bool operator==(const Data&, const Data&) = default;
    };

    // Spawned with (parent, data).
    class Pool final : public Kestrel::Di::ObjectMemoryPool<PriceView, Kestrel::Engine::Transform*, Data> {
    protected:
        void Reinitialize(const std::shared_ptr<PriceView>& item, Kestrel::Engine::Transform* parent, Data data) override;
    };

    static void DeclareFields(Kestrel::Engine::FieldList<PriceView>& fields);
    using ConstructDependencies =
        Kestrel::Di::Inject<Kestrel::Di::Optional<Quest::IHintService>, Kestrel::Di::Optional<Quest::IPopupMessage>>;
    void Construct(std::shared_ptr<Quest::IHintService> hintService, std::shared_ptr<Quest::IPopupMessage> popupMessage);

    void OnSpawned(Kestrel::Engine::Transform* parent, Data value);
    void OnDespawned() {}
    // Asks one hint for the item's sources (not waited for), then runs the tap action.
    void ShowMe();
    // The hint as a popup, when there is one.
    void ShowHint();
    const Data& CurrentData() const { return data; }

    Kestrel::Engine::Ref<Kestrel::Engine::Image> icon;
    Kestrel::Engine::Ref<Kestrel::Engine::Text> counter;
    Kestrel::Engine::Color available = Kestrel::Engine::Color::White();
    Kestrel::Engine::Color unavailable = Kestrel::Engine::Color::Red();
    // Optional.
    Kestrel::Engine::Ref<Kestrel::Engine::GameObject> showMe;

private:
    std::shared_ptr<Quest::IHintService> hintService;
    std::shared_ptr<Quest::IPopupMessage> popupMessage;
    Data data;
};

}  // namespace Cobbleton::Ui
