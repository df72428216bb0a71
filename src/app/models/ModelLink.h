#pragma once

#include <memory>
#include <string>
#include <type_traits>

#include "app/models/BaseDataModel.h"
#include "core/assets/DataAssetLink.h"
#include "platform/json/JsonFwd.h"

namespace Cobbleton::App {

// The id a link's JSON value holds (empty for null); any other kind fails the read. Kept out of the
// template so that data model headers need not see the JSON parser.
std::string ReadModelLinkId(const Kestrel::Json::Reader& reader);
// The reader's path, for the link's messages.
std::string ModelLinkPath(const Kestrel::Json::Reader& reader);
void WriteModelLinkId(Kestrel::Json::Writer& writer, const std::string& id);

// A field of a data model that names another data model by id ("itemData": "RES_WOOD"; null for none),
// as counted items, model lists and state graphs do (a state graph also names its actions and
// decisions, which are data assets of the label but no models, by their asset names). The models repository binds every link of a label
// once the label has loaded, so links may point anywhere in it, cycles included; a missing id or a
// model of another kind fails the label. The link does not own its target: the repository does.
template <class T>
class ModelLink {
public:
    ModelLink() = default;
    // A link made in code, bound already.
    explicit ModelLink(const std::shared_ptr<T>& model)
        : slot_(model ? std::make_shared<Slot>(model->Name(), std::string()) : nullptr) {
        if (model) {
            slot_->model = model;
        }
    }

    // The id as written; empty for none.
    const std::string& Id() const { return slot_ ? slot_->Id() : Empty(); }
    bool IsSet() const { return slot_ && !slot_->Id().empty(); }
    // The model once bound; null for none and before the repository bound it.
    std::shared_ptr<T> Get() const { return slot_ ? slot_->model.lock() : nullptr; }

    void ReadJsonValue(const Kestrel::Json::Reader& reader) {
        // Here rather than on the class, so that a model may link to its own kind.
        static_assert(std::is_base_of_v<Kestrel::DataAsset, T>);
        std::string id = ReadModelLinkId(reader);
        if (id.empty()) {
            slot_.reset();
            return;
        }
        slot_ = std::make_shared<Slot>(std::move(id), ModelLinkPath(reader));
        Kestrel::DataAssetLink::Collect(slot_);
    }
    void WriteJsonValue(Kestrel::Json::Writer& writer) const { WriteModelLinkId(writer, Id()); }

    friend bool operator==(const ModelLink& a, const ModelLink& b) { return a.Id() == b.Id(); }

private:
    struct Slot final : Kestrel::DataAssetLink {
        using DataAssetLink::DataAssetLink;
        bool Bind(const std::shared_ptr<Kestrel::DataAsset>& target) override {
            auto typed = std::dynamic_pointer_cast<T>(target);
            if (!typed) {
                return false;
            }
            model = std::move(typed);
            return true;
        }
        std::string ExpectedType() const override { return Kestrel::ShortTypeName(typeid(T)); }
        std::weak_ptr<T> model;
    };

    static const std::string& Empty() {
        static const std::string none;
        return none;
    }

    std::shared_ptr<Slot> slot_;
};

}  // namespace Cobbleton::App
