#pragma once
// The engine's HTTP client. Requests are queued from the main thread and carried out on one worker thread;
// their results come back only through Poll(), which runs the completion callbacks on the calling thread at
// a fixed point of the frame. Nothing here is safe to call from more than one thread: the thread that owns
// the client sends, cancels and polls.
//
// Conventions:
// - `Status` is there when the server's status line arrived, whatever the status (404 and 500 included),
//   with the headers that came with it.
// - `Error` is empty when the whole response arrived, and says why not otherwise. A request that got no
//   response at all (refused, unreachable, timed out before the server spoke) has an error and no status.
// - A cancelled request's callback never runs, so an owner can cancel in its destructor and be done.
// - Timeouts are per request (connect and total); zero takes the client's defaults.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::net {

/// Names a request for Cancel; never 0.
using RequestId = uint64_t;

struct HttpHeader {
    std::string Name;
    std::string Value;
};

enum class HttpMethod { Get, Post };

/// One request to send.
struct HttpRequest {
    HttpMethod Method = HttpMethod::Get;
    std::string Url;
    /// Extra request headers.
    std::vector<HttpHeader> Headers;
    /// POST only: the body and its content type ("application/json").
    std::string Body;
    std::string ContentType;
    /// Seconds to wait for the connection, and for the whole request; 0 = the client's defaults.
    double ConnectTimeout = 0;
    double Timeout = 0;
};

/// What came back.
struct HttpResponse {
    /// The HTTP status, when the server's status line arrived.
    std::optional<int> Status;
    /// The final response's headers in the order the server sent them.
    std::vector<HttpHeader> Headers;
    std::string Body;
    /// Why the whole response did not arrive; empty when it did.
    std::string Error;

    bool Failed() const { return !Error.empty(); }
    /// The first header of that name in any letter case, or null.
    const std::string* Header(std::string_view name) const;
};

/// The client's defaults.
struct HttpSettings {
    double ConnectTimeout = 10.0;
    double Timeout = 30.0;
};

class HttpClient {
public:
    using Completion = std::function<void(const HttpResponse&)>;

    explicit HttpClient(HttpSettings settings = {});
    /// Cancels everything still running and joins the worker; a hung server holds it up for no longer than
    /// one pass of the worker's loop.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    /// Queues a request; `done` runs in a later Poll with its result (never when cancelled).
    RequestId Send(HttpRequest request, Completion done);
    RequestId Get(std::string url, Completion done);
    RequestId Post(std::string url, std::string body, std::string contentType, Completion done);

    /// Stops a request and drops its callback; false when it is not pending (unknown, done or dispatched).
    bool Cancel(RequestId id);
    /// Cancels every pending request (quitting).
    void CancelAll();

    /// Runs the callbacks of the requests finished since the last call, in the order they finished, on the
    /// calling thread. A callback that throws is logged; the others still run. Returns how many ran.
    size_t Poll();
    /// Requests sent whose callbacks have not run yet.
    size_t Pending() const { return _completions.size(); }

    const HttpSettings& Settings() const { return _settings; }

private:
    class Worker;

    HttpSettings _settings;
    RequestId _nextId = 1;
    /// Callbacks by request, kept on the owning thread only; the worker never sees them.
    std::map<RequestId, Completion> _completions;
    std::unique_ptr<Worker> _worker;
};

/// How the device reaches a network, as the platform reports it.
enum class NetworkReachability { NotReachable, ViaCarrierDataNetwork, ViaLocalAreaNetwork };

/// Reads the network interfaces now: a local-area network when an interface other than loopback is up and
/// running with an address, carrier data when that interface is a cellular one (wwan*, rmnet*, ccmni*), not
/// reachable otherwise. One system call; it says nothing about whether a server answers.
NetworkReachability ReadNetworkReachability();

}  // namespace engine::net
