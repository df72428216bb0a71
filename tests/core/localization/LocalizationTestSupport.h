/*
 * Gives localization tests an engine whose string tables load under the test's control. A load
 * request is recorded and its callback parked until the test calls Arrive or Fail for that
 * collection, which hands the callback a small table or an error. A request must therefore come
 * before its arrival.
 */
#pragma once

#include <exception>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/localization/LocalizationSettings.h"
#include "platform/engine/localization/StringTable.h"
#include "platform/engine/localization/StringTableProvider.h"
#include "support/EngineHarness.h"

namespace Kestrel::LocalizationTesting {

// Tables that arrive when the test says so: "UI" (play = 1, coins = 2) and "Shop" (buy = 1).
class PendingTableProvider final : public Engine::IStringTableProvider {
public:
    void LoadTable(const std::string& collection, const Engine::Locale& locale, Done done) override {
        requested.push_back(collection + "_" + locale.code);
        // Keyed by collection alone, without the locale: a second request for a collection still
        // pending replaces the first callback, which is then never called.
        pending[collection] = std::move(done);
    }

    void Arrive(const std::string& collection) {
        // The callback leaves the map before it runs, so it may request the same collection again
        // without its new entry being erased.
        auto done = Take(collection);
        std::vector<Engine::SharedTableData::Entry> keys;
        std::vector<Engine::StringTableEntry> texts;
        if (collection == "UI") {
            keys = {{1, "play"}, {2, "coins"}};
            texts = {{1, "play", "Play", false}, {2, "coins", "{0} coins", true}};
        } else {
            keys = {{1, "buy"}};
            texts = {{1, "buy", "Buy", false}};
        }
        auto shared = std::make_shared<Engine::SharedTableData>(collection, keys);
        done(std::make_shared<Engine::StringTable>(shared, "en", texts), nullptr);
    }
    void Fail(const std::string& collection, std::exception_ptr error) { Take(collection)(nullptr, error); }

    std::vector<std::string> requested;
    std::map<std::string, Done> pending;

private:
    Done Take(const std::string& collection) {
        // at() throws std::out_of_range when no load of the collection is pending, so a mistaken
        // Arrive or Fail ends the test instead of passing silently.
        auto done = std::move(pending.at(collection));
        pending.erase(collection);
        return done;
    }
};

// An engine whose one locale is "en" and whose tables come from a PendingTableProvider.
struct LocalizedEngine {
    LocalizedEngine() {
        auto& localization = engine.runtime.GetLocalization();
        localization.Configure({{"en", "English"}}, "en");
        localization.SetTableProvider(provider);
    }

    Testing::EngineHarness engine;
    std::shared_ptr<PendingTableProvider> provider = std::make_shared<PendingTableProvider>();
};

}  // namespace Kestrel::LocalizationTesting
