/*
 * Gives the item tests an asset loader without content, recorders for inventory log lines and
 * analytics, and a small world to put templates in. The loader answers at once by default; a test
 * can make one key fail, or hold loads back with gated and let them go with Release. The recorders
 * append each call as a comparable struct, in call order. ItemWorld owns the world and wraps it in
 * a CobbleWorld, through which tests push their systems.
 */
#pragma once

#include <any>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/assets/IAssetLoader.h"
#include "platform/async/CompletionSource.h"
#include "items/components/CountedItems.h"
#include "items/components/ItemTemplate.h"
#include "support/QuietAnalyticEventsSender.h"
#include "support/QuietGameLogger.h"
#include "world/CobbleWorld.h"
#include "world/WorldTestSupport.h"

namespace Cobbleton::Testing {

// Serves every asset as none, at once, and remembers the keys asked for.
class NullAssetLoader final : public Kestrel::IAssetLoader {
public:
    std::vector<std::string> asked;
    // A key that fails its load.
    std::string failing;
    // While gated, loads wait for Release.
    bool gated = false;
    // One source for each load held back by the gate, in the order asked.
    std::vector<Kestrel::CompletionSource<std::any>> pending;

    void Release() {
        // The gate opens and the list is moved out before the first result is set. A load started
        // in answer to a result then completes at once and cannot grow the vector being walked.
        gated = false;
        auto waiting = std::move(pending);
        for (auto& load : waiting) {
            load.TrySetResult(std::any());
        }
    }

protected:
    Kestrel::Task<std::any> LoadContentAsync(std::string guid, Kestrel::AssetType, Kestrel::CancellationToken) override {
        asked.push_back(guid);
        // The key is already recorded here, so failed and held loads count as asked too. The
        // failing key is tested before the gate and therefore fails at once even while gated.
        if (!failing.empty() && guid == failing) {
            return Kestrel::Task<std::any>::FromException(
                std::make_exception_ptr(Kestrel::InvalidOperationException("no content " + guid)));
        }
        if (gated) {
            return pending.emplace_back().Task();
        }
        return Kestrel::Task<std::any>::FromResult(std::any());
    }
};

// The gameplay lines the inventory writes.
class RecordingGameLogger final : public QuietGameLogger {
public:
    struct Line {
        std::string id;
        int count;
        int capacity;
        std::string reason;
        friend bool operator==(const Line&, const Line&) = default;
    };
    std::vector<Line> added;
    std::vector<Line> removed;

    void LogAddResource(std::string_view id, int count, int capacity) override {
        // Additions carry no reason, so that field stays empty and both lists can share one Line
        // type.
        added.push_back({std::string(id), count, capacity, {}});
    }
    void LogRemoveResource(std::string_view id, int count, int capacity, std::string_view reason) override {
        removed.push_back({std::string(id), count, capacity, std::string(reason)});
    }
};

class RecordingAnalytics final : public QuietAnalyticEventsSender {
public:
    struct Event {
        std::string id;
        int count;
        // A plain int, because additions pass an ItemSourceType and removals a SpendResourceType;
        // the list an event is in tells which enum to read it as.
        int type;
        std::optional<std::string> originId;
        int balance;
        friend bool operator==(const Event&, const Event&) = default;
    };
    std::vector<Event> added;
    std::vector<Event> removed;

    void SendResourcesAdd(std::string id, int count, Items::ItemSourceType type, std::optional<std::string> originId,
                          int balance) override {
        added.push_back({std::move(id), count, static_cast<int>(type), std::move(originId), balance});
    }
    void SendResourcesRemove(std::string id, int count, Items::SpendResourceType type,
                             std::optional<std::string> productId, int balance) override {
        removed.push_back({std::move(id), count, static_cast<int>(type), std::move(productId), balance});
    }
};

// A world with item template entities made by hand.
struct ItemWorld {
    // The cobble is built from the world member, so world has to stay declared first.
    ItemWorld() : world(MakeWorld("Items")), cobble(std::make_shared<Ecs::CobbleWorld>(world)) {}
    // Disposal is explicit because world is a shared pointer: other holders could keep the object
    // alive past this struct.
    ~ItemWorld() { world->Dispose(); }

    // A template entity; with a ResourceTemplate unless `resource` is false.
    Entity Template(const std::string& id, bool resource = true, bool isUnlimited = false,
                    bool shouldHideOnUI = false) {
        // Without the ResourceTemplate the two flags are ignored, as they have nowhere else to go.
        const Entity entity = world->CreateEntity();
        world->GetStash<Items::ItemTemplate>().Set(entity, Items::ItemTemplate{id});
        if (resource) {
            world->GetStash<Items::ResourceTemplate>().Set(entity, Items::ResourceTemplate{isUnlimited, shouldHideOnUI});
        }
        return entity;
    }
    void Frame() { RunFrame(*world); }

    std::shared_ptr<World> world;
    std::shared_ptr<Ecs::CobbleWorld> cobble;
};

}  // namespace Cobbleton::Testing
