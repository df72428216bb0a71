#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Kestrel::Testing {

// A request as the backend received it.
struct RecordedRequest {
    std::string method;
    std::string path;   // without the query
    std::string query;  // without the "?"
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;

    // The first header of that name, compared without regard to case.
    std::optional<std::string> Header(std::string_view name) const;
};

// What the backend answers, and how it misbehaves.
struct Reply {
    enum class Fault : std::uint8_t {
        None,
        // The status line and headers go out, then the connection closes with no body.
        DropConnection,
        // Content-Length announces the whole body, half of it goes out, then the connection closes.
        TruncateBody,
        // The body is gzip whose stream stops short (sent completely, labelled gzip).
        TruncatedGzip,
        // The body is gzip with damaged bytes in the middle (sent completely, labelled gzip).
        CorruptGzip,
    };

    int status = 200;
    std::string body;
    std::string contentType = "text/plain";
    std::vector<std::pair<std::string, std::string>> headers;
    // Sends the body gzip-compressed with "Content-Encoding: gzip".
    bool gzip = false;
    // Seconds to wait before answering (cut short when the backend stops).
    double delaySeconds = 0;
    Fault fault = Fault::None;
    // When set, the body is this many bytes of `fillerByte`, streamed rather than held (for answers
    // of hundreds of megabytes); `body` is then unused.
    std::size_t fillerBytes = 0;
    char fillerByte = 'x';

    static Reply Text(std::string body, int status = 200);
    static Reply Json(std::string body, int status = 200);
    static Reply Filler(std::size_t bytes, char byte = 'x');
    Reply& WithHeader(std::string name, std::string value);
    Reply& Gzipped();
    Reply& Delayed(double seconds);
    Reply& WithFault(Fault what);
};

// Started by a test on 127.0.0.1 with an ephemeral port; stops when destroyed. Scripted routes are
// matched by method and exact path; then the served folders; anything else is answered 404.
// The server runs on its own threads; every member is safe to call from the test's thread.
class TestBackend {
public:
    using Handler = std::function<Reply(const RecordedRequest&)>;

    struct Options {
        // Speaks https with a self-signed certificate that no client trusts.
        bool tls = false;
    };

    TestBackend();
    explicit TestBackend(Options options);
    ~TestBackend();
    TestBackend(const TestBackend&) = delete;
    TestBackend& operator=(const TestBackend&) = delete;

    int Port() const;
    // "http://127.0.0.1:<port>" ("https://" with tls)
    std::string BaseUrl() const;
    std::string Url(std::string_view path) const { return BaseUrl() + std::string(path); }

    void Route(std::string method, std::string path, Reply reply);
    // The replies are given in turn; the last one repeats.
    void Route(std::string method, std::string path, std::vector<Reply> replies);
    void Route(std::string method, std::string path, Handler handler);
    // GET <prefix>/<relative path> answers the file below `folder` (no "..", no absolute paths).
    void ServeFolder(std::string prefix, std::filesystem::path folder);

    std::vector<RecordedRequest> Requests() const;
    std::size_t RequestCount() const;
    // Requests for one path, in arrival order.
    std::vector<RecordedRequest> RequestsTo(std::string_view path) const;
    void ClearRequests();

    // Stops answering: waiting replies end at once. The destructor does it too.
    void Stop();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace Kestrel::Testing
