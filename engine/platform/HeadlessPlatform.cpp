/*
 * Simulates a device in memory: it answers network and clipboard calls from values set beforehand
 * and records what was asked of it. Scripts are stored per exact address, HEAD and POST apart;
 * starting a request copies its script into a pending entry, which Poll counts down before handing
 * the answer to the base class. Callbacks run from the base class's delivery step, not from here,
 * so pending_ does not change while Poll walks it.
 */
#include "engine/platform/HeadlessPlatform.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/platform/ExternalUrl.h"
#include "engine/world/Screen.h"

namespace engine {
HeadlessPlatform::HeadlessPlatform(Runtime& runtime, AppInfo info)
    : Platform(runtime, std::move(info)) {
    surface_.width = Screen::kDefaultWidth;
    surface_.height = Screen::kDefaultHeight;
    surface_.dpi = Screen::kDefaultDpi;
    surface_.safeArea = {0.0f, 0.0f, static_cast<float>(surface_.width),
                         static_cast<float>(surface_.height)};
}

void HeadlessPlatform::SetHeadResponse(const std::string& url, HttpResponse response,
                                       int delayFrames) {
    // A delay of 0 or less becomes 1, because Poll only counts down entries above 0 and would
    // never answer one that starts at 0. Scripting the same address again replaces the entry, but
    // requests already pending keep the answer they copied.
    scripts_[url] = Script{std::move(response), std::max(delayFrames, 1), false};
}

void HeadlessPlatform::SetHeadHangs(const std::string& url) {
    scripts_[url] = Script{{}, 1, true};
}

bool HeadlessPlatform::OpenUrl(const std::string& url) {
    std::string reason;
    if (!ExternalUrl::IsOpenableOrOwnPage(url, &reason)) {
        Log::Warning("Platform: not opening '" + url + "': " + reason);
        return false;
    }
    // Recorded before the result is known, so an accepted address is listed even when
    // openSucceeds_ makes the call report failure.
    opened_.push_back(url);
    return openSucceeds_;
}

void HeadlessPlatform::SetCanOpenScheme(const std::string& scheme, bool can) {
    if (can) {
        closedSchemes_.erase(ExternalUrl::CanonicalScheme(scheme));
    } else {
        closedSchemes_.insert(ExternalUrl::CanonicalScheme(scheme));
    }
}

bool HeadlessPlatform::CanOpenScheme(std::string_view scheme) const {
    // The set holds only what was switched off, so switching a scheme on cannot open one that
    // ExternalUrl refuses.
    return ExternalUrl::IsAllowedScheme(scheme) &&
           !closedSchemes_.contains(ExternalUrl::CanonicalScheme(scheme));
}

void HeadlessPlatform::Vibrate() {
    if (supportsVibration_) {
        ++vibrations_;
    }
}

bool HeadlessPlatform::StartHead(const HttpHeadRequest& request, std::string& /*error*/) {
    sent_.push_back(request.Url());
    pending_.push_back(Scripted(scripts_, request.Id(), request.Url(), request.TimeoutSeconds()));
    return true;
}

void HeadlessPlatform::StopHead(const HttpHeadRequest& request) {
    std::erase_if(pending_, [&](const Pending& p) { return p.id == request.Id(); });
}

void HeadlessPlatform::Poll() {
    const auto& clock = GetRuntime().Clock();
    std::erase_if(pending_, [&](Pending& p) {
        auto finish = [&](HttpResponse response) {
            p.post ? FinishPost(p.id, std::move(response)) : Finish(p.id, std::move(response));
        };
        // A framesLeft of 3 goes to 2, 1 and 0 over three polls and answers on the third; -1 skips
        // this branch. The countdown is checked first, so an answer due in the same frame as the
        // time-out wins.
        if (p.framesLeft > 0 && --p.framesLeft == 0) {
            finish(std::move(p.response));
            return true;
        }
        // With a time-out of 0 there is no limit, so a hanging request stays pending until it is
        // stopped.
        if (p.timeout > 0.0f && clock.UnscaledTimeAsDouble() - p.sentAt >= p.timeout) {
            finish(HttpResponse{HttpResult::ConnectionError, 0, true, "Request timeout"});
            return true;
        }
        return false;
    });
}

// [SECTION] POST requests ----------------------------------------------------------------------

void HeadlessPlatform::SetPostResponse(const std::string& url, HttpResponse response,
                                       int delayFrames) {
    postScripts_[url] = Script{std::move(response), std::max(delayFrames, 1), false};
}

void HeadlessPlatform::SetPostHangs(const std::string& url) {
    postScripts_[url] = Script{{}, 1, true};
}

HeadlessPlatform::Pending HeadlessPlatform::Scripted(const std::map<std::string, Script>& scripts,
                                                     std::uint64_t id, const std::string& url,
                                                     float timeout) const {
    Pending p{id, GetRuntime().Clock().UnscaledTimeAsDouble(), timeout, -1, {}};
    auto it = scripts.find(url);
    if (it == scripts.end()) {
        p.framesLeft = 1;
        p.response =
            HttpResponse{HttpResult::ConnectionError, 0, false, "Cannot resolve destination host"};
    } else if (!it->second.hangs) {
        p.framesLeft = it->second.delayFrames;
        p.response = it->second.response;
    }
    return p;
}

bool HeadlessPlatform::StartPost(const HttpPostRequest& request, std::string& /*error*/) {
    sentPosts_.push_back({request.Url(), request.Body(), request.ContentType()});
    Pending p = Scripted(postScripts_, request.Id(), request.Url(), request.TimeoutSeconds());
    // Scripted leaves this false. Without it Poll would record the answer among the HEAD ones,
    // where no request has this id, and the POST would never be done.
    p.post = true;
    pending_.push_back(std::move(p));
    return true;
}

void HeadlessPlatform::StopPost(const HttpPostRequest& request) {
    std::erase_if(pending_, [&](const Pending& p) { return p.post && p.id == request.Id(); });
}

void HeadlessPlatform::StartCopy(std::uint64_t id, const std::string& text) {
    if (copyResult_ == ClipboardCopy::Copied) {
        clipboard_ = text;
    }
    FinishCopy(id, copyResult_);
}

void HeadlessPlatform::StartPaste(std::uint64_t id) {
    FinishPaste(id, clipboard_);
}

}  // namespace engine
