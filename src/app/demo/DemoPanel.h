#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/backend/BackendApiSettings.h"
#include "app/models/BaseDataModel.h"
#include "app/models/ModelLink.h"
#include "core/assets/DataAssetFields.h"
#include "platform/engine/objects/Component.h"
#include "platform/json/SubTypeConverter.h"

// The pack's demo scene: one panel whose fields use every kind of editor reference, and a button
// wired to it in the file. It stands where the game's first windows will stand.
namespace Cobbleton::App::Demo {

// A page of the demo: a title and the page after it.
class DemoPageDataModel final : public BaseDataModel {
public:
    std::string title;
    ModelLink<DemoPageDataModel> next;
    void ReadJson(const Kestrel::Json::Reader& reader) override;
};

// What the panel says, told apart by "type": "greeting", "countdown" or "pageTitle".
class DemoMessage {
public:
    using JsonConverterBase = DemoMessage;
    virtual ~DemoMessage() = default;
    virtual std::string Text() const = 0;
    virtual void ReadJson(const Kestrel::Json::Reader& reader);

    std::string type;
};

class GreetingMessage final : public DemoMessage {
public:
    std::string Text() const override { return text; }
    void ReadJson(const Kestrel::Json::Reader& reader) override;
    std::string text;
};

class CountdownMessage final : public DemoMessage {
public:
    std::string Text() const override;
    void ReadJson(const Kestrel::Json::Reader& reader) override;
    int from = 3;
};

// The title of a page it links to.
class PageTitleMessage final : public DemoMessage {
public:
    std::string Text() const override;
    void ReadJson(const Kestrel::Json::Reader& reader) override;
    ModelLink<DemoPageDataModel> page;
};

class DemoMessageConverter final : public Kestrel::Json::SubTypeConverter<DemoMessage> {
public:
    std::string_view TypeName() const override { return "type"; }
    std::shared_ptr<DemoMessage> Create(const std::optional<std::string>& subTypeName) const override;
};

// Shows a page when told to (by its button): the page's title, its message and the backend mode.
class DemoPanel final : public Kestrel::Engine::Component {
public:
    static void DeclareFields(Kestrel::Engine::FieldList<DemoPanel>& fields) {
        fields.Add("backendSettings", &DemoPanel::backendSettings)
            .Add("firstPage", &DemoPanel::firstPage)
            .Add("message", &DemoPanel::message)
            .Method("ShowPage", &DemoPanel::ShowPage);
    }

    // Page 1 is the first page, 2 the one it links to, and so on.
    void ShowPage(int number);
    // The lines shown so far.
    const std::vector<std::string>& Shown() const { return shown; }

    std::shared_ptr<Kestrel::Backend::BackendApiSettings> backendSettings;
    std::shared_ptr<DemoPageDataModel> firstPage;
    std::shared_ptr<DemoMessage> message;

private:
    std::vector<std::string> shown;
};

// The demo's component and its message reader, for the pack's scene files (idempotent).
void RegisterDemoContent();

}  // namespace Cobbleton::App::Demo
