#pragma once

#include <memory>
#include <string>

#include "debug/commands/DebugCommand.h"
#include "platform/di/Inject.h"

namespace Cobbleton::App {
class IModelsRepository;
class ISnapshotService;
}  // namespace Cobbleton::App
namespace Cobbleton::Ecs {
class ICobbleWorld;
}
namespace Cobbleton::Fx {
class HapticSettings;
}
namespace Cobbleton::Items {
class InventoryModel;
}

namespace Cobbleton::Cheats {

// Every service is optional: a command whose service the context lacks reports it when run.

// Writes a line of each log level and an exception, then throws, so that crash reporting sees
// every kind; the console catches the throw.
class CrashReportingCommand final : public DebugCommand {
public:
    CrashReportingCommand();
    void ThrowErrors();
    int Seed() const { return seed; }

private:
    Kestrel::Console::ConsoleMethod Method() override;
    int seed = 0;
};

class LoadLocationCommand final : public DebugCommand {
public:
    using Dependencies =
        Kestrel::Di::Inject<Kestrel::Di::Optional<Ecs::ICobbleWorld>, Kestrel::Di::Optional<App::IModelsRepository>>;
    LoadLocationCommand(std::shared_ptr<Ecs::ICobbleWorld> world, std::shared_ptr<App::IModelsRepository> models);
    void LoadLocation(std::string stageId);

private:
    Kestrel::Console::ConsoleMethod Method() override;
    std::shared_ptr<Ecs::ICobbleWorld> world;
    std::shared_ptr<App::IModelsRepository> models;
};

class RemoveResourceCommand final : public DebugCommand {
public:
    using Dependencies = Kestrel::Di::Inject<Kestrel::Di::Optional<Items::InventoryModel>>;
    explicit RemoveResourceCommand(std::shared_ptr<Items::InventoryModel> inventory);
    void RemoveResource(std::string id, int count);

private:
    Kestrel::Console::ConsoleMethod Method() override;
    std::shared_ptr<Items::InventoryModel> inventory;
};

class LoadStateFromServerCommand final : public DebugCommand {
public:
    using Dependencies = Kestrel::Di::Inject<Kestrel::Di::Optional<App::ISnapshotService>>;
    explicit LoadStateFromServerCommand(std::shared_ptr<App::ISnapshotService> snapshots);
    void Load();

private:
    Kestrel::Console::ConsoleMethod Method() override;
    std::shared_ptr<App::ISnapshotService> snapshots;
};

class SaveStateToServerCommand final : public DebugCommand {
public:
    using Dependencies = Kestrel::Di::Inject<Kestrel::Di::Optional<App::ISnapshotService>>;
    explicit SaveStateToServerCommand(std::shared_ptr<App::ISnapshotService> snapshots);
    void Save();

private:
    Kestrel::Console::ConsoleMethod Method() override;
    std::shared_ptr<App::ISnapshotService> snapshots;
};

// Plays the haptic preset of a feedback type given by its number (listed in the description).
class HapticCommand final : public DebugCommand {
public:
    using Dependencies = Kestrel::Di::Inject<Kestrel::Di::Optional<Fx::HapticSettings>>;
    explicit HapticCommand(std::shared_ptr<Fx::HapticSettings> settings);
    void PlayHaptic(int index);

private:
    Kestrel::Console::ConsoleMethod Method() override;
    std::shared_ptr<Fx::HapticSettings> settings;
};

}  // namespace Cobbleton::Cheats

namespace Cobbleton::Cheats {

// Writes the debug path's equipment request for the model of that id; an unknown id does nothing.
class AddEquipCommand final : public DebugCommand {
public:
    using Dependencies =
        Kestrel::Di::Inject<Kestrel::Di::Optional<Ecs::ICobbleWorld>, Kestrel::Di::Optional<App::IModelsRepository>>;
    AddEquipCommand(std::shared_ptr<Ecs::ICobbleWorld> world, std::shared_ptr<App::IModelsRepository> models);
    void AddEquip(std::string modelId);

private:
    Kestrel::Console::ConsoleMethod Method() override;
    std::shared_ptr<Ecs::ICobbleWorld> world;
    std::shared_ptr<App::IModelsRepository> models;
};

// Asks the home to take in an inhabitant; an unknown id does nothing.
class AddInhabitantHomeCommand final : public DebugCommand {
public:
    using Dependencies =
        Kestrel::Di::Inject<Kestrel::Di::Optional<Ecs::ICobbleWorld>, Kestrel::Di::Optional<App::IModelsRepository>>;
    AddInhabitantHomeCommand(std::shared_ptr<Ecs::ICobbleWorld> world, std::shared_ptr<App::IModelsRepository> models);
    void AddInhabitant(std::string modelId);

private:
    Kestrel::Console::ConsoleMethod Method() override;
    std::shared_ptr<Ecs::ICobbleWorld> world;
    std::shared_ptr<App::IModelsRepository> models;
};

// Shows or hides the scene's frame-rate counter (the first one, inactive ones included).
class FPSCounterCommand final : public DebugCommand {
public:
    FPSCounterCommand();
    void SwitchFPSDisplay();

private:
    Kestrel::Console::ConsoleMethod Method() override;
};

}  // namespace Cobbleton::Cheats

namespace Kestrel {
template <class T>
class Task;
}

namespace Cobbleton::Cheats {

// Credits a resource as the console's own source: the item's template is loaded through the
// world first, so the credit lands a frame later (fire and forget). An unknown id does nothing.
class AddResourceCommand final : public DebugCommand {
public:
    using Dependencies =
        Kestrel::Di::Inject<Kestrel::Di::Optional<Ecs::ICobbleWorld>, Kestrel::Di::Optional<App::IModelsRepository>,
                            Kestrel::Di::Optional<Items::InventoryModel>>;
    AddResourceCommand(std::shared_ptr<Ecs::ICobbleWorld> world, std::shared_ptr<App::IModelsRepository> models,
                       std::shared_ptr<Items::InventoryModel> inventory);
    void AddResource(std::string id, int count);

private:
    Kestrel::Console::ConsoleMethod Method() override;
    Kestrel::Task<void> AddAsync(std::string id, int count);
    std::shared_ptr<Ecs::ICobbleWorld> world;
    std::shared_ptr<App::IModelsRepository> models;
    std::shared_ptr<Items::InventoryModel> inventory;
};

}  // namespace Cobbleton::Cheats

namespace Kestrel::Backend {
class IBackendApiSettings;
}
namespace Cobbleton::Ecs::Actions {
class ActionsFactory;
}
namespace Cobbleton::Content {
class ShowComicsActionData;
}

namespace Cobbleton::Cheats {

// Switches the backend settings to the offline mode (when they are not in it already).
class OfflineModeCommand final : public DebugCommand {
public:
    using Dependencies = Kestrel::Di::Inject<Kestrel::Di::Optional<Kestrel::Backend::IBackendApiSettings>>;
    explicit OfflineModeCommand(std::shared_ptr<Kestrel::Backend::IBackendApiSettings> settings);
    void GoOffline();

private:
    Kestrel::Console::ConsoleMethod Method() override;
    std::shared_ptr<Kestrel::Backend::IBackendApiSettings> settings;
};

// Shows a comic by its model id ("CO_TEST" for an empty id), fire and forget.
class ShowComicsCommand final : public DebugCommand {
public:
    static constexpr const char* DefaultComicsId = "CO_TEST";
    using Dependencies =
        Kestrel::Di::Inject<Kestrel::Di::Optional<App::IModelsRepository>, Kestrel::Di::Optional<Ecs::ICobbleWorld>,
                            Kestrel::Di::Optional<Ecs::Actions::ActionsFactory>>;
    ShowComicsCommand(std::shared_ptr<App::IModelsRepository> models, std::shared_ptr<Ecs::ICobbleWorld> world,
                      std::shared_ptr<Ecs::Actions::ActionsFactory> actionsFactory);
    void ShowComics(std::string modelId);

private:
    Kestrel::Console::ConsoleMethod Method() override;
    Kestrel::Task<void> ShowAsync(std::shared_ptr<Content::ShowComicsActionData> data);
    std::shared_ptr<App::IModelsRepository> models;
    std::shared_ptr<Ecs::ICobbleWorld> world;
    std::shared_ptr<Ecs::Actions::ActionsFactory> actionsFactory;
};

}  // namespace Cobbleton::Cheats
