#pragma once
// Private to engine/net: the one worker thread that carries out the client's requests with libcurl's multi
// interface, so a slow server never holds up another request. The owning thread queues and cancels; the
// worker hands finished results back through a list the owning thread takes in Poll.

#include <curl/curl.h>

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/net/Net.h"

namespace engine::net {

/// A request's result, waiting for the owning thread.
struct FinishedRequest {
    RequestId Id = 0;
    HttpResponse Response;
};

class HttpClient::Worker {
public:
    /// Starts the worker thread.
    Worker();
    /// Aborts every transfer and joins the thread.
    ~Worker();
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    /// Hands a request to the worker; its timeouts are already resolved to the client's defaults.
    void Queue(RequestId id, HttpRequest request);
    /// Aborts a queued or running request and drops its result.
    void Cancel(RequestId id);
    void CancelAll();
    /// The results finished since the last call, in finishing order.
    std::vector<FinishedRequest> TakeFinished();

private:
    struct Transfer;

    void Run();
    /// Makes the transfer's easy handle and adds it to the multi handle; false (with the result filled in)
    /// when curl refuses it.
    bool Start(Transfer& transfer);
    void Stop(Transfer& transfer);
    void Finish(Transfer& transfer, CURLcode code);
    /// Hands a finished transfer's result over, unless it was cancelled meanwhile.
    void Deliver(Transfer& transfer);

    static size_t OnBody(char* data, size_t size, size_t count, void* transfer);
    static size_t OnHeader(char* data, size_t size, size_t count, void* transfer);
    static int OnProgress(void* transfer, curl_off_t, curl_off_t, curl_off_t, curl_off_t);

    CURLM* _multi = nullptr;
    std::atomic<bool> _stopping{false};

    std::mutex _mutex;
    /// Requests not yet picked up by the worker.
    std::deque<std::shared_ptr<Transfer>> _queued;
    /// Queued and running requests by id; a cancelled one leaves at once.
    std::unordered_map<RequestId, std::shared_ptr<Transfer>> _live;
    std::vector<FinishedRequest> _finished;

    std::thread _thread;
};

}  // namespace engine::net
