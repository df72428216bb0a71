#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/models/BaseDataModel.h"
#include "app/models/ModelLink.h"
#include "home/components/InhabitantRole.h"
#include "items/inventory/InventorySettings.h"
#include "platform/engine/localization/LocalizedString.h"
#include "platform/engine/math/Color.h"
#include "platform/engine/scenes/AssetReference.h"

namespace Cobbleton::Stages {

// One kind of carriage of the train, with its levels (editor data).
class CarriageDataModel : public App::BaseDataModel {
public:
    struct UpgradeDescription {
        void ReadJson(const Kestrel::Json::Reader& reader);

        Kestrel::Engine::LocalizedString description;
        std::string value;
        std::string nextValue;
    };

    struct Level {
        void ReadJson(const Kestrel::Json::Reader& reader);

        std::string id;
        // What reaching this level costs.
        std::vector<Items::CountedItemData> upgradePrice;
        int constructionTime = 0;
        // The locomotive level this level needs.
        int locomotiveLevel = 1;
        Kestrel::Engine::AssetReference skin;
        std::vector<UpgradeDescription> upgradeDescription;
    };

    void ReadJson(const Kestrel::Json::Reader& reader) override;

    virtual const std::vector<Level*>& Levels() = 0;

    // Editor tool: ids "Level 1", "Level 2", ... in order.
    void UpdateLevels();

    Kestrel::Engine::AssetReference icon;
    Kestrel::Engine::LocalizedString title;
    Kestrel::Engine::LocalizedString description;
    Kestrel::Engine::Color backgroundColor = Kestrel::Engine::Color::White();
    Kestrel::Engine::AssetReference contextIcon;
    Kestrel::Engine::AssetReference welcomeSound;
    Kestrel::Engine::AssetReference windowModule;
    Kestrel::Engine::AssetReference tabView;
    Kestrel::Engine::AssetReference stateView;
};

// The warehouse carriage ("CARRIAGE_WAREHOUSE").
class WarehouseDataModel final : public CarriageDataModel {
public:
    struct WarehouseLevel : Level {
        void ReadJson(const Kestrel::Json::Reader& reader);

        // How much of each resource the warehouse holds at this level.
        std::vector<Items::CountedItemData> capacity;
    };

    void ReadJson(const Kestrel::Json::Reader& reader) override;
    const std::vector<Level*>& Levels() override;

    std::vector<WarehouseLevel> levels;

private:
    std::vector<Level*> view;
};

// The reception carriage ("CARRIAGE_RECEPTION"), where every inhabitant arrives.
class ReceptionDataModel final : public CarriageDataModel {
public:
    void ReadJson(const Kestrel::Json::Reader& reader) override;
    const std::vector<Level*>& Levels() override;

    std::vector<Level> levels;

private:
    std::vector<Level*> view;
};

// The factory carriage ("CARRIAGE_FACTORY"): one resource per cycle, more with its workers.
class FactoryDataModel final : public CarriageDataModel {
public:
    struct FactoryLevel : Level {
        void ReadJson(const Kestrel::Json::Reader& reader);

        // The item made and its base count per cycle.
        Items::CountedItemData resource;
        // Seconds per cycle.
        float duration = 0;
        // Items the factory can hold.
        int capacity = 0;
        // Worker places.
        int crew = 0;
    };

    void ReadJson(const Kestrel::Json::Reader& reader) override;
    const std::vector<Level*>& Levels() override;

    std::vector<FactoryLevel> levels;
    Home::InhabitantRole inhabitantRole = Home::InhabitantRole::Any;
    // Shown when a collection finds no room at home.
    Kestrel::Engine::LocalizedString failedToStoreMessage;

private:
    std::vector<Level*> view;
};

struct ReservedCarriageSlotData {
    void ReadJson(const Kestrel::Json::Reader& reader);
    bool IsCarriageEmpty() const { return !carriage.IsSet(); }

    int locomotiveSlot = 1;
    bool prebuilt = false;
    App::ModelLink<CarriageDataModel> carriage;
    std::string uniqueId;
};

// The locomotive ("LOCOMOTIVE"): its levels, its reserved slots and the carriages it can take.
class LocomotiveDataModel final : public App::BaseDataModel {
public:
    static constexpr std::string_view TypeName = "LOCOMOTIVE";

    struct Level {
        void ReadJson(const Kestrel::Json::Reader& reader);

        std::string id;
        Kestrel::Engine::AssetReference skin;
        std::vector<Items::CountedItemData> price;
        int upgradeTime = 0;
        std::vector<CarriageDataModel::UpgradeDescription> upgradeDescription;
    };

    void ReadJson(const Kestrel::Json::Reader& reader) override;

    // Editor tools: ids "Уровень 1", ...; a slot numbered like the one before it (as renumbered)
    // moves one past it and loses its unique id.
    void UpdateLevels();
    void UpdateSlots();
    // Prebuilt carriages keep the ids they were given.
    void GenerateUniqueIdForPrebuiltCarriages() {}

    Kestrel::Engine::LocalizedString title;
    Kestrel::Engine::LocalizedString description;
    std::vector<Level> levels;
    Kestrel::Engine::AssetReference carriageStub;
    Kestrel::Engine::AssetReference comingSoonCarriage;
    Kestrel::Engine::LocalizedString comingSoonHint;
    std::vector<ReservedCarriageSlotData> reservedCarriageSlots;
    std::vector<App::ModelLink<CarriageDataModel>> carriages;
    Kestrel::Engine::AssetReference windowModule;
    Kestrel::Engine::AssetReference tabView;
    Kestrel::Engine::AssetReference stateView;
    Kestrel::Engine::AssetReference playerView;
    Kestrel::Engine::AssetReference contextIcon;
    Kestrel::Engine::AssetReference welcomeSound;
};

}  // namespace Cobbleton::Stages
