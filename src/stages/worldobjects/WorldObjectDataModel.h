#pragma once

#include "app/models/BaseDataModel.h"

namespace Cobbleton::Stages {

// The base of the data model of every kind of placed object (teleports, chests, resource
// containers, ...): a data model whose id is the model id of its world objects.
class WorldObjectDataModel : public App::BaseDataModel {
public:
    ~WorldObjectDataModel() override = 0;
};

inline WorldObjectDataModel::~WorldObjectDataModel() = default;

}  // namespace Cobbleton::Stages
