/*
 * Downloads http and https URLs in the background and hands the answers to callbacks on the engine
 * thread. A request whose URL passes the check goes into the worker's queue; the worker thread
 * moves it into a curl multi handle when a slot is free, collects the body and judges the result.
 * Every outcome, a refused URL included, leaves through deliver, which posts it to the engine
 * thread. The worker's mutex guards the queue and the settings, while the running transfers belong
 * to the worker thread alone.
 */
#include "engine/media/http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/director.h"
#include "engine/media/media_log.h"

namespace eng {

namespace {

constexpr double kDefaultConnectTimeout = 30.0;
constexpr double kDefaultReadTimeout = 60.0;
constexpr int kDefaultMaxConcurrent = 4;
constexpr long kMaxRedirects = 5;
// The longest sleep in a poll; socket activity or curl_multi_wakeup ends it sooner.
constexpr int kPollMilliseconds = 1000;

HttpClient* s_shared = nullptr;

// curl_global_init has to come before other curl calls, so the client's constructor calls this
// before it creates the worker. A client made after destroyInstance does not initialise curl
// again.
void startCurl() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Zero, negative and NaN seconds give 1 ms, and 2.5 gives 2500. The cap of one day keeps the
// conversion to long in range.
long milliseconds(double seconds) {
    if (!(seconds > 0.0)) {
        return 1;
    }
    return static_cast<long>(std::min(seconds * 1000.0, 86400000.0));
}

// Empty when the URL parses and is http or https; otherwise why not.
std::string refusal(const std::string& url) {
    CURLU* parsed = curl_url();
    if (!parsed) {
        return "the URL cannot be parsed";
    }
    std::string reason;
    // With no flags curl guesses no scheme, so a bare host name is refused as not a URL.
    if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) {
        reason = "not a URL";
    } else {
        char* scheme = nullptr;
        if (curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK || !scheme) {
            reason = "not a URL";
        } else if (std::string(scheme) != "http" && std::string(scheme) != "https") {
            reason = "only http and https URLs are fetched";
        }
        // curl allocated the string, so curl must free it; a null pointer is allowed.
        curl_free(scheme);
    }
    curl_url_cleanup(parsed);
    return reason;
}

// Curl holds raw pointers to this object and to its error array while the transfer runs. It
// therefore lives on the heap at a fixed address and is deleted only after its easy handle is
// cleaned up.
struct Transfer {
    std::shared_ptr<HttpResponse> response;
    std::size_t maxBody = 0;
    bool tooLarge = false;
    char error[CURL_ERROR_SIZE] = {};
};

// Curl calls this for each piece of the body. The limit itself is allowed: with a limit of 1000
// and 900 bytes held, 100 more are taken, but 101 abort the transfer and none of that piece is
// kept.
std::size_t writeBody(char* data, std::size_t size, std::size_t count, void* context) {
    auto* transfer = static_cast<Transfer*>(context);
    const std::size_t bytes = size * count;
    std::string& body = transfer->response->responseData();
    if (body.size() + bytes > transfer->maxBody) {
        transfer->tooLarge = true;
        return 0;  // aborts the transfer
    }
    body.append(data, bytes);
    return bytes;
}

}  // namespace

// The transfers: a queue of requests waiting for a slot, and a curl multi handle running at most
// `maxConcurrent` of them, on one thread.
struct HttpClient::Worker {
    explicit Worker(HttpClient* owner) : client(owner), multi(curl_multi_init()) {
        // Started in the body and not in the initialiser list, because run uses members declared
        // after thread, which must be built first.
        thread = std::thread([this] { run(); });
    }

    // Once the thread is joined nothing else touches running, so it can be taken apart here, each
    // handle leaving the multi handle before it is cleaned up. Requests still queued or running
    // get no answer.
    ~Worker() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            stopping = true;
        }
        curl_multi_wakeup(multi);
        thread.join();
        for (auto& [easy, transfer] : running) {
            curl_multi_remove_handle(multi, easy);
            curl_easy_cleanup(easy);
            delete transfer;
        }
        curl_multi_cleanup(multi);
    }

    void enqueue(std::shared_ptr<HttpRequest> request) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            waiting.push_back(std::move(request));
        }
        // Ends a poll in progress. A wakeup sent while the worker is not polling makes its next
        // poll return at once, so a request queued just before the poll is not left waiting.
        curl_multi_wakeup(multi);
    }

    void start(std::shared_ptr<HttpRequest> request) {
        auto* transfer = new Transfer();
        transfer->response = std::make_shared<HttpResponse>(std::move(request));
        CURL* easy = curl_easy_init();
        if (!easy) {
            transfer->response->setErrorBuffer("no transfer could be made");
            client->deliver(transfer->response);
            delete transfer;
            return;
        }
        long connectMs;
        long totalMs;
        {
            // The settings are copied once per transfer, so a change applies to transfers started
            // later and not to those already running.
            std::lock_guard<std::mutex> lock(mutex);
            connectMs = milliseconds(connectTimeout);
            totalMs = milliseconds(readTimeout);
            transfer->maxBody = maxBody;
        }
        curl_easy_setopt(easy, CURLOPT_URL, transfer->response->getHttpRequest()->getUrl().c_str());
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        // refusal saw only the first URL; this keeps redirects to the same two schemes.
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
        // Keeps curl from using signals for timeouts, which does not go well with threads.
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, connectMs);
        // Limits the whole transfer, connecting included, and not the wait for a single read, so a
        // large body that arrives slowly can run into it.
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, totalMs);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &writeBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->error);
        curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer);
        curl_multi_add_handle(multi, easy);
        running.emplace_back(easy, transfer);
    }

    void finish(CURL* easy, CURLcode result) {
        auto found = std::find_if(running.begin(), running.end(),
                                  [easy](const auto& entry) { return entry.first == easy; });
        if (found == running.end()) {
            return;
        }
        Transfer* transfer = found->second;
        running.erase(found);
        HttpResponse& response = *transfer->response;
        // Stays 0 when no HTTP response arrived.
        long code = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
        response.setResponseCode(code);
        if (result != CURLE_OK) {
            // The first reason that applies is used: our own limit, which curl would report as a
            // mere write error, then curl's detailed message, then its general text for the code.
            // The error array starts zeroed, so an empty first byte means curl wrote nothing.
            std::string error = transfer->tooLarge   ? "the body is larger than the limit"
                                : transfer->error[0] ? transfer->error
                                                     : curl_easy_strerror(result);
            response.setErrorBuffer(std::move(error));
        } else if (code < 200 || code > 299) {
            response.setErrorBuffer("HTTP status " + std::to_string(code));
        } else {
            response.setSucceed(true);
        }
        curl_multi_remove_handle(multi, easy);
        curl_easy_cleanup(easy);
        client->deliver(transfer->response);
        delete transfer;
    }

    void run() {
        while (true) {
            std::vector<std::shared_ptr<HttpRequest>> starting;
            {
                std::lock_guard<std::mutex> lock(mutex);
                if (stopping) {
                    return;
                }
                // Requests picked in this round are not in running yet, so both lists count: with
                // a limit of 4 and 3 running, one is taken and the loop stops.
                while (!waiting.empty() &&
                       running.size() + starting.size() < static_cast<std::size_t>(maxConcurrent)) {
                    starting.push_back(std::move(waiting.front()));
                    waiting.pop_front();
                }
            }
            // Done after the lock is released, because start takes the same mutex.
            for (auto& request : starting) {
                start(std::move(request));
            }
            int active = 0;
            curl_multi_perform(multi, &active);
            int left = 0;
            while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
                if (message->msg == CURLMSG_DONE) {
                    // The handle and result are passed by value, as message may no longer be read
                    // once finish removes the handle.
                    finish(message->easy_handle, message->data.result);
                }
            }
            bool more;
            {
                std::lock_guard<std::mutex> lock(mutex);
                // Finished transfers may have freed slots. When a request can use one, the loop
                // goes round at once instead of sleeping in the poll first.
                more = !waiting.empty() && running.size() < static_cast<std::size_t>(maxConcurrent);
            }
            if (!more) {
                curl_multi_poll(multi, nullptr, 0, kPollMilliseconds, nullptr);
            }
        }
    }

    HttpClient* client;
    CURLM* multi;
    std::thread thread;

    // Guarded by mutex: the settings, the waiting queue and the stop flag.
    std::mutex mutex;
    std::deque<std::shared_ptr<HttpRequest>> waiting;
    bool stopping = false;
    double connectTimeout = kDefaultConnectTimeout;
    double readTimeout = kDefaultReadTimeout;
    int maxConcurrent = kDefaultMaxConcurrent;
    std::size_t maxBody = kDefaultMaxBodyBytes;

    // Worker thread only.
    std::vector<std::pair<CURL*, Transfer*>> running;
};

HttpClient* HttpClient::getInstance() {
    if (!s_shared) {
        s_shared = new HttpClient();
    }
    return s_shared;
}

void HttpClient::destroyInstance() {
    delete s_shared;
    s_shared = nullptr;
}

HttpClient::HttpClient() : alive_(std::make_shared<std::atomic<bool>>(true)) {
    startCurl();
    worker_ = std::make_unique<Worker>(this);
}

// The flag goes down first, so answers already posted are ignored. The worker is then joined while
// the other members still exist, because its thread may be inside deliver until it ends.
HttpClient::~HttpClient() {
    alive_->store(false);
    worker_.reset();
}

void HttpClient::deliver(std::shared_ptr<HttpResponse> response) {
    if (!response->isSucceed()) {
        logMedia("download \"" + response->getHttpRequest()->getUrl() +
                 "\" failed: " + response->getErrorBuffer());
    }
    // The posted function shares the flag, so it can be read after the client is gone. The client
    // pointer itself is not touched until the flag has been checked.
    std::shared_ptr<std::atomic<bool>> alive = alive_;
    HttpClient* client = this;
    // Dropped when no director runs: there is no engine thread to answer on.
    Director::postToEngineThread([alive, client, response] {
        // The client may have gone between the post and this frame: its answers go with it.
        if (!alive->load()) {
            return;
        }
        const HttpCallback& callback = response->getHttpRequest()->getResponseCallback();
        if (callback) {
            // The response is lent for the length of the call; the posted function owns it.
            callback(client, response.get());
        }
    });
    // Counts answers handed over for posting, whether or not their callbacks have run yet.
    ++completedCount_;
}

void HttpClient::send(std::shared_ptr<HttpRequest> request) {
    ++requestCount_;
    if (!request) {
        return;
    }
    const std::string reason = refusal(request->getUrl());
    if (!reason.empty()) {
        auto response = std::make_shared<HttpResponse>(std::move(request));
        response->setErrorBuffer(reason);
        deliver(std::move(response));
        return;
    }
    worker_->enqueue(std::move(request));
}

void HttpClient::get(const std::string& url, const std::string& tag, HttpCallback callback) {
    send(std::make_shared<HttpRequest>(url, tag, std::move(callback)));
}

void HttpClient::setTimeoutForConnect(double seconds) {
    std::lock_guard<std::mutex> lock(worker_->mutex);
    // Zero, negative or NaN brings back the default.
    worker_->connectTimeout = seconds > 0.0 ? seconds : kDefaultConnectTimeout;
}

double HttpClient::getTimeoutForConnect() const {
    std::lock_guard<std::mutex> lock(worker_->mutex);
    return worker_->connectTimeout;
}

void HttpClient::setTimeoutForRead(double seconds) {
    std::lock_guard<std::mutex> lock(worker_->mutex);
    worker_->readTimeout = seconds > 0.0 ? seconds : kDefaultReadTimeout;
}

double HttpClient::getTimeoutForRead() const {
    std::lock_guard<std::mutex> lock(worker_->mutex);
    return worker_->readTimeout;
}

void HttpClient::setMaxConcurrentTransfers(int count) {
    {
        std::lock_guard<std::mutex> lock(worker_->mutex);
        // A limit of 0 would leave queued requests waiting for good. Lowering the limit stops no
        // running transfer; new ones wait until enough have ended.
        worker_->maxConcurrent = std::max(1, count);
    }
    // Lets a raised limit start waiting requests now and not after the current poll. The lock is
    // already released, so the woken worker can take it.
    curl_multi_wakeup(worker_->multi);
}

int HttpClient::getMaxConcurrentTransfers() const {
    std::lock_guard<std::mutex> lock(worker_->mutex);
    return worker_->maxConcurrent;
}

void HttpClient::setMaxBodyBytes(std::size_t bytes) {
    std::lock_guard<std::mutex> lock(worker_->mutex);
    // With 0, any response that has a body fails as too large.
    worker_->maxBody = bytes;
}

std::size_t HttpClient::getMaxBodyBytes() const {
    std::lock_guard<std::mutex> lock(worker_->mutex);
    return worker_->maxBody;
}

}  // namespace eng
