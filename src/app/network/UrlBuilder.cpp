/*
 * Joins the endpoint and the query into one address and sends a copy of the context that carries
 * it to the wrapped handler. The address is built first, so a bad endpoint throws before anything
 * is sent.
 */
#include "app/network/UrlBuilder.h"

#include "platform/base/Exceptions.h"
#include "platform/bytes/Uri.h"

namespace Kestrel::NetworkClient {

UrlBuilder::UrlBuilder(std::shared_ptr<IMessageHandler> wrapped) : wrapped_(std::move(wrapped)) {
    if (!wrapped_) {
        throw ArgumentNullException("UrlBuilder: a wrapped handler is needed");
    }
}

std::string UrlBuilder::BuildUrl(std::string_view endpoint, const QueryParameters& query) {
    if (endpoint.empty()) {
        throw ArgumentNullException("Value cannot be null. (Parameter 'endpoint')");
    }
    auto uri = Uri::Parse(endpoint);
    if (!uri) {
        throw FormatException("Invalid URI: \"" + std::string(endpoint) + "\"");
    }
    if (!query.empty()) {
        std::string pairs;
        for (const auto& [key, value] : query) {
            if (!pairs.empty()) {
                pairs += '&';
            }
            // Escaping keeps a "&" or "=" inside a key or value from being read as a separator.
            pairs += Uri::EscapeDataString(key);
            pairs += '=';
            pairs += Uri::EscapeDataString(value);
        }
        // A query already in the endpoint stays in front: "a=1" with the pair b, 2 becomes
        // "a=1&b=2".
        uri->query = uri->query.empty() ? pairs : uri->query + "&" + pairs;
    }
    return uri->ToString();
}

Task<AnyResponse> UrlBuilder::SendCoreAsync(RequestContextPtr ctx, ResultType result) {
    const RequestContextPtr copy = RequestContext::Mutate(*ctx, BuildUrl(ctx->Endpoint(), ctx->Query()));
    const ScopedContext scope(copy);
    auto send = wrapped_->SendCoreAsync(copy, result);
    AnyResponse answer = co_await std::move(send);
    co_return std::move(answer);
}

}  // namespace Kestrel::NetworkClient
