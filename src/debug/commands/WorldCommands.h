#pragma once

#include <memory>

#include "debug/commands/DebugCommand.h"
#include "platform/di/Inject.h"

namespace Kestrel::Ecs {
class Filter;
}
namespace Cobbleton::Ecs {
class ICobbleWorld;
}

namespace Cobbleton::Cheats {

// The commands that only write requests or components of the current ECS world.
class WorldCommand : public DebugCommand {
public:
    using Dependencies = Kestrel::Di::Inject<Kestrel::Di::Optional<Ecs::ICobbleWorld>>;

protected:
    WorldCommand(std::shared_ptr<Ecs::ICobbleWorld> world, std::string key, std::string description,
                 std::string methodName);
    std::shared_ptr<Ecs::ICobbleWorld> world;
};

// Nothing in the world serves this request yet.
class ActivateEnemySpawnCommand final : public WorldCommand {
public:
    explicit ActivateEnemySpawnCommand(std::shared_ptr<Ecs::ICobbleWorld> world);
    void SetEnemySpawnActive(bool isActive);

private:
    Kestrel::Console::ConsoleMethod Method() override;
};

// Nothing in the world serves this request yet.
class GodModeCommand final : public WorldCommand {
public:
    explicit GodModeCommand(std::shared_ptr<Ecs::ICobbleWorld> world);
    void SetGodModeState(bool isActive);

private:
    Kestrel::Console::ConsoleMethod Method() override;
};

// Nothing in the world serves this request yet.
class KillAllCommand final : public WorldCommand {
public:
    explicit KillAllCommand(std::shared_ptr<Ecs::ICobbleWorld> world);
    void KillAll();

private:
    Kestrel::Console::ConsoleMethod Method() override;
};

// Nothing in the world serves these requests yet.
class LevelUpCommand final : public WorldCommand {
public:
    explicit LevelUpCommand(std::shared_ptr<Ecs::ICobbleWorld> world);
    void LevelUp();

private:
    Kestrel::Console::ConsoleMethod Method() override;
};

class LevelUpToCommand final : public WorldCommand {
public:
    explicit LevelUpToCommand(std::shared_ptr<Ecs::ICobbleWorld> world);
    // Levels below 1 ask for level 1.
    void LevelUp(int level);

private:
    Kestrel::Console::ConsoleMethod Method() override;
};

// The filters are built once, on the world current at construction.
class ChangeAttackSpeedCommand final : public WorldCommand {
public:
    explicit ChangeAttackSpeedCommand(std::shared_ptr<Ecs::ICobbleWorld> world);
    void ChangeSpeed(float speed);

private:
    Kestrel::Console::ConsoleMethod Method() override;
    Kestrel::Ecs::Filter* attackers = nullptr;
};

class ChangeMoveSpeedCommand final : public WorldCommand {
public:
    explicit ChangeMoveSpeedCommand(std::shared_ptr<Ecs::ICobbleWorld> world);
    void ChangeSpeed(int speed);

private:
    Kestrel::Console::ConsoleMethod Method() override;
    Kestrel::Ecs::Filter* movers = nullptr;
};

class SetHealthCommand final : public WorldCommand {
public:
    explicit SetHealthCommand(std::shared_ptr<Ecs::ICobbleWorld> world);
    void SetHealth(int health);

private:
    Kestrel::Console::ConsoleMethod Method() override;
};

// True lifts every spawn point's cycle limit; false leaves one cycle.
class RespawnEnemiesCommand final : public WorldCommand {
public:
    explicit RespawnEnemiesCommand(std::shared_ptr<Ecs::ICobbleWorld> world);
    void Respawn(bool isActive);

private:
    Kestrel::Console::ConsoleMethod Method() override;
};

}  // namespace Cobbleton::Cheats
