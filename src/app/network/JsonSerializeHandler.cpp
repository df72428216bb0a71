#include "app/network/JsonSerializeHandler.h"

#include <string>

#include "app/network/NetworkConstants.h"
#include "platform/base/Exceptions.h"
#include "platform/bytes/Utf8.h"
#include "platform/engine/Debug.h"
#include "platform/json/JsonException.h"

namespace Kestrel::NetworkClient {
namespace {

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace

JsonSerializeHandler::JsonSerializeHandler(std::shared_ptr<IMessageHandler> wrapped,
                                           std::shared_ptr<IJsonConverter> jsonConverter,
                                           std::shared_ptr<LogHandler::Options> options,
                                           std::shared_ptr<ICredentials> credentials)
    : wrapped_(std::move(wrapped)),
      jsonConverter_(std::move(jsonConverter)),
      showsAnswers_(!options || options->detail == LogHandler::Detail::Full),
      credentials_(std::move(credentials)) {
    if (!wrapped_ || !jsonConverter_) {
        throw ArgumentNullException(
            "JsonSerializeHandler: a wrapped handler and a JSON converter are needed");
    }
}

bool JsonSerializeHandler::IsJson(const IResponse& response) {
    const auto type = response.ResponseHeaders().Get(NetworkConstants::ContentTypeHeader);
    return type && EqualsIgnoringCase(*type, NetworkConstants::JsonContentType);
}

Task<AnyResponse> JsonSerializeHandler::SendCoreAsync(RequestContextPtr ctx, ResultType result) {
    RequestContextPtr copy;
    if (!ctx->Payload().IsText()) {
        const std::string text = jsonConverter_->Serialize(ctx->Payload());
        copy = RequestContext::Mutate(*ctx, {}, text);
    }
    const ScopedContext scope(copy);
    auto send = wrapped_->SendCoreAsync(copy ? copy : ctx, ResultType::Text());
    AnyResponse answer = co_await std::move(send);

    if (IsJson(answer)) {
        const auto* text = std::any_cast<std::string>(&answer.Value());
        const std::string_view textValue = text != nullptr ? std::string_view(*text) : std::string_view();
        try {
            std::any value = result.convert(*jsonConverter_, textValue);
            co_return AnyResponse(answer, std::move(value));
        } catch (const Json::JsonException& error) {
            std::string warning = "Не удалось десериализовать ответ в виде JSON. ";
            if (showsAnswers_) {
                if (textValue.size() <= LogHandler::MaxShownBytes) {
                    warning += textValue;
                } else {
                    warning += textValue.substr(0, Utf8::NextBoundary(textValue, LogHandler::MaxShownBytes));
                    warning += "…";
                }
            }
            warning += ". \n Ошибка: ";
            if (showsAnswers_) {
                warning += error.what();
            }
            CredentialMask::Apply(warning, credentials_.get());
            Engine::Debug::LogWarning(warning);
        }
    }
    if (result.isText) {
        co_return std::move(answer);
    }
    co_return AnyResponse(answer, std::any());
}

}  // namespace Kestrel::NetworkClient
