/*
 * Supplies test doubles for the screen tests: two recorders that append overridden calls as text
 * in the order they arrive, and a map service whose state sits in public members. A test injects a
 * double into a window, acts, then reads or changes those members directly. Recorded lines pile up
 * until the test clears them.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Event.h"
#include "platform/engine/rendering/Texture.h"
#include "stages/map/IMapService.h"
#include "stages/map/MapData.h"
#include "support/QuietAnalyticEventsSender.h"
#include "support/QuietGameLogger.h"

namespace Cobbleton::Ui::Testing {

// Writes "open <window> <trigger>", "close <window> <trigger>", "settings change", "location close",
// "slider <window> <item> <count>".
class RecordingAnalytics final : public Cobbleton::Testing::QuietAnalyticEventsSender {
public:
    void SendWindowOpen(std::string id, Kestrel::Ui::WindowTrigger trigger) override {
        lines.push_back("open " + id + " " + std::to_string(static_cast<int>(trigger)));
    }
    void SendWindowClose(std::string id, Kestrel::Ui::WindowTrigger trigger) override {
        lines.push_back("close " + id + " " + std::to_string(static_cast<int>(trigger)));
    }
    void SendGameSettingsChange() override { lines.push_back("settings change"); }
    void SendLocationClose() override { lines.push_back("location close"); }
    void SendMenuSliderUse(std::string window, std::string item, int count) override {
        lines.push_back("slider " + window + " " + item + " " + std::to_string(count));
    }

    std::vector<std::string> lines;
};

class RecordingLogger final : public Cobbleton::Testing::QuietGameLogger {
public:
    // The view is copied into a string, so the line stays valid after the caller's buffer is gone.
    void LogMessage(std::string_view message) override { lines.emplace_back(message); }
    std::vector<std::string> lines;
};

// A map of given icons over a texture of a given size; tiles open by hand.
class FakeMapService final : public Stages::IMapService {
public:
    FakeMapService(int width, int height) : data(std::make_shared<Stages::MapData>()) {
        // The texture exists from the start, but RuntimeTexture returns built, which stays null
        // until the first UpdateRuntimeTexture.
        texture = std::make_shared<Kestrel::Engine::Texture2D>(width, height);
    }
    const std::shared_ptr<Stages::MapData>& GetMapData() const override { return data; }
    const std::shared_ptr<Kestrel::Engine::Texture2D>& RuntimeTexture() const override { return built; }
    const std::vector<std::string>& OpenedTilesId() const override { return opened; }
    bool HasRuntimeMap() const override { return hasMap; }
    // Replaces the data without raising tilesUpdated or touching hasMap; a test that needs either
    // does it itself.
    void SetMap(std::shared_ptr<Stages::MapData> mapData) override { data = std::move(mapData); }
    void AddTile(const std::string& tileId) override {
        // The id is stored before the event is raised, so a handler that reads OpenedTilesId
        // already finds it. A repeated id is added again and raises again.
        opened.push_back(tileId);
        tilesUpdated.Raise();
    }
    Stages::IconData GetPlayerIconData() override { return player; }
    void UpdateRuntimeTexture() override {
        // Repeated paints hand out the same texture pointer, so a test tells them apart by this
        // count and not by the pointer.
        ++paints;
        built = texture;
    }
    Kestrel::EventSubscription AddOnTilesUpdated(std::function<void()> handler) override {
        return tilesUpdated.Add(std::move(handler));
    }
    void RemoveOnTilesUpdated(Kestrel::EventSubscription subscription) override { tilesUpdated.Remove(subscription); }

    std::shared_ptr<Stages::MapData> data;
    std::shared_ptr<Kestrel::Engine::Texture2D> texture;
    std::shared_ptr<Kestrel::Engine::Texture2D> built;
    std::vector<std::string> opened;
    Stages::IconData player;
    bool hasMap = true;
    int paints = 0;
    Kestrel::Event<> tilesUpdated;
};

}  // namespace Cobbleton::Ui::Testing
