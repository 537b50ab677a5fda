// WebPlatform — the platform services in a browser.
//
// HEAD requests use fetch() with an AbortController for the time-out. A cross-origin address
// that does not allow our origin (no CORS headers) is asked again in "no-cors" mode: the answer
// is then opaque (status 0) but proves the server answered, which is what a connectivity probe
// wants, so it counts as a success; a network failure stays a connection error. Addresses open
// with window.open in a new tab (noopener); the page's tap handling runs it right after the tap,
// within the browser's user-activation window, so pop-up blockers let it through. The game's own
// pages ("privacy.html") open the same way, relative to the game's page, so they come from the
// same site. A browser has no store app: "market" is not a scheme it opens.
// Reachability follows navigator.onLine (and navigator.connection.type for mobile data);
// vibration uses navigator.vibrate where a touch device has it. The surface is the canvas's
// drawing buffer; the safe area comes from the CSS env(safe-area-inset-*) values of the
// viewport, mapped onto the canvas, unless a SafeAreaSimulation replaces it.
//
// POSTs use fetch() too (a cross-origin collector must allow our origin with CORS headers; its
// answer is then readable), with `keepalive` for small bodies so a batch sent while the page is
// being hidden still goes out.
//
// The clipboard is navigator.clipboard. Where the browser refuses it (no permission, not a secure
// page, no user gesture it accepts), the page shows a box over the game instead: the text
// selected, with a Copy button whose own tap the browser accepts, or a field to paste into.
//
// Fetch answers and clipboard results arrive on the browser's event loop between frames; they
// are only queued there and reach the game in the next Input phase.
//
// Only for the web build.
#pragma once

#include <optional>

#include "engine/platform/Platform.h"
#include "engine/platform/SafeAreaSimulation.h"

namespace engine {

class WebCanvas;

class WebPlatform final : public Platform {
public:
    WebPlatform(Runtime& runtime, AppInfo info, const WebCanvas& canvas);
    ~WebPlatform() override;

    /// Replaces the browser's safe area by simulated insets (the page's notch parameter).
    void SetSafeAreaSimulation(std::optional<SafeAreaSimulation> simulation) {
        simulation_ = simulation;
    }

    bool OpenUrl(const std::string& url) override;
    bool CanOfferDownloads() const override { return true; }
    bool OfferDownload(const std::string& fileName, const std::string& mimeType,
                       const std::string& contents) override;
    bool CanOpenScheme(std::string_view scheme) const override;
    NetworkReachability InternetReachability() const override;
    bool SupportsVibration() const override;
    void Vibrate() override;
    SurfaceMetrics Surface() const override;

    /// How long `Vibrate` buzzes, milliseconds.
    static constexpr int kVibrationMilliseconds = 50;

    /// Called from JavaScript when a fetch ends (public for the C entry point only).
    void OnHeadDone(std::uint64_t id, int outcome, int status);
    /// Called from JavaScript when a POST fetch ends (public for the C entry point only).
    void OnPostDone(std::uint64_t id, int outcome, int status);
    /// Called from JavaScript when a copy ends: 0 copied, 1 shown to copy (C entry point only).
    void OnCopyDone(std::uint64_t id, int result);
    /// Called from JavaScript with the pasted text, or none (C entry point only).
    void OnPasteDone(std::uint64_t id, std::optional<std::string> text);

protected:
    bool StartHead(const HttpHeadRequest& request, std::string& error) override;
    void StopHead(const HttpHeadRequest& request) override;
    void Poll() override {}
    bool StartPost(const HttpPostRequest& request, std::string& error) override;
    void StopPost(const HttpPostRequest& request) override;
    void StartCopy(std::uint64_t id, const std::string& text) override;
    void StartPaste(std::uint64_t id) override;

private:
    const WebCanvas& canvas_;
    std::optional<SafeAreaSimulation> simulation_;
};

}  // namespace engine
