/*
 * Builds a dependency container around a content double, recording loggers and a default settings
 * object, then starts it on a frame loop that tests step by hand. Tests resolve the real services
 * from that container, drive them by running frames, and afterwards read what the doubles
 * recorded. The fixture and the container share the same instances, so a test can queue behaviour
 * or change a setting after the container has started.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/addressables/AddressableAssetLoader.h"
#include "core/addressables/AddressableInstaller.h"
#include "core/addressables/AddressablesTestSupport.h"
#include "core/addressables/HandleMemoryCache.h"
#include "core/addressables/IAddressableInitializer.h"
#include "core/addressables/IAssetDownloader.h"
#include "platform/addressables/FakeContentSystem.h"
#include "platform/di/Container.h"

namespace Kestrel::AddressableAssets::Testing {

// The addressable layer as the boot installs it, over the content double: eight frames a second.
class AddressablesFixture : public testing::Test {
protected:
    AddressablesFixture() {
        content->SetFailedOperationHandler(nullptr);
        container->Bind<Content::IContentSystem>().FromInstance(content).AsSingle();
        container->Bind<IClientLogger>().FromInstance(clientLog).AsSingle();
        container->Bind<IDownloadReport>().FromInstance(report).AsSingle();
        container->Install<AddressableInstaller>(settings);
        container->Bind<HandleMemoryCache>().AsSingle();
        container->Bind<AddressableAssetLoader>().AsSingle();
        container->Start(&harness.loop);
    }
    ~AddressablesFixture() override { container->Teardown(); }

    // Works in the member initialisers of a derived fixture too, because this base constructor has
    // by then bound everything and started the container.
    template <class T>
    std::shared_ptr<T> Get() {
        return container->Resolve<T>();
    }

    // The statistic lines of the client log, split into message and JSON.
    struct Statistic {
        std::string message;
        std::string json;
    };
    // Splits at the first " {": the space is dropped and the brace stays with the JSON, so `Finish
    // download content {"keys":...}` gives the message "Finish download content". Lines without
    // that mark are skipped.
    std::vector<Statistic> Statistics() const {
        std::vector<Statistic> found;
        for (const auto& line : clientLog->lines) {
            const auto brace = line.find(" {");
            if (brace != std::string::npos) {
                found.push_back(Statistic{line.substr(0, brace), line.substr(brace + 1)});
            }
        }
        return found;
    }
    std::vector<std::string> StatisticMessages() const {
        std::vector<std::string> messages;
        for (const auto& statistic : Statistics()) {
            messages.push_back(statistic.message);
        }
        return messages;
    }
    // One entry per call of that kind, in call order, so a repeated query shows up as a repeated
    // entry.
    std::vector<std::vector<std::string>> KeysOf(Content::ContentOperationKind kind) const {
        std::vector<std::vector<std::string>> keys;
        for (const auto& call : content->Calls()) {
            if (call.kind == kind) {
                keys.push_back(call.keys);
            }
        }
        return keys;
    }

    // Declared before the content, whose initialiser takes this harness's loop.
    Kestrel::Testing::FrameHarness harness{0.125f};
    std::shared_ptr<Content::FakeContentSystem> content =
        std::make_shared<Content::FakeContentSystem>(harness.loop);
    std::shared_ptr<Settings::AddressableSettings> settings =
        std::make_shared<Settings::AddressableSettings>();
    std::shared_ptr<RecordingClientLogger> clientLog = std::make_shared<RecordingClientLogger>();
    std::shared_ptr<RecordingDownloadReport> report = std::make_shared<RecordingDownloadReport>();
    std::shared_ptr<Di::Container> container = Di::Container::Create();
};

}  // namespace Kestrel::AddressableAssets::Testing
