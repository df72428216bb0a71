#pragma once

#include "app/models/BaseDataModel.h"
#include "app/models/ModelLink.h"
#include "platform/json/Reader.h"

namespace Cobbleton::Content {

// A comics: its panels and music come with the comics' own owner.
class ComicsDataModel : public App::BaseDataModel {
public:
    void ReadJson(const Kestrel::Json::Reader&) override {}
};

// Which comics an action shows.
struct ShowComicsActionData {
    void ReadJson(const Kestrel::Json::Reader& reader) {
        reader("comicsModel", comicsModel);
        reader("shouldFadeOut", shouldFadeOut);
    }
    bool IsValid() const { return comicsModel.IsSet(); }

    App::ModelLink<ComicsDataModel> comicsModel;
    bool shouldFadeOut = false;
};

}  // namespace Cobbleton::Content
