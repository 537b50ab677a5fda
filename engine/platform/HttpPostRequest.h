// HttpPostRequest — one HTTP POST request sent through the Platform service, and its answer.
//
// Like HttpHeadRequest: the handle is shared between the platform (while the transfer runs) and
// the caller; the answer is set, and the callback called, only in the Platform's Input phase of
// a later frame, never inside the call that sent it and never on another thread. The answer's
// body is not kept: a sender only needs to know whether the server took the data.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/platform/HttpHeadRequest.h"

namespace engine {

class HttpPostRequest {
public:
    using Callback = std::function<void(const HttpPostRequest&)>;

    HttpPostRequest(std::uint64_t id, std::string url, std::string body, std::string contentType,
                    float timeoutSeconds, Callback callback)
        : id_(id),
          url_(std::move(url)),
          body_(std::move(body)),
          contentType_(std::move(contentType)),
          timeoutSeconds_(timeoutSeconds),
          callback_(std::move(callback)) {}
    HttpPostRequest(const HttpPostRequest&) = delete;
    HttpPostRequest& operator=(const HttpPostRequest&) = delete;

    std::uint64_t Id() const { return id_; }
    const std::string& Url() const { return url_; }
    const std::string& Body() const { return body_; }
    /// The Content-Type header sent with the body, for example "application/x-ndjson".
    const std::string& ContentType() const { return contentType_; }
    /// Seconds of real time the whole request may take; 0 means no limit.
    float TimeoutSeconds() const { return timeoutSeconds_; }

    bool IsDone() const { return response_.result != HttpResult::InProgress; }
    const HttpResponse& Response() const { return response_; }

    /// Stops the transfer. The request is done at once, as a connection error "Request
    /// aborted", and its callback is not called. Nothing happens when it is already done.
    void Abort();

private:
    friend class Platform;
    std::uint64_t id_;
    std::string url_;
    std::string body_;
    std::string contentType_;
    float timeoutSeconds_;
    Callback callback_;
    HttpResponse response_;
    Platform* platform_ = nullptr;  // while in flight
};

}  // namespace engine
