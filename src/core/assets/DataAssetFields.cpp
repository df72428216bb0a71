#include "core/assets/DataAssetFields.h"

#include <vector>

#include "platform/json/JsonException.h"
#include "platform/json/JsonSettings.h"
#include "platform/json/Reader.h"

namespace Kestrel::Detail {

IDataAssetSource& DataSourceFor(const Engine::FieldValue& value) {
    auto* source = dynamic_cast<IDataAssetSource*>(Engine::CurrentAssets().EditorData());
    if (source == nullptr) {
        value.Fail("no editor data can be named here: the application has set no data source");
    }
    return *source;
}

void FailKind(const Engine::FieldValue& value, std::string_view name, const DataAsset& asset,
              const std::type_info& wanted) {
    value.Fail("\"" + std::string(name) + "\" is a " + ShortTypeName(typeid(asset)) + ", not a " +
               ShortTypeName(wanted));
}

std::shared_ptr<DataAsset> ResolveDataField(const Engine::FieldValue& value, bool byId, std::string& name) {
    name = value.AsString();
    IDataAssetSource& source = DataSourceFor(value);
    if (byId) {
        auto model = source.FindModel(name);
        if (!model) {
            value.Fail("no data model has the id \"" + name + "\"");
        }
        return model;
    }
    std::shared_ptr<DataAsset> settings;
    try {
        settings = source.LoadSettings(name);
    } catch (const std::exception& error) {
        value.Fail("settings \"" + name + "\": " + error.what());
    }
    if (!settings) {
        value.Fail("no settings have the key \"" + name + "\"");
    }
    return settings;
}

void ReadRecordField(const Engine::FieldValue& value, const std::function<void(const Json::Reader&)>& read) {
    const Json::OrderedJson node(value.Raw());
    std::vector<std::shared_ptr<DataAssetLink>> links;
    try {
        const DataAssetLink::Collector collect(links);
        read(Json::Reader(node, Json::DefaultSettings));
    } catch (const Json::JsonException& error) {
        const std::string at = error.Path().empty() || error.Path() == "/" ? "" : " (at " + error.Path() + ")";
        value.Fail(error.Reason() + at);
    } catch (const FormatException&) {
        throw;
    } catch (const Exception& error) {
        value.Fail(error.what());
    }
    for (const auto& link : links) {
        auto model = DataSourceFor(value).FindModel(link->Id());
        const std::string at = " (at " + link->Field() + ")";
        if (!model) {
            value.Fail("no data model has the id \"" + link->Id() + "\"" + at);
        }
        if (!link->Bind(model)) {
            value.Fail("the data model \"" + link->Id() + "\" is a " + ShortTypeName(typeid(*model)) +
                       ", not a " + link->ExpectedType() + at);
        }
    }
}

}  // namespace Kestrel::Detail
