/*
 * Keeps the callbacks on the owning thread and leaves the transfers to the worker. Send files the
 * callback under a new id and queues the request; Poll takes the finished results and matches them
 * to callbacks by that id. An id missing from _completions counts as cancelled or done, whatever
 * the worker still holds.
 */
#include <cctype>

#include "engine/log/Log.h"
#include "engine/net/CurlWorker.h"
#include "engine/net/Net.h"

namespace engine::net {
namespace {

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        // The cast is needed because tolower is undefined for negative char values.
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

}  // namespace

// The pointer refers into Headers, so it is valid only while the response lives and its headers
// are unchanged.
const std::string* HttpResponse::Header(std::string_view name) const {
    for (const HttpHeader& header : Headers) {
        if (SameName(header.Name, name)) {
            return &header.Value;
        }
    }
    return nullptr;
}

HttpClient::HttpClient(HttpSettings settings) : _settings(settings) {}

// Callbacks are dropped here without running; the worker thread is joined afterwards, when _worker
// is destroyed.
HttpClient::~HttpClient() {
    CancelAll();
}

RequestId HttpClient::Send(HttpRequest request, Completion done) {
    if (request.ConnectTimeout <= 0) {
        request.ConnectTimeout = _settings.ConnectTimeout;
    }
    if (request.Timeout <= 0) {
        request.Timeout = _settings.Timeout;
    }
    // The thread starts with the first request: an engine that never talks to a server never has one.
    if (!_worker) {
        _worker = std::make_unique<Worker>();
    }
    RequestId id = _nextId++;
    _completions.emplace(id, std::move(done));
    _worker->Queue(id, std::move(request));
    return id;
}

RequestId HttpClient::Get(std::string url, Completion done) {
    HttpRequest request;
    request.Url = std::move(url);
    return Send(std::move(request), std::move(done));
}

RequestId HttpClient::Post(std::string url, std::string body, std::string contentType, Completion done) {
    HttpRequest request;
    request.Method = HttpMethod::Post;
    request.Url = std::move(url);
    request.Body = std::move(body);
    request.ContentType = std::move(contentType);
    return Send(std::move(request), std::move(done));
}

bool HttpClient::Cancel(RequestId id) {
    if (_completions.erase(id) == 0) {
        return false;
    }
    // _worker cannot be null here: a callback is stored only after Send has created the worker.
    _worker->Cancel(id);
    return true;
}

void HttpClient::CancelAll() {
    _completions.clear();
    if (_worker) {
        _worker->CancelAll();
    }
}

size_t HttpClient::Poll() {
    if (!_worker) {
        return 0;
    }
    size_t ran = 0;
    for (FinishedRequest& finished : _worker->TakeFinished()) {
        // A callback earlier in this loop may have cancelled this one.
        auto it = _completions.find(finished.Id);
        if (it == _completions.end()) {
            continue;
        }
        // Taken out of the map before it runs, so the callback may send or cancel requests freely;
        // cancelling its own id returns false, and Pending no longer counts it.
        Completion done = std::move(it->second);
        _completions.erase(it);
        // Counted before the call, so an empty callback and one that throws are included.
        ++ran;
        try {
            if (done) {
                done(finished.Response);
            }
        } catch (const std::exception& e) {
            Log::Error(std::string("HTTP request callback failed: ") + e.what());
        }
    }
    return ran;
}

}  // namespace engine::net
