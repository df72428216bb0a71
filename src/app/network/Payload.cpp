#include "app/network/Payload.h"

namespace Kestrel::NetworkClient {

const std::string& Payload::Text() const {
    static const std::string empty;
    return text_ ? *text_ : empty;
}

void Payload::WriteJson(Json::Writer& writer) const {
    if (record_) {
        record_->Write(writer);
    } else if (text_) {
        writer.String(*text_);
    } else {
        writer.Null();
    }
}

}  // namespace Kestrel::NetworkClient
