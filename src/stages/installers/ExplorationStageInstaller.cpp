/*
 * Adds the exploration stage's bindings to those of the base installer. The stage's container gets
 * the services that several users share, and the model's sub-container gets the tile graph and the
 * system list. The tile map and the start node come from callbacks that resolve the view, so a
 * faulty tile graph shows up as an exception from TileIdNodeMap.
 */
#include "stages/installers/ExplorationStageInstaller.h"

#include <fmt/format.h>

#include "fx/VFXPlayer.h"
#include "input/handlers/GestureHandlers.h"
#include "quests/IQuestService.h"
#include "quests/hints/HintSettings.h"
#include "quests/hints/IHintService.h"
#include "platform/base/Exceptions.h"
#include "platform/di/Container.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/nav/engine/PathFinderComponent.h"
#include "stages/commands/StageCommands.h"
#include "stages/installers/ExplorationWorldSystemsInstaller.h"
#include "debug/installers/DebugConsoleInstallers.h"
#include "ui/hud/JoystickHint.h"
#include "ui/hud/OnScreenJoystick.h"
#include "ui/lockers/Lockers.h"
#include "world/randomizer/EngineRandom.h"
#include "world/randomizer/PositionRandomizer.h"

namespace Cobbleton::Stages {

namespace {

// The view's tile nodes by the name of their tile's object, which is the tile's id.
std::shared_ptr<ExplorationStageModel::TileNodeMap> TileIdNodeMap(const ExplorationStageView& view) {
    auto map = std::make_shared<ExplorationStageModel::TileNodeMap>();
    for (std::size_t i = 0; i < view.tileNodes.size(); ++i) {
        const TileNode& node = view.tileNodes[i];
        // Checked before node.tile is dereferenced below. The index in the message counts from
        // zero.
        if (!node.IsValid()) {
            throw Kestrel::ArgumentException(fmt::format("Tile node {} of the stage view has no tile", i));
        }
        const std::string& id = node.tile->GetGameObject().Name();
        // try_emplace keeps the first entry and returns false in second when the id is taken.
        // Nodes with the ids A, B, A throw at index 2.
        if (!map->try_emplace(id, node).second) {
            throw Kestrel::ArgumentException(
                fmt::format("Two tile nodes of the stage view share the tile id \"{}\"", id));
        }
    }
    return map;
}

}  // namespace

void ExplorationStageInstaller::DeclareFields(Kestrel::Engine::FieldList<ExplorationStageInstaller>& fields) {
    fields.Add("systemSettings", &ExplorationStageInstaller::systemSettings)
        .Add("joystick", &ExplorationStageInstaller::joystick);
}

void ExplorationStageInstaller::InstallBindings(Kestrel::Di::Container& c) {
    // The base call binds the model and sets up the path to InstallSubContainer, so this override
    // has to keep it.
    BaseStageInstaller::InstallBindings(c);
    c.BindFactory<LoadHomeStageCommand::Factory>().AsSingle();
    c.Bind<Kestrel::Nav::PathFinderComponent>().FromComponentInHierarchy().AsSingle();
    c.Bind<Ecs::Randomizer::IRandomizer>().To<Ecs::Randomizer::EngineRandom>().AsSingle();
    c.Bind<Ecs::Randomizer::PositionRandomizer>().AsSingle();
    if (Ui::OnScreenJoystick* stick = joystick.Get()) {
        // shared_from_this joins the ownership the joystick already has; a new shared_ptr made
        // from the raw pointer would delete it a second time.
        c.Bind<Ui::OnScreenJoystick>().FromInstance(std::static_pointer_cast<Ui::OnScreenJoystick>(stick->shared_from_this())).AsSingle().WhenInjectedInto<Locker::JoystickLocker, Ui::JoystickHint>();
        c.BindInterfacesAndSelfTo<Ui::JoystickHint>().AsSingle().NonLazy();
        c.Bind<Locker::JoystickLocker>().AsSingle();
    }
    // The tiles' containers sit below this one, not below the system group's: they and the units
    // share this effect player until the effects' installer binds the pooled one.
    c.Bind<Fx::IVFXPlayer>().To<Fx::VFXPlayer>().AsSingle().IfNotBound();
}

void ExplorationStageInstaller::InstallSubContainer(Kestrel::Di::Container& s) {
    s.Bind<ExplorationStageModel::TileNodeMap>()
        .FromMethod([](Kestrel::Di::InjectContext& context) {
            return TileIdNodeMap(*context.Resolve<ExplorationStageView>());
        })
        .AsSingle()
        .WhenInjectedInto<ExplorationStageModel>();
    s.Bind<TileNode>()
        .FromMethod([](Kestrel::Di::InjectContext& context) {
            return context.Resolve<ExplorationStageView>()->startNode;
        })
        .AsSingle()
        .WhenInjectedInto<ExplorationStageModel>();
    // Hands over a copy of the struct: its pointers still share the same settings objects, but a
    // pointer replaced in the installer afterwards does not reach the copy.
    s.Install<ExplorationWorldSystemsInstaller>(
        std::make_shared<ExplorationWorldSystemSettings>(systemSettings));
    s.Install<Cobbleton::Cheats::DebugConsoleExplorationStageInstaller>();
}

}  // namespace Cobbleton::Stages
