/*
 * Resolves scene and template fields that name editor data or hold whole records, and reports a
 * failure at the value that caused it where it can. A named asset is looked up in the current
 * runtime's data source, by id or by content key. A record is read first, while the model links
 * met on the way gather in a list; the links are then bound through the same source.
 */
#include "core/assets/DataAssetFields.h"

#include <algorithm>
#include <vector>

#include <fmt/format.h>

#include "platform/json/JsonException.h"
#include "platform/json/JsonSettings.h"
#include "platform/json/Reader.h"

namespace Kestrel::Detail {

IDataAssetSource& DataSourceFor(const Engine::FieldValue& value) {
    auto* source = dynamic_cast<IDataAssetSource*>(Engine::CurrentAssets().EditorData());
    // The cast gives null both when no editor data is set and when it is of another class, so both
    // end in this failure.
    if (source == nullptr) {
        value.Fail("no editor data can be named here: the application has set no data source");
    }
    return *source;
}

void FailKind(const Engine::FieldValue& value, std::string_view name, const DataAsset& asset,
              const std::type_info& wanted) {
    value.Fail(
        fmt::format("\"{}\" is a {}, not a {}", name, ShortTypeName(typeid(asset)), ShortTypeName(wanted)));
}

std::shared_ptr<DataAsset> ResolveDataField(const Engine::FieldValue& value, bool byId, std::string& name) {
    // Filled before any lookup, because the caller names the asset in its own message when the
    // class does not match.
    name = value.AsString();
    IDataAssetSource& source = DataSourceFor(value);
    if (byId) {
        auto model = source.FindModel(name);
        if (!model) {
            value.Fail(fmt::format("no data model has the id \"{}\"", name));
        }
        return model;
    }
    std::shared_ptr<DataAsset> settings;
    try {
        settings = source.LoadSettings(name);
    } catch (const std::exception& error) {
        value.Fail(fmt::format("settings \"{}\": {}", name, error.what()));
    }
    if (!settings) {
        value.Fail(fmt::format("no settings have the key \"{}\"", name));
    }
    return settings;
}

namespace {

// Fails at the value a JSON pointer inside the field points to, so the message names "message.from".
[[noreturn]] void FailAt(const Engine::FieldValue& value, const std::string& pointer,
                         const std::string& reason) {
    std::vector<std::string> segments;
    // Splits the pointer at its slashes: in "/price/1/item" the position goes 0, 6, 8 and gives
    // "price", "1" and "item". An empty pointer gives no segments, so the failure lands on the
    // field itself.
    for (std::size_t at = 0; at < pointer.size();) {
        const std::size_t end = std::min(pointer.find('/', at + 1), pointer.size());
        std::string segment = pointer.substr(at + 1, end - at - 1);
        // Undoes the escapes "~1" (slash) and "~0" (tilde). The search resumes after the replaced
        // character, so "~01" ends as "~1" and is not decoded twice.
        for (std::size_t tilde = segment.find('~'); tilde != std::string::npos;
             tilde = segment.find('~', tilde + 1)) {
            if (tilde + 1 < segment.size()) {
                segment.replace(tilde, 2, segment[tilde + 1] == '1' ? "/" : "~");
            }
        }
        segments.push_back(std::move(segment));
        at = end;
    }
    std::vector<Engine::FieldValue> chain;
    chain.reserve(segments.size() + 1);
    chain.push_back(value);
    for (const std::string& segment : segments) {
        const Engine::FieldValue& current = chain.back();
        if (current.IsArray() && !segment.empty() &&
            segment.find_first_not_of("0123456789") == std::string::npos &&
            std::stoull(segment) < current.Size()) {
            chain.push_back(current[static_cast<std::size_t>(std::stoull(segment))]);
        } else if (current.Has(segment)) {
            chain.push_back(current[std::string_view(segment)]);
        } else {
            // The rest of the path does not exist here, so the deepest value found takes the
            // failure.
            break;
        }
    }
    chain.back().Fail(reason);
}

}  // namespace

void ReadRecordField(const Engine::FieldValue& value, const std::function<void(const Json::Reader&)>& read) {
    const Json::OrderedJson node(value.Raw());
    std::vector<std::shared_ptr<DataAssetLink>> links;
    try {
        // Ends with the try block, so lookups made while binding add nothing to this list.
        const DataAssetLink::Collector collect(links);
        read(Json::Reader(node, Json::DefaultSettings));
    } catch (const Json::JsonException& error) {
        FailAt(value, error.Path(), error.Reason());
    } catch (const FormatException&) {
        throw;
    } catch (const Exception& error) {
        value.Fail(error.what());
    }
    for (const auto& link : links) {
        // Asked for per link, so a record without links reads even when no data source is set.
        auto model = DataSourceFor(value).FindModel(link->Id());
        if (!model) {
            FailAt(value, link->Field(), fmt::format("no data model has the id \"{}\"", link->Id()));
        }
        if (!link->Bind(model)) {
            FailAt(value, link->Field(),
                   fmt::format("the data model \"{}\" is a {}, not a {}", link->Id(),
                               ShortTypeName(typeid(*model)), link->ExpectedType()));
        }
    }
}

}  // namespace Kestrel::Detail
