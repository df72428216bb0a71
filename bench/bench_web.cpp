// links: cobbleton_platform_web Threads::Threads
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <thread>
#include <vector>

#include "platform/engine/FrameDriver.h"
#include "platform/engine/FrameLoop.h"
#include "platform/web/CurlWebTransport.h"
#include "platform/web/WebRequest.h"

using namespace Kestrel::Engine;

#include "AllocationCounter.h"

namespace {

// A server on 127.0.0.1 that accepts every connection, reads what comes and never answers:
// the slowest server there is.
class SilentServer {
public:
    // Opens the listener and learns its port before the thread starts, so Run and Port() both find
    // these fields already set.
    SilentServer() {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // The zeroed address leaves the port at 0, which asks the system for a free one. This
        // avoids clashes with ports in use; getsockname below then reads back the number that was
        // chosen.
        bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(listener_, 128);
        socklen_t length = sizeof address;
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { Run(); });
    }
    // The order matters: raise the flag, join, then close. Until the join returns, Run may still
    // be using the sockets and growing clients_; afterwards this thread has them to itself, so no
    // lock is needed.
    ~SilentServer() {
        stop_ = true;
        thread_.join();
        for (const int client : clients_) {
            close(client);
        }
        close(listener_);
    }
    int Port() const { return port_; }

private:
    void Run() {
        char buffer[4096];
        while (!stop_) {
            // The list is rebuilt on every pass because clients_ may have grown. Entry 0 is the
            // listener, and client k sits at entry k + 1.
            std::vector<pollfd> fds{{listener_, POLLIN, 0}};
            for (const int client : clients_) {
                fds.push_back({client, POLLIN, 0});
            }
            // The 20 ms limit makes the thread look at stop_ regularly even when nothing arrives,
            // so the destructor's join does not wait for traffic.
            if (poll(fds.data(), fds.size(), 20) <= 0) {
                continue;
            }
            if (fds[0].revents & POLLIN) {
                // A client accepted here is not in this pass's fds; it is first polled in the next
                // pass.
                clients_.push_back(accept(listener_, nullptr, nullptr));
            }
            for (std::size_t i = 1; i < fds.size(); ++i) {
                if (fds[i].revents & POLLIN) {
                    (void)read(fds[i].fd, buffer, sizeof buffer);
                }
            }
        }
    }

    int listener_ = -1;
    int port_ = 0;
    // Atomic because the destructor writes it on one thread while Run reads it on another.
    std::atomic<bool> stop_{false};
    std::vector<int> clients_;
    std::thread thread_;
};

// One frame of a loop whose web request service has `state.range(0)` requests in flight against a
// server that never answers. A loop that waited on the network would stall here.
void BM_FrameWithRequestsInFlight(benchmark::State& state) {
    // Declared first and therefore destroyed last: the requests, the service and the loop are gone
    // before the server closes its sockets.
    SilentServer server;
    auto clock = std::make_shared<ManualClock>();
    FrameLoop loop(clock);
    FrameDriver driver(loop, clock);
    WebRequestService service(loop, std::make_shared<CurlWebTransport>());
    std::vector<std::unique_ptr<WebRequest>> requests;
    const std::string url = "http://127.0.0.1:" + std::to_string(server.Port()) + "/slow";
    // With Arg(0) no request is made, which gives the cost of a bare frame to set the other two
    // cases against.
    for (int i = 0; i < state.range(0); ++i) {
        requests.push_back(std::make_unique<WebRequest>(url));
        requests.back()->SetTimeout(600);
        requests.back()->Send(service);
    }
    // Let the connections open so that the measured frames poll live transfers.
    for (int i = 0; i < 200; ++i) {
        driver.RunFrame();
    }
    const std::size_t allocationsBefore = BenchSupport::Allocations();
    for (auto _ : state) {
        driver.RunFrame();
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(BenchSupport::Allocations() - allocationsBefore) /
        static_cast<double>(state.iterations());
    // Checks the premise of the benchmark: in_flight should equal the argument. If 2 of 50
    // requests had finished, it would show 48, and the measured frames would not have carried the
    // full load.
    std::size_t done = 0;
    for (const auto& request : requests) {
        done += request->IsDone() ? 1 : 0;
    }
    state.counters["in_flight"] = static_cast<double>(requests.size() - done);
}
BENCHMARK(BM_FrameWithRequestsInFlight)->Arg(0)->Arg(1)->Arg(50)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
