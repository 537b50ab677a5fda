// HeadlessPlatform — a platform for tests and tools, scripted from the outside.
//
// It starts as an offline phone: not reachable, every HEAD request fails as a connection
// error in the next frame, no vibration, a 1080 × 1920 surface that is all safe. Tests script
// answers per address (after a number of frames) or make an address hang, in which case the
// request times out after its time-out in unscaled time, so a test drives it with frame counts.
// Like a phone it opens every scheme ExternalUrl allows, the store's "market" too, until a test
// says otherwise. POST requests are scripted the same way, apart from HEAD ones, and their bodies
// recorded. Opened addresses (and names of the game's own pages, as given) and vibrations are
// recorded. Its clipboard is a text the test reads and sets, as the player's other apps would.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/Platform.h"

namespace engine {

class HeadlessPlatform : public Platform {
public:
    explicit HeadlessPlatform(Runtime& runtime, AppInfo info = {"com.rushline.headless", "0.0"});

    // ---- scripting ----------------------------------------------------------------------
    void SetReachability(NetworkReachability reachability) { reachability_ = reachability; }
    /// Requests to `url` get `response` after `delayFrames` frames (at least 1).
    void SetHeadResponse(const std::string& url, HttpResponse response, int delayFrames = 1);
    /// Requests to `url` never get an answer: they end by their time-out.
    void SetHeadHangs(const std::string& url);
    /// POST requests to `url` get `response` after `delayFrames` frames (at least 1).
    void SetPostResponse(const std::string& url, HttpResponse response, int delayFrames = 1);
    /// POST requests to `url` never get an answer: they end by their time-out.
    void SetPostHangs(const std::string& url);
    void SetSupportsVibration(bool supported) { supportsVibration_ = supported; }
    void SetSurface(SurfaceMetrics surface) { surface_ = surface; }
    /// Whether OpenUrl reports success for addresses ExternalUrl accepts (default true).
    void SetOpenUrlSucceeds(bool succeeds) { openSucceeds_ = succeeds; }
    /// Whether this device has something that opens `scheme` addresses (a desktop has no store).
    void SetCanOpenScheme(const std::string& scheme, bool can);
    /// What the clipboard holds (empty: nothing); what another app would have copied.
    void SetClipboard(std::optional<std::string> text) { clipboard_ = std::move(text); }
    const std::optional<std::string>& Clipboard() const { return clipboard_; }
    /// What copies come to (Copied by default; Failed or ShownToCopy leave the clipboard as is).
    void SetCopyResult(ClipboardCopy result) { copyResult_ = result; }
    /// Whether this device offers downloads, as a browser does (default false).
    void SetCanOfferDownloads(bool can) { canDownload_ = can; }

    // ---- what happened --------------------------------------------------------------------
    const std::vector<std::string>& OpenedUrls() const { return opened_; }
    int VibrationCount() const { return vibrations_; }
    /// Every address a HEAD request was sent to, in order.
    const std::vector<std::string>& HeadRequestsSent() const { return sent_; }
    struct SentPost {
        std::string url;
        std::string body;
        std::string contentType;
    };
    /// Every POST request sent, in order.
    const std::vector<SentPost>& PostRequestsSent() const { return sentPosts_; }
    struct Download {
        std::string fileName;
        std::string mimeType;
        std::string contents;
    };
    /// Every download offered, in order.
    const std::vector<Download>& Downloads() const { return downloads_; }

    // ---- Platform -----------------------------------------------------------------------
    bool OpenUrl(const std::string& url) override;
    bool CanOpenScheme(std::string_view scheme) const override;
    NetworkReachability InternetReachability() const override { return reachability_; }
    bool SupportsVibration() const override { return supportsVibration_; }
    void Vibrate() override;
    SurfaceMetrics Surface() const override { return surface_; }
    bool CanOfferDownloads() const override { return canDownload_; }
    bool OfferDownload(const std::string& fileName, const std::string& mimeType,
                       const std::string& contents) override {
        if (!canDownload_) {
            return false;
        }
        downloads_.push_back({fileName, mimeType, contents});
        return true;
    }

protected:
    bool StartHead(const HttpHeadRequest& request, std::string& error) override;
    void StopHead(const HttpHeadRequest& request) override;
    void Poll() override;
    bool StartPost(const HttpPostRequest& request, std::string& error) override;
    void StopPost(const HttpPostRequest& request) override;
    void StartCopy(std::uint64_t id, const std::string& text) override;
    void StartPaste(std::uint64_t id) override;

private:
    struct Script {
        HttpResponse response;
        int delayFrames = 1;
        bool hangs = false;
    };
    struct Pending {
        std::uint64_t id;
        double sentAt;  // unscaled seconds
        float timeout;
        int framesLeft;  // Input phases until the answer; -1: never
        HttpResponse response;
        bool post = false;
    };
    Pending Scripted(const std::map<std::string, Script>& scripts, std::uint64_t id,
                     const std::string& url, float timeout) const;

    NetworkReachability reachability_ = NetworkReachability::NotReachable;
    std::map<std::string, Script> scripts_;
    std::map<std::string, Script> postScripts_;
    std::vector<SentPost> sentPosts_;
    std::vector<Pending> pending_;
    std::vector<std::string> opened_;
    std::vector<std::string> sent_;
    std::vector<Download> downloads_;
    bool canDownload_ = false;
    SurfaceMetrics surface_;
    int vibrations_ = 0;
    bool supportsVibration_ = false;
    bool openSucceeds_ = true;
    std::set<std::string, std::less<>> closedSchemes_;
    std::optional<std::string> clipboard_;
    ClipboardCopy copyResult_ = ClipboardCopy::Copied;
};

}  // namespace engine
