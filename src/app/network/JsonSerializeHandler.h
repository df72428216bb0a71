#pragma once

#include <memory>

#include "app/network/IJsonConverter.h"
#include "app/network/IMessageHandler.h"
#include "app/network/LogHandler.h"
#include "platform/di/Inject.h"

namespace Kestrel::NetworkClient {

// Sends a payload that is not text as its JSON text, and reads an answer labelled JSON into the
// caller's type. A text payload goes out unchanged; a text result is the body text.
// An answer that cannot be read is a warning naming the answer's text and the reading error,
// except in the client whose texts stop after their first line (LogHandler::Options): there the
// warning names neither, since account answers carry credentials.
class JsonSerializeHandler final : public IMessageHandler {
public:
    using Dependencies = Di::Inject<std::shared_ptr<IMessageHandler>, std::shared_ptr<IJsonConverter>,
                                    Di::Optional<LogHandler::Options>, Di::Optional<ICredentials>>;
    JsonSerializeHandler(std::shared_ptr<IMessageHandler> wrapped,
                         std::shared_ptr<IJsonConverter> jsonConverter,
                         std::shared_ptr<LogHandler::Options> options = nullptr,
                         std::shared_ptr<ICredentials> credentials = nullptr);

    Task<AnyResponse> SendCoreAsync(RequestContextPtr ctx, ResultType result) override;

    // "Content-Type" is "application/json" as a whole value, case ignored.
    static bool IsJson(const IResponse& response);

private:
    std::shared_ptr<IMessageHandler> wrapped_;
    std::shared_ptr<IJsonConverter> jsonConverter_;
    bool showsAnswers_;
    std::shared_ptr<ICredentials> credentials_;
};

}  // namespace Kestrel::NetworkClient
