/*
 * Declares the three stages in the life of the player's unit: loading saved state, building the
 * entity and taking it apart. PlayerUnitStateLoader turns a PlayerUnitState into
 * PlayerUnitCreationData, which PlayerFactory::Create takes by non-const reference along with a
 * position, a rotation and a team. The loader derives from UnitStateLoader, while the factory and
 * the disposer hold a UnitFactory and a UnitDisposer for the general unit work. Each class lists
 * its constructor parameters in Dependencies in the same order, so a change to one list has to be
 * made in the other.
 */
#pragma once

#include <memory>

#include "items/components/ItemLoaders.h"
#include "items/equipment/EquipmentFactory.h"
#include "items/equipment/EquipmentStateLoader.h"
#include "platform/di/Inject.h"
#include "units/UnitFactory.h"
#include "units/UnitStateLoader.h"
#include "units/player/PlayerUnitCreationData.h"
#include "units/records/PlayerUnitState.h"

namespace Kestrel::Di {
// A forward declaration is enough here because a shared_ptr to an incomplete type can be declared
// and stored. Code that calls into these classes needs their full headers.
class Instantiator;
}
namespace Cobbleton::Audio {
class PlayerAudioFeedbackSettings;
}
namespace Cobbleton::Items {
class InventoryModel;
class ItemTemplateLoader;
}

namespace Cobbleton::Units {

// Loads the player's saved unit: the model's levels onto its template entity, then the owned tools
// and equipment. A level past the model's levels, an unknown model or a missing asset fails the load.
class PlayerUnitStateLoader : public UnitStateLoader<PlayerUnitCreationData, PlayerUnitState> {
public:
    using Dependencies =
        Kestrel::Di::Inject<std::shared_ptr<Kestrel::IAssetLoader>,
                            std::shared_ptr<Ecs::Database::IRuntimeDatabase>,
                            std::shared_ptr<App::IModelsRepository>, std::shared_ptr<Items::ToolStateLoader>,
                            std::shared_ptr<Items::EquipmentStateLoader>, std::shared_ptr<UnitSettings>,
                            Kestrel::Di::Optional<Items::ItemTemplateLoader>>;
    // No field of this class keeps database or models. The last two arguments default to null for
    // construction by hand; through injection only the item loader is optional.
    PlayerUnitStateLoader(std::shared_ptr<Kestrel::IAssetLoader> assetLoader,
                          std::shared_ptr<Ecs::Database::IRuntimeDatabase> database,
                          std::shared_ptr<App::IModelsRepository> models,
                          std::shared_ptr<Items::ToolStateLoader> toolLoader,
                          std::shared_ptr<Items::EquipmentStateLoader> equipmentLoader,
                          std::shared_ptr<UnitSettings> settings = nullptr,
                          std::shared_ptr<Items::ItemTemplateLoader> itemLoader = nullptr);

protected:
    // Both world and state are passed by reference into a task, so they must stay alive until it
    // finishes if the body uses them after a suspension.
    Kestrel::Task<std::shared_ptr<PlayerUnitCreationData>> LoadInternalAsync(
        Kestrel::Ecs::World& world, const PlayerUnitState& state, Kestrel::Ecs::Entity templateEntity,
        Kestrel::CancellationToken token) override;

private:
    std::shared_ptr<Items::ToolStateLoader> toolLoader_;
    std::shared_ptr<Items::EquipmentStateLoader> equipmentLoader_;
    // Fields are initialised in declaration order, so the two item loaders above are set before
    // this one even though the constructor takes assetLoader first.
    std::shared_ptr<Kestrel::IAssetLoader> assetLoader_;
    std::shared_ptr<UnitSettings> settings_;
    // Can be null, since the dependency is optional.
    std::shared_ptr<Items::ItemTemplateLoader> itemLoader_;
};

// Takes the player's unit apart with its owned tools and equipment.
class PlayerUnitDisposer {
public:
    using Dependencies = Kestrel::Di::Inject<std::shared_ptr<UnitDisposer>>;
    explicit PlayerUnitDisposer(std::shared_ptr<UnitDisposer> unitDisposer);
    // Virtual, so a derived disposer deleted through this type still runs its own destructor.
    virtual ~PlayerUnitDisposer() = default;

    // Removes every owned tool and equipment entity that is still alive.
    virtual void DisposeEquipment(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity entity);
    virtual void Dispose(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity entity);

private:
    std::shared_ptr<UnitDisposer> unitDisposer_;
};

// Builds the player's unit: a unit of its level's stats plus the player's own parts.
class PlayerFactory {
public:
    using Dependencies =
        Kestrel::Di::Inject<std::shared_ptr<UnitFactory>, std::shared_ptr<Kestrel::Di::Instantiator>,
                            std::shared_ptr<UnitSettings>, std::shared_ptr<Items::InventoryModel>,
                            std::shared_ptr<Items::ToolFactory>, std::shared_ptr<Items::EquipmentFactory>,
                            Kestrel::Di::Optional<Audio::PlayerAudioFeedbackSettings>>;
    // Unlike the loader's constructor, this one has no default arguments: a caller without audio
    // feedback has to pass null for it explicitly.
    PlayerFactory(std::shared_ptr<UnitFactory> unitFactory,
                  std::shared_ptr<Kestrel::Di::Instantiator> instantiator,
                  std::shared_ptr<UnitSettings> settings, std::shared_ptr<Items::InventoryModel> inventory,
                  std::shared_ptr<Items::ToolFactory> toolFactory,
                  std::shared_ptr<Items::EquipmentFactory> equipmentFactory,
                  std::shared_ptr<Audio::PlayerAudioFeedbackSettings> audioFeedback);
    virtual ~PlayerFactory() = default;

    // A level index outside the template's levels throws before anything is made.
    virtual Kestrel::Ecs::Entity Create(Kestrel::Ecs::World& world, PlayerUnitCreationData& data,
                                        Kestrel::Engine::Vector3 position,
                                        Kestrel::Engine::Quaternion rotation, Kestrel::Ecs::Entity team);

private:
    std::shared_ptr<UnitFactory> unitFactory_;
    std::shared_ptr<Kestrel::Di::Instantiator> instantiator_;
    std::shared_ptr<UnitSettings> settings_;
    std::shared_ptr<Items::InventoryModel> inventory_;
    std::shared_ptr<Items::ToolFactory> toolFactory_;
    std::shared_ptr<Items::EquipmentFactory> equipmentFactory_;
    // Can be null when no settings are registered, as Dependencies marks it optional.
    std::shared_ptr<Audio::PlayerAudioFeedbackSettings> audioFeedback_;
};

}  // namespace Cobbleton::Units
