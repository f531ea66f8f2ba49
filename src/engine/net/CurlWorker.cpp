/*
 * Carries HTTP requests through libcurl on one background thread. Queue puts a transfer in both
 * _queued and _live under _mutex, Run takes it from _queued, starts it and drives it, and Deliver
 * moves its response to _finished, where TakeFinished collects it. An id's presence in _live
 * decides whether its result is still wanted, so cancelling means removing it there. The easy
 * handles belong to the worker thread alone; other threads reach it through the locked lists, the
 * atomic flags and curl_multi_wakeup.
 */
#include "engine/net/CurlWorker.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>

namespace engine::net {
namespace {

// Longest nap of the worker while nothing happens; curl shortens it for its own timers, and a queued or
// cancelled request wakes it at once.
constexpr int kIdleWaitMs = 1000;

// curl_global_init has to run before other curl calls; call_once makes concurrent first callers
// wait until it has finished.
void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The floor of one millisecond matters because curl reads a timeout of 0 as "use the built-in
// behaviour", not as "at once": 0.0002 s gives 1, 2.5 s gives 2500.
long Milliseconds(double seconds) {
    return static_cast<long>(std::lround(std::max(seconds, 0.001) * 1000.0));
}

// The result is a view into the caller's buffer, so it must be copied before that buffer goes
// away.
std::string_view TrimLine(std::string_view text) {
    while (!text.empty() &&
           (text.back() == '\r' || text.back() == '\n' || text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    return text;
}

}  // namespace

// Shared between _live and the worker's own lists, so a cancel can drop it from _live while curl
// still holds its address. Cancelled is atomic because the worker reads it without the lock.
struct HttpClient::Worker::Transfer {
    RequestId Id = 0;
    HttpRequest Request;
    Worker* Owner = nullptr;
    std::atomic<bool> Cancelled{false};
    CURL* Easy = nullptr;
    curl_slist* RequestHeaders = nullptr;
    HttpResponse Response;
    char ErrorText[CURL_ERROR_SIZE] = {};
};

HttpClient::Worker::Worker() {
    InitCurlOnce();
    _multi = curl_multi_init();
    // The thread starts last because Run uses _multi immediately.
    _thread = std::thread([this] { Run(); });
}

HttpClient::Worker::~Worker() {
    // The order matters: the flag is set before the wakeup so the loop sees it, and the multi
    // handle is freed only after the join, when Run has removed its transfers from it.
    _stopping = true;
    curl_multi_wakeup(_multi);
    _thread.join();
    curl_multi_cleanup(_multi);
}

void HttpClient::Worker::Queue(RequestId id, HttpRequest request) {
    auto transfer = std::make_shared<Transfer>();
    transfer->Id = id;
    transfer->Request = std::move(request);
    transfer->Owner = this;
    {
        std::lock_guard lock(_mutex);
        // This copies the pointer; the next line moves it, so swapping the two would queue a null.
        _queued.push_back(transfer);
        _live.emplace(id, std::move(transfer));
    }
    curl_multi_wakeup(_multi);
}

// Covers a request at any stage: the flag stops one that is queued or running, and the erase from
// _finished drops a result not yet taken.
void HttpClient::Worker::Cancel(RequestId id) {
    {
        std::lock_guard lock(_mutex);
        if (auto it = _live.find(id); it != _live.end()) {
            it->second->Cancelled = true;
            _live.erase(it);
        }
        std::erase_if(_finished, [id](const FinishedRequest& f) { return f.Id == id; });
    }
    curl_multi_wakeup(_multi);
}

void HttpClient::Worker::CancelAll() {
    {
        std::lock_guard lock(_mutex);
        for (auto& [id, transfer] : _live) {
            transfer->Cancelled = true;
        }
        _live.clear();
        _finished.clear();
    }
    curl_multi_wakeup(_multi);
}

std::vector<FinishedRequest> HttpClient::Worker::TakeFinished() {
    std::lock_guard lock(_mutex);
    return std::exchange(_finished, {});
}

void HttpClient::Worker::Run() {
    // The transfers curl is working on; only this thread touches the list and the easy handles.
    std::vector<std::shared_ptr<Transfer>> running;
    while (!_stopping) {
        std::deque<std::shared_ptr<Transfer>> incoming;
        {
            std::lock_guard lock(_mutex);
            // Swapping empties the queue in one short step, so starting transfers never holds up a
            // thread that calls Queue or Cancel.
            incoming.swap(_queued);
        }
        for (auto& transfer : incoming) {
            // Not started yet, so there is no easy handle or header list to release.
            if (transfer->Cancelled) {
                continue;
            }
            if (Start(*transfer)) {
                running.push_back(std::move(transfer));
            } else {
                Deliver(*transfer);
            }
        }
        // A cancel that came while curl was busy elsewhere: the progress callback may not have seen it yet.
        std::erase_if(running, [this](const std::shared_ptr<Transfer>& t) {
            if (t->Cancelled) {
                Stop(*t);
                return true;
            }
            return false;
        });

        int stillRunning = 0;
        curl_multi_perform(_multi, &stillRunning);
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(_multi, &left)) {
            if (message->msg != CURLMSG_DONE) {
                continue;
            }
            auto it = std::find_if(running.begin(), running.end(),
                                   [easy = message->easy_handle](const auto& t) { return t->Easy == easy; });
            if (it == running.end()) {
                continue;
            }
            // Moved out before the erase, which would otherwise destroy the last reference while
            // the transfer is still needed below.
            std::shared_ptr<Transfer> transfer = std::move(*it);
            running.erase(it);
            // Finish reads the status from the easy handle, so it must come before Stop frees that
            // handle; Deliver comes last because it moves the response away.
            Finish(*transfer, message->data.result);
            Stop(*transfer);
            Deliver(*transfer);
        }
        // A wakeup sent before this call is not lost: curl then returns from the poll at once.
        curl_multi_poll(_multi, nullptr, 0, kIdleWaitMs, nullptr);
    }
    for (auto& transfer : running) {
        Stop(*transfer);
    }
}

bool HttpClient::Worker::Start(Transfer& t) {
    t.Easy = curl_easy_init();
    if (!t.Easy) {
        t.Response.Error = "could not start a transfer";
        return false;
    }
    const HttpRequest& r = t.Request;
    curl_easy_setopt(t.Easy, CURLOPT_URL, r.Url.c_str());
    curl_easy_setopt(t.Easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(t.Easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(t.Easy, CURLOPT_ERRORBUFFER, t.ErrorText);
    curl_easy_setopt(t.Easy, CURLOPT_CONNECTTIMEOUT_MS, Milliseconds(r.ConnectTimeout));
    curl_easy_setopt(t.Easy, CURLOPT_TIMEOUT_MS, Milliseconds(r.Timeout));
    curl_easy_setopt(t.Easy, CURLOPT_WRITEFUNCTION, &Worker::OnBody);
    // Curl keeps this raw address for its callbacks; the shared pointer in Run's list keeps the
    // transfer in place until Stop.
    curl_easy_setopt(t.Easy, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(t.Easy, CURLOPT_HEADERFUNCTION, &Worker::OnHeader);
    curl_easy_setopt(t.Easy, CURLOPT_HEADERDATA, &t);
    // Progress reporting is off by default, and without this curl would never call OnProgress.
    curl_easy_setopt(t.Easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(t.Easy, CURLOPT_XFERINFOFUNCTION, &Worker::OnProgress);
    curl_easy_setopt(t.Easy, CURLOPT_XFERINFODATA, &t);
#if LIBCURL_VERSION_NUM >= 0x075700
    // Leaving never waits for a name lookup still in progress.
    curl_easy_setopt(t.Easy, CURLOPT_QUICK_EXIT, 1L);
#endif
    for (const HttpHeader& header : r.Headers) {
        t.RequestHeaders = curl_slist_append(t.RequestHeaders, (header.Name + ": " + header.Value).c_str());
    }
    if (r.Method == HttpMethod::Post) {
        curl_easy_setopt(t.Easy, CURLOPT_POST, 1L);
        // Curl does not copy the body, so Request must stay unchanged while the transfer runs. The
        // explicit size lets the body contain zero bytes.
        curl_easy_setopt(t.Easy, CURLOPT_POSTFIELDS, r.Body.data());
        curl_easy_setopt(t.Easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.Body.size()));
        if (!r.ContentType.empty()) {
            t.RequestHeaders =
                curl_slist_append(t.RequestHeaders, ("Content-Type: " + r.ContentType).c_str());
        }
        // No round trip for "100 Continue" before a body.
        t.RequestHeaders = curl_slist_append(t.RequestHeaders, "Expect:");
    }
    if (t.RequestHeaders) {
        curl_easy_setopt(t.Easy, CURLOPT_HTTPHEADER, t.RequestHeaders);
    }
    if (CURLMcode code = curl_multi_add_handle(_multi, t.Easy); code != CURLM_OK) {
        t.Response.Error = curl_multi_strerror(code);
        curl_easy_cleanup(t.Easy);
        t.Easy = nullptr;
        return false;
    }
    return true;
}

// Detaches the handle from the multi handle before freeing it, and frees the header list last
// because curl uses it without copying. Clearing both pointers makes a second call harmless.
void HttpClient::Worker::Stop(Transfer& t) {
    if (t.Easy) {
        curl_multi_remove_handle(_multi, t.Easy);
        curl_easy_cleanup(t.Easy);
        t.Easy = nullptr;
    }
    curl_slist_free_all(t.RequestHeaders);
    t.RequestHeaders = nullptr;
}

void HttpClient::Worker::Finish(Transfer& t, CURLcode code) {
    long status = 0;
    curl_easy_getinfo(t.Easy, CURLINFO_RESPONSE_CODE, &status);
    // Curl reports 0 when no status line came, and Status then stays empty. A transfer can have
    // both a status and an error, such as a 200 whose body timed out.
    if (status > 0) {
        t.Response.Status = static_cast<int>(status);
    }
    if (code != CURLE_OK) {
        t.Response.Error = t.ErrorText[0] != '\0' ? std::string(t.ErrorText) : curl_easy_strerror(code);
    }
}

// The erase and the push share one lock, so a cancel falls either before them, and the result is
// dropped here, or after them, and Cancel removes it from _finished.
void HttpClient::Worker::Deliver(Transfer& t) {
    std::lock_guard lock(_mutex);
    if (_live.erase(t.Id) == 0) {
        return;
    }
    _finished.push_back({t.Id, std::move(t.Response)});
}

// Curl calls this once per chunk, hence the append; returning any other count would make it abort
// the transfer.
size_t HttpClient::Worker::OnBody(char* data, size_t size, size_t count, void* transfer) {
    static_cast<Transfer*>(transfer)->Response.Body.append(data, size * count);
    return size * count;
}

size_t HttpClient::Worker::OnHeader(char* data, size_t size, size_t count, void* transfer) {
    auto& response = static_cast<Transfer*>(transfer)->Response;
    std::string_view line = TrimLine(std::string_view(data, size * count));
    if (line.starts_with("HTTP/")) {
        // A new response begins (after "100 Continue" or a redirect): only the last one's headers count.
        response.Headers.clear();
    } else if (size_t colon = line.find(':'); colon != std::string_view::npos && colon > 0) {
        response.Headers.push_back(
            {std::string(TrimLine(line.substr(0, colon))), std::string(TrimLine(line.substr(colon + 1)))});
    }
    return size * count;
}

// A nonzero return makes curl abort the transfer, which then shows up in Run as done with an
// error; Deliver discards it if it was cancelled.
int HttpClient::Worker::OnProgress(void* transfer, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(transfer);
    return t->Cancelled || t->Owner->_stopping ? 1 : 0;
}

}  // namespace engine::net
