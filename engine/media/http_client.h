#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace eng {

class HttpClient;
class HttpResponse;

using HttpCallback = std::function<void(HttpClient* client, HttpResponse* response)>;

// One HTTP GET: the URL, a tag the caller reads back from the answer, and the call-back that
// takes the answer on the engine thread.
class HttpRequest {
  public:
    HttpRequest() = default;
    HttpRequest(std::string url, std::string tag, HttpCallback callback)
        : url_(std::move(url)), tag_(std::move(tag)), callback_(std::move(callback)) {}

    void setUrl(std::string url) { url_ = std::move(url); }
    const std::string& getUrl() const { return url_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    const std::string& getTag() const { return tag_; }
    void setResponseCallback(HttpCallback callback) { callback_ = std::move(callback); }
    const HttpCallback& getResponseCallback() const { return callback_; }

  private:
    std::string url_;
    std::string tag_;
    HttpCallback callback_;
};

// The answer to one request.
class HttpResponse {
  public:
    explicit HttpResponse(std::shared_ptr<HttpRequest> request) : request_(std::move(request)) {}

    HttpRequest* getHttpRequest() const { return request_.get(); }
    // True when the transfer completed in full and the server answered with a 2xx status.
    bool isSucceed() const { return succeed_; }
    // The HTTP status; 0 when no answer was read.
    long getResponseCode() const { return responseCode_; }
    // The body as received (also of an error status).
    const std::string& getResponseData() const { return data_; }
    // Why it failed; empty on success.
    const std::string& getErrorBuffer() const { return error_; }

    void setSucceed(bool succeed) { succeed_ = succeed; }
    void setResponseCode(long code) { responseCode_ = code; }
    std::string& responseData() { return data_; }
    void setErrorBuffer(std::string error) { error_ = std::move(error); }

  private:
    std::shared_ptr<HttpRequest> request_;
    bool succeed_ = false;
    long responseCode_ = 0;
    std::string data_;
    std::string error_;
};

// HTTP GETs on libcurl, on a worker thread of the client's own. Each answer is handed to the
// request's call-back on the engine thread, as a function posted through
// Director::postToEngineThread, in the order the transfers completed.
//
//  - Only http and https URLs are fetched, redirects included (at most 5 are followed). Any other
//    URL, or one that does not parse, fails at once: its failure is posted like an answer.
//  - At most getMaxConcurrentTransfers() transfers run at once (4 unless set); the others wait
//    in the order they were sent.
//  - A transfer fails when it cannot connect within the connect time-out (30 s), takes longer
//    than the read time-out in all (60 s), ends before the body it announced, the server answers
//    something that is not HTTP, or the body grows beyond getMaxBodyBytes() (16 MiB).
//  - The downloaded bytes are only handed over, never interpreted here.
//
// Destroying the client stops its transfers; answers not yet delivered are dropped. An answer that
// completes while no director runs is dropped too, so a client may outlive the director (and the
// director may be made again) in any order.
class HttpClient {
  public:
    static constexpr std::size_t kDefaultMaxBodyBytes = 16u << 20;

    // The shared client.
    static HttpClient* getInstance();
    static void destroyInstance();

    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    void send(std::shared_ptr<HttpRequest> request);
    void get(const std::string& url, const std::string& tag, HttpCallback callback);

    // Requests given to send() so far, refused ones included.
    std::size_t getRequestCount() const { return requestCount_.load(); }
    // Requests whose answer is done: handed to the engine thread, or dropped while no director
    // ran.
    std::size_t getCompletedCount() const { return completedCount_.load(); }

    // Settings for the transfers that start afterwards.
    void setTimeoutForConnect(double seconds);
    double getTimeoutForConnect() const;
    void setTimeoutForRead(double seconds);
    double getTimeoutForRead() const;
    void setMaxConcurrentTransfers(int count);  // at least 1
    int getMaxConcurrentTransfers() const;
    void setMaxBodyBytes(std::size_t bytes);
    std::size_t getMaxBodyBytes() const;

  private:
    struct Worker;

    void deliver(std::shared_ptr<HttpResponse> response);

    std::shared_ptr<std::atomic<bool>> alive_;
    std::atomic<std::size_t> requestCount_{0};
    std::atomic<std::size_t> completedCount_{0};
    std::unique_ptr<Worker> worker_;
};

}  // namespace eng
