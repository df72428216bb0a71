/*
 * Reads the demo's pages and messages from JSON and turns them into one logged line per ShowPage
 * call. The converter picks a message class from the "type" text, the object reads its own fields
 * on top of the base's, and the panel later asks it for its text. RegisterDemoContent makes the
 * panel and the converter known.
 */
#include "app/demo/DemoPanel.h"

#include "platform/engine/Debug.h"
#include "platform/engine/scenes/ComponentRegistry.h"
#include "platform/json/Reader.h"

namespace Cobbleton::App::Demo {

using namespace Kestrel;

void DemoPageDataModel::ReadJson(const Json::Reader& reader) {
    reader("title", title);
    reader("next", next);
}

void DemoMessage::ReadJson(const Json::Reader& reader) {
    reader("type", type);
}

void GreetingMessage::ReadJson(const Json::Reader& reader) {
    DemoMessage::ReadJson(reader);
    reader("text", text);
}

std::string CountdownMessage::Text() const {
    std::string text;
    // With from = 3 this gives "3... 2... 1... go"; zero or a negative count skips the loop and
    // gives just "go".
    for (int i = from; i > 0; --i) {
        text += std::to_string(i) + "... ";
    }
    return text + "go";
}

void CountdownMessage::ReadJson(const Json::Reader& reader) {
    DemoMessage::ReadJson(reader);
    reader("from", from);
}

std::string PageTitleMessage::Text() const {
    const auto linked = page.Get();
    return linked ? linked->title : std::string();
}

void PageTitleMessage::ReadJson(const Json::Reader& reader) {
    DemoMessage::ReadJson(reader);
    reader("page", page);
}

std::shared_ptr<DemoMessage> DemoMessageConverter::Create(
    const std::optional<std::string>& subTypeName) const {
    if (subTypeName == "greeting") {
        return std::make_shared<GreetingMessage>();
    }
    if (subTypeName == "countdown") {
        return std::make_shared<CountdownMessage>();
    }
    if (subTypeName == "pageTitle") {
        return std::make_shared<PageTitleMessage>();
    }
    throw Json::JsonException("Unknown message type " + subTypeName.value_or("(none)"), "");
}

void DemoPanel::ShowPage(int number) {
    std::shared_ptr<DemoPageDataModel> page = firstPage;
    // ShowPage(3) follows two links. The walk stops at the first missing page, whose title then
    // prints as "-".
    for (int i = 1; i < number && page; ++i) {
        page = page->next.Get();
    }
    // A panel without settings counts as online.
    const std::string mode = backendSettings && backendSettings->IsOfflineMode() ? "offline" : "online";
    const std::string line = "demo: page " + std::to_string(number) + " \"" + (page ? page->title : "-") +
                             "\": " + (message ? message->Text() : "") + " (" + mode + ")";
    shown.push_back(line);
    Engine::Debug::Log(line);
}

void RegisterDemoContent() {
    Engine::ComponentRegistry::Global().Register<DemoPanel>("DemoPanel");
    // An already attached converter is kept, so a repeated call doesn't replace it.
    if (Json::AttachedConverter<std::shared_ptr<DemoMessage>>() == nullptr) {
        Json::AttachConverter<std::shared_ptr<DemoMessage>>(std::make_shared<DemoMessageConverter>());
    }
}

}  // namespace Cobbleton::App::Demo
