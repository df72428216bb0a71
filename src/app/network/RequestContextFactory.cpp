/*
 * Turns the arguments of one call into a shared RequestContext. The three verb methods just fix
 * the method name and pass everything on to Create. Create copies the given headers into a map
 * rented from the shared pool, fills in the content type and accept encoding where they are
 * absent, and asks the settings for the retry values. The settings pointer is the factory's one
 * member, so nothing is carried from one request to the next.
 */
#include "app/network/RequestContextFactory.h"

#include "app/network/HeaderMapPool.h"
#include "app/network/NetworkConstants.h"
#include "platform/base/Exceptions.h"

namespace Kestrel::NetworkClient {

RequestContextFactory::RequestContextFactory(std::shared_ptr<INetworkClientSettings> settings)
    : settings_(std::move(settings)) {
    // Tests the member, since the parameter has already been moved from.
    if (!settings_) {
        throw ArgumentNullException("RequestContextFactory: no network settings");
    }
}

RequestContextPtr RequestContextFactory::CreateGet(std::string endpoint, const Engine::WebHeaders& headers,
                                                   CancellationToken cancellationToken,
                                                   bool requireAuthentication, bool supportCompression,
                                                   QueryParameters query) const {
    // The payload is a default-constructed one, yet Create still gives the request a content type.
    return Create("GET", std::move(endpoint), Payload(), headers, std::move(cancellationToken),
                  requireAuthentication, supportCompression, std::move(query));
}

RequestContextPtr RequestContextFactory::CreatePost(std::string endpoint, Payload payload,
                                                    const Engine::WebHeaders& headers,
                                                    CancellationToken cancellationToken,
                                                    bool requireAuthentication, bool supportCompression,
                                                    QueryParameters query) const {
    return Create("POST", std::move(endpoint), std::move(payload), headers, std::move(cancellationToken),
                  requireAuthentication, supportCompression, std::move(query));
}

RequestContextPtr RequestContextFactory::CreatePut(std::string endpoint, Payload payload,
                                                   const Engine::WebHeaders& headers,
                                                   CancellationToken cancellationToken,
                                                   bool requireAuthentication, bool supportCompression,
                                                   QueryParameters query) const {
    return Create("PUT", std::move(endpoint), std::move(payload), headers, std::move(cancellationToken),
                  requireAuthentication, supportCompression, std::move(query));
}

RequestContextPtr RequestContextFactory::Create(std::string method, std::string endpoint, Payload payload,
                                                const Engine::WebHeaders& headers,
                                                CancellationToken cancellationToken,
                                                bool requireAuthentication, bool supportCompression,
                                                QueryParameters query) const {
    // The defaults below go into this rented copy, so the caller's headers stay unchanged.
    auto map = HeaderMapPool::Shared().Rent();
    for (const auto& [name, value] : headers.Fields()) {
        map->Set(name, value);
    }
    // Runs after the copy, so a content type among the given headers wins.
    if (!map->Has(NetworkConstants::ContentTypeHeader)) {
        map->Set(NetworkConstants::ContentTypeHeader, NetworkConstants::JsonContentType);
    }
    // With supportCompression false nothing is added, but an accept encoding that came with the
    // headers stays.
    if (supportCompression && !map->Has(NetworkConstants::AcceptEncodingHeader)) {
        map->Set(NetworkConstants::AcceptEncodingHeader, NetworkConstants::GzipContentEncoding);
    }
    // The endpoint comes before the method here, the reverse of this method's own parameters. Both
    // are strings, so a swap would compile.
    return std::make_shared<RequestContext>(std::move(endpoint), std::move(query), std::move(method),
                                            std::move(payload), requireAuthentication, std::move(map),
                                            settings_->RetrySettings(), std::move(cancellationToken));
}

}  // namespace Kestrel::NetworkClient
