#pragma once

#include <string>

#include "platform/json/JsonFwd.h"

namespace Cobbleton::App {

// The base of plain saved records that carry an id.
class BaseState {
public:
    virtual ~BaseState() = default;

    std::string id;

    virtual void WriteJson(Kestrel::Json::Writer& writer) const;
    virtual void ReadJson(const Kestrel::Json::Reader& reader);
};

}  // namespace Cobbleton::App
