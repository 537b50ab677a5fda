// The web backends' checks, run inside headless Chromium by run_web_tests.py.
//
// This small program links engine/web and offers named checks to the page
// (window.rushlineChecks.run(name, argument) → a promise of {ok, text}). The driver prepares
// the browser around each check (damaged or refused storage, a stubbed window.open, synthetic
// visibility events, touches through WebDriver) and judges the answers. The runtime ticks once
// per animation frame with the fixed test step, so asynchronous checks (HEAD requests, touches)
// finish within a known number of frames. `still_picture` puts the WebGL renderer on the page's
// canvas, so the driver can see what stays on screen while nothing is drawn.
#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Component.h"
#include "engine/core/Runtime.h"
#include "engine/gles/GlesRenderer.h"
#include "engine/platform/SafeAreaSimulation.h"
#include "engine/render/RenderSystem.h"
#include "engine/web/WebBackups.h"
#include "engine/web/WebCanvas.h"
#include "engine/web/WebInput.h"
#include "engine/web/WebPageLifecycle.h"
#include "engine/web/WebPlatform.h"
#include "engine/web/WebPreferences.h"
#include "engine/world/Camera.h"
#include "engine/world/Input.h"
#include "engine/world/Screen.h"
#include "engine/world/SpriteRenderer.h"
#include "game/progress/SaveFormat.h"
#include "sdk/events/EventJsonLines.h"
#include "sdk/events/web/WebEventStore.h"
#include "tests/support/numbers/NumberTextSample.h"

// clang-format off
EM_JS(void, checks_report, (const char* name, int ok, const char* text), {
    rushlineChecks.finish(UTF8ToString(name), !!ok, UTF8ToString(text));
});

// Tells the page that checks may be run. It is called only after g_checks exists, because
// checks_run uses that pointer without testing it.
EM_JS(void, checks_ready, (), { rushlineChecks.ready(); });
// clang-format on

namespace {

using namespace engine;

// Every frame advances the game by this step whatever time really passed, so the frame limits
// below count ticks and not seconds on the clock.
constexpr double kFrame = 1.0 / 60.0;

// Notes the application events a game's component would get.
class EventRecorder : public Component {
public:
    // Borrowed, and used by the handlers without a null check, so it must be set before the
    // runtime delivers an event. Checks points it at its own events_ list right after adding the
    // component.
    std::vector<std::string>* log = nullptr;
    void OnApplicationPause(bool paused) override { log->push_back(paused ? "pause" : "resume"); }
    void OnApplicationFocus(bool focused) override { log->push_back(focused ? "focus" : "blur"); }
    void OnApplicationQuit() override { log->push_back("quit"); }
};

// The keys of a saved game on a level of eight lines, with values of the lengths the game writes.
void FillLikeASavedGame(PreferencesStore& p) {
    // The 39 keys take turns by type, which gives 13 integers, 13 floats and 13 strings.
    for (int i = 0; i < 39; ++i) {
        const std::string key = "global" + std::to_string(i);
        if (i % 3 == 0) {
            p.SetInt(key, i);
        } else if (i % 3 == 1) {
            p.SetFloat(key, 1.2f + static_cast<float>(i));
        } else {
            // std::to_string writes six decimals, so i = 2 is stored as "1500000014.500000".
            p.SetString(key, std::to_string(1.5e9 + i * 7.25));
        }
    }
    // Eight lines of six strings add 48 keys, which makes 87 together with the globals. Each
    // string describes fourteen places: fourteen digits, or fourteen prices that each end in a
    // slash.
    for (int line = 0; line < 8; ++line) {
        const std::string name = "Line Capital " + std::to_string(line);
        const std::string flags(14, '1');
        p.SetString(name, flags);
        p.SetString(name + "Train", "01001000100100");
        p.SetString(name + "StationLevel", "02003000100400");
        p.SetString(name + "StationPrice", "0/1500/0/0/25313/0/0/0/85429/0/0/7594/0/0/");
        p.SetString(name + "TrainsLevel", "01002000100300");
        p.SetString(name + "TrainsOnLine", "01001000100100");
    }
}

// A check that needs more than one frame. Frame calls `step` once per frame until it returns true
// or `framesLeft` runs out, and asks `ok` only after `step` has finished.
struct Running {
    std::string name;
    std::function<bool(std::string&)> step;  // true when done; sets the verdict text
    std::function<bool()> ok;
    int framesLeft;
};

// Holds one runtime with its canvas and services for all checks, so what one check leaves behind
// is there for the next. Run picks a check by name. A check that can answer at once reports before
// Run returns; the others put a step into running_, and Frame reports them later.
class Checks {
public:
    Checks() {
        runtime_.EmplaceService<Screen>();
        canvas_.CreateContext(nullptr);
        // platform_ and input_ are plain pointers to services kept by the runtime, so they must
        // not be used after runtime_ is gone.
        platform_ = &runtime_.EmplaceService<WebPlatform>(
            runtime_, AppInfo{"com.rushline.checks", "9.9"}, canvas_);
        input_ = &runtime_.EmplaceService<Input>(runtime_);
        webInput_ = std::make_unique<WebInput>(runtime_, canvas_);
        recorder_ = runtime_.CreateObject("Recorder")->AddComponent<EventRecorder>();
        recorder_->log = &events_;
    }

    // The order matters: the canvas size is taken first, then the runtime ticks, then the touches
    // of that tick are noted, and the waiting checks run last. A step therefore sees the state
    // after the tick, and what it changes takes effect in the next frame.
    void Frame() {
        canvas_.UpdateSize();
        runtime_.Tick(kFrame);
        // Touches are written down every frame because the list shows only the current state. An
        // entry reads "finger:phase@x,y", with the phase as its enum number and the position cut
        // to whole numbers.
        for (const TouchPoint& t : input_->Touches()) {
            std::ostringstream line;
            line << t.fingerId << ":" << static_cast<int>(t.phase) << "@"
                 << static_cast<int>(t.position.x) << "," << static_cast<int>(t.position.y);
            touches_.push_back(line.str());
        }
        // The iterator moves on only when nothing was erased, since erase already returns the next
        // element. A step must not call Start: adding to running_ could move the vector under this
        // loop.
        for (auto it = running_.begin(); it != running_.end();) {
            std::string text;
            const bool done = it->step(text);
            // A check that finishes on its last allowed frame still counts as done, because the
            // countdown is skipped then. With a limit of 10 the step is called at most ten times.
            if (done || --it->framesLeft <= 0) {
                checks_report(it->name.c_str(), done && it->ok(),
                              done ? text.c_str() : "did not finish in time");
                it = running_.erase(it);
            } else {
                ++it;
            }
        }
    }

    // What `arg` means depends on the check: it is handed to a store's constructor, holds a URL
    // with or without a timeout, or names a variant. Each call leads to one report per check,
    // either from here or from Frame.
    void Run(const std::string& name, const std::string& arg) {
        std::string text;
        // Reads `text` by reference at the moment of the call, so the text must be set first. It
        // must not be kept for a later frame, as both captured strings belong to this call.
        const auto report = [&](bool ok) { checks_report(name.c_str(), ok, text.c_str()); };
        if (name == "prefs_write") {
            WebPreferences p(arg);
            p.DeleteAll();
            p.SetInt("level", 7);
            p.SetFloat("speed", 0.1f);
            // The UTF-8 letter and the quotation marks test that text survives encoding and
            // escaping; prefs_read expects exactly the same bytes.
            p.SetString("name", "Zo\xC3\xAB \"quoted\"");
            const bool saved = p.Save();
            text = saved ? "saved" : "Save returned false";
            report(saved);
        } else if (name == "prefs_read") {
            WebPreferences p(arg);
            // This is a new object given the argument prefs_write had, so the values must have
            // come through storage. The float is compared exactly, so 0.1f must come back without
            // any rounding.
            const bool ok = p.GetInt("level") == 7 && p.GetFloat("speed") == 0.1f &&
                            p.GetString("name") == "Zo\xC3\xAB \"quoted\"" &&
                            p.DamagedCopyKey().empty();
            text = "level=" + std::to_string(p.GetInt("level")) + " name=" + p.GetString("name");
            report(ok);
        } else if (name == "prefs_damaged") {
            WebPreferences p(arg);
            const bool empty = !p.HasKey("level");
            p.SetInt("level", 3);
            const bool saved = p.Save();
            text = p.DamagedCopyKey();
            // Three things must hold: the damaged table gives no values, a key for the kept copy
            // is named, and saving works again afterwards. The text is that key, so the driver can
            // look at the copy.
            report(empty && !text.empty() && saved);
        } else if (name == "prefs_refused") {
            WebPreferences p(arg);
            p.SetInt("level", 9);
            const bool saved = p.Save();
            text = saved ? "saved although storage refuses"
                         : "refused; level still " + std::to_string(p.GetInt("level"));
            // A refused save must return false and still leave the new value readable in memory,
            // so that play can go on.
            report(!saved && p.GetInt("level") == 9);
        } else if (name == "backups" || name == "backups_refused") {
            // Seven backups where five are kept (or one more while storage refuses): the list,
            // newest first, as "number:text".
            WebBackups shelf(arg);
            bool added = true;
            const int count = name == "backups" ? 7 : 1;
            for (int i = 1; i <= count; ++i) {
                // Add stands before `&& added` so that it runs on every pass. The other way round,
                // one failure would skip all the backups after it.
                added = shelf.Add("code " + std::to_string(i), 5) && added;
            }
            for (const auto& backup : shelf.List()) {
                text += std::to_string(backup.number) + ":" + backup.text + ",";
            }
            // With storage refusing, the check passes when the single Add reports failure; the
            // list in the text then shows what the shelf still holds.
            report(name == "backups" ? added : !added);
        } else if (name == "prefs_save_cost") {
            // A game's autosave on the web: the table of a played level of eight lines (the
            // globals, six strings per line) and a changed money value, saved as the game does.
            WebPreferences p(arg);
            p.DeleteAll();
            FillLikeASavedGame(p);
            // The first save of the full table happens before the timing starts, so the samples
            // cover only repeated saves with two changed values.
            p.Save();
            std::vector<double> ms;
            for (int i = 0; i < 200; ++i) {
                p.SetString("money", std::to_string(1234567.25 + i));
                // The minutes run from 10 to 59, so the date stays valid and keeps its length in
                // all 200 rounds.
                p.SetString("lastSessionDate",
                            "2026-12-24T21:" + std::to_string(10 + i % 50) + ":00Z");
                const double start = emscripten_get_now();
                const bool saved = p.Save();
                ms.push_back(emscripten_get_now() - start);
                if (!saved) {
                    text = "Save returned false";
                    report(false);
                    return;
                }
            }
            std::sort(ms.begin(), ms.end());
            std::ostringstream out;
            // After sorting, the 200 samples give the median at index 100, the 95th percentile at
            // index 190 and the maximum at index 199. The check passes whatever the times are; the
            // driver gets them as text.
            out << "median " << ms[ms.size() / 2] << " ms, 95th " << ms[ms.size() * 95 / 100]
                << " ms, max " << ms.back() << " ms over " << ms.size() << " saves of "
                << p.Entries().size() << " keys";
            text = out.str();
            report(true);
        } else if (name == "lifecycle_start") {
            // The preferences and the lifecycle are members because the page events arrive after
            // this call has returned.
            prefs_ = std::make_unique<WebPreferences>(arg);
            lifecycle_ =
                std::make_unique<WebPageLifecycle>(runtime_, prefs_.get(), &Audio::Of(runtime_));
            prefs_->SetInt("unsaved", 42);  // set, not saved: hiding the page must save it
            // Drops everything recorded so far, so that lifecycle_events lists only what follows.
            // Reading the list does not clear it, and a second reading repeats the same events.
            events_.clear();
            report(true);
        } else if (name == "lifecycle_events") {
            for (const std::string& e : events_) {
                text += (text.empty() ? "" : ",") + e;
            }
            report(true);
        } else if (name == "head") {
            // arg: "TIMEOUT URL"
            const auto space = arg.find(' ');
            const float timeout = std::stof(arg.substr(0, space));
            AwaitAnswer(name, platform_->SendHeadRequest(arg.substr(space + 1), timeout));
        } else if (name == "head_abort") {
            // The flag and the frame counter are shared pointers because the callback and the step
            // outlive this call.
            auto called = std::make_shared<bool>(false);
            auto request = platform_->SendHeadRequest(
                arg, 10.0f, [called](const HttpHeadRequest&) { *called = true; });
            auto frames = std::make_shared<int>(0);
            // The request is aborted in the second frame and then watched until the thirtieth,
            // which gives a late callback 28 frames to show itself.
            Start(name, 100, [request, called, frames](std::string& t) {
                if (++*frames == 2) {
                    request->Abort();
                }
                if (*frames < 30) {
                    return false;
                }
                t = std::string(*called ? "callback called" : "no callback") + ", " +
                    request->Response().error;
                // If the callback ran or the error differs, this stays false, so the check goes on
                // to its limit of 100 frames and is reported as not finished in time.
                return !*called && request->Response().error == "Request aborted";
            });
        } else if (name == "events_write" || name == "events_full") {
            // Five events into a log that keeps three; "events_full" expects the browser to refuse.
            sdk::events::WebEventStore store(arg, 3, 1'000'000);
            std::vector<sdk::events::EventRecord> batch;
            for (int i = 0; i < 5; ++i) {
                batch.push_back({0, 1'800'000'000'000 + i, "analytics", "e" + std::to_string(i),
                                 "{\"n\":" + std::to_string(i) + ", \"caf\xC3\xA9\":true}", 1,
                                 i == 4});
            }
            const sdk::events::AppendOutcome outcome = store.Append(batch);
            const bool marked = store.SetMarker("run", "1");
            text = outcome.Written() ? "written" : outcome.reason;
            // A written batch must also accept the marker. A refused one must be reported as Full
            // and leave no event in the store, not even a part of the batch.
            report(name == "events_write"
                       ? outcome.Written() && marked
                       : outcome.kind == sdk::events::AppendOutcome::Kind::Full &&
                             store.Query().empty());
        } else if (name == "events_read") {
            sdk::events::WebEventStore store(arg, 3, 1'000'000);
            text = sdk::events::EventJsonLines::Export(store);
            // Reads with a new store object what events_write left behind. Five events into a log
            // of three means two dropped, and that count must have survived as well.
            report(store.DroppedCount() == 2 && store.Marker("run") == "1");
        } else if (name == "post") {
            // arg: "TIMEOUT URL"
            const auto space = arg.find(' ');
            const float timeout = std::stof(arg.substr(0, space));
            AwaitAnswer(name,
                        platform_->SendPostRequest(arg.substr(space + 1), "{\"a\":1}\n{\"b\":2}\n",
                                                   "application/x-ndjson", timeout));
        } else if (name == "number_texts") {
            text = NumberTexts();
            report(text.find(' ') != std::string::npos);
        } else if (name == "open_url") {
            text = platform_->OpenUrl(arg) ? "opened" : "refused";
            // Both answers pass, since the right one depends on how the driver prepared
            // window.open; it judges the text.
            report(true);
        } else if (name == "vibrate") {
            text = platform_->SupportsVibration() ? "supported" : "unsupported";
            // Called whether or not support is reported, so the call is also exercised in a
            // browser without vibration.
            platform_->Vibrate();
            report(true);
        } else if (name == "reachability") {
            text = std::to_string(static_cast<int>(platform_->InternetReachability()));
            report(true);
        } else if (name == "touches") {
            for (const std::string& t : touches_) {
                text += (text.empty() ? "" : " ") + t;
            }
            // Emptied after each report, so the next one holds only newer touches. The canvas size
            // goes in front of the list so that the driver can relate the positions to it.
            touches_.clear();
            text = std::to_string(canvas_.Width()) + "x" + std::to_string(canvas_.Height()) + " " +
                   text;
            report(true);
        } else if (name == "still_picture") {
            StillPicture(name);
        } else if (name == "surface") {
            if (arg == "notch") {
                platform_->SetSafeAreaSimulation(SafeAreaSimulation::Notch());
            }
            // Answered from a step, not at once, so that a full frame with the new setting has
            // passed before the safe area is read. The simulated notch stays on for later checks.
            Start(name, 10, [this](std::string& t) {
                const Screen& s = *runtime_.GetService<Screen>();
                const Rect a = s.SafeArea();
                t = std::to_string(s.Width()) + "x" + std::to_string(s.Height()) + " safe " +
                    std::to_string(static_cast<int>(a.x)) + "," +
                    std::to_string(static_cast<int>(a.y)) + " " +
                    std::to_string(static_cast<int>(a.width)) + "x" +
                    std::to_string(static_cast<int>(a.height));
                return true;
            });
        } else {
            // An unknown name is answered as a failure too, so the page is not left waiting for a
            // result.
            text = "no check named '" + name + "'";
            report(false);
        }
    }

private:
    // The digest of the save's number texts for the shared sample; the first text that does not
    // read back to its value instead, if any.
    static std::string NumberTexts() {
        std::string failure;
        // Keeps only the first failure but returns every text, so the digest is always computed
        // over the full sample. Comparing bytes instead of using == tells -0.0 from 0.0 and
        // accepts a NaN that comes back with the same bits.
        const auto check = [&failure](const std::string& text, auto value, auto back) {
            if (failure.empty() && (!back || std::memcmp(&*back, &value, sizeof value) != 0)) {
                failure = "'" + text + "' does not read back";
            }
            return text;
        };
        const std::string digest = number_texts::Digest(
            [&](double v) {
                const std::string t = game::SaveFormat::WriteDouble(v);
                return check(t, v, game::SaveFormat::ReadDouble(t));
            },
            [&](float v) {
                const std::string t = game::SaveFormat::WriteFloat(v);
                return check(t, v, game::SaveFormat::ReadFloat(t));
            });
        return failure.empty() ? digest : failure;
    }

    // Reports "RESULT STATUS timeout|- ERROR" once the request is answered.
    template <class Request>
    void AwaitAnswer(const std::string& name, std::shared_ptr<Request> request) {
        // The step holds the shared pointer, which keeps the request alive until it is answered.
        // 600 frames are about ten seconds at 60 frames per second, so a request's own timeout has
        // to be shorter than that to be seen.
        Start(name, 600, [request](std::string& t) {
            if (!request->IsDone()) {
                return false;
            }
            const HttpResponse& r = request->Response();
            // Any answer passes the check, a failed request included; the driver compares the text
            // with what it expected.
            t = std::to_string(static_cast<int>(r.result)) + " " + std::to_string(r.statusCode) +
                " " + (r.timedOut ? "timeout" : "-") + " " + r.error;
            return true;
        });
    }
    void Start(const std::string& name, int frames, std::function<bool(std::string&)> step) {
        // `ok` is always true here, so a check fails only when its step does not return true
        // within `frames` frames. The step first runs in the next call of Frame.
        running_.push_back(Running{name, std::move(step), [] { return true; }, frames});
    }

    // A red square on a dark ground, still for 30 frames, moved once, then still for 10 more:
    // the text gives the pictures drawn at each point ("1 2 2" when only changes are drawn).
    void StillPicture(const std::string& name) {
        // The render system, the camera and the square are not removed at the end, so later checks
        // on the same page run with them in place.
        auto& render = runtime_.EmplaceService<RenderSystem>(runtime_);
        auto renderer = std::make_unique<GlesRenderer>();
        std::string error;
        if (!renderer->Initialize(&error)) {
            // Reported directly, because no step has been started that could do it later.
            checks_report(name.c_str(), false, ("no renderer: " + error).c_str());
            return;
        }
        render.SetRenderer(std::move(renderer));
        auto* camera = runtime_.CreateObject("Camera")->AddComponent<Camera>();
        camera->backgroundColor = {0.1f, 0.1f, 0.1f, 1.0f};
        auto* square = runtime_.CreateObject("Square")->AddComponent<SpriteRenderer>();
        square->shape = SpriteShape::Rectangle;
        square->color = {1.0f, 0.0f, 0.0f, 1.0f};
        square->size = {2.0f, 2.0f};
        auto frames = std::make_shared<int>(0);
        auto counts = std::make_shared<std::vector<std::int64_t>>();
        Start(name, 120, [&render, square, frames, counts](std::string& t) {
            ++*frames;
            // Steps run after the tick, so the move made in frame 30 is first drawn by the tick of
            // frame 31. The ten frames up to 41 change nothing, and any needless drawing would
            // raise the third number above the second.
            if (*frames == 30 || *frames == 31 || *frames == 41) {
                counts->push_back(render.FramesDrawn());
            }
            if (*frames == 30) {
                square->GetTransform().SetPosition({0.5f, 0.0f, 0.0f});  // drawn in frame 31
            }
            if (*frames < 41) {
                return false;
            }
            for (std::int64_t c : *counts) {
                t += (t.empty() ? "" : " ") + std::to_string(c);
            }
            return true;
        });
    }

    // Declared first and so destroyed last, because the input and lifecycle objects below were
    // built with references to the runtime.
    Runtime runtime_;
    WebCanvas canvas_{"#canvas"};
    WebPlatform* platform_ = nullptr;
    Input* input_ = nullptr;
    std::unique_ptr<WebInput> webInput_;
    std::unique_ptr<WebPreferences> prefs_;
    // Was given a plain pointer to prefs_, so it stands after it and is destroyed before it.
    std::unique_ptr<WebPageLifecycle> lifecycle_;
    EventRecorder* recorder_ = nullptr;
    std::vector<std::string> events_;
    std::vector<std::string> touches_;
    std::vector<Running> running_;
};

// Global because both users, the exported C function and the main loop's lambda without captures,
// have no other way to reach the object.
std::unique_ptr<Checks> g_checks;

}  // namespace

// The attribute keeps the function in the build and callable from the page, although no C++ code
// calls it. Both texts are copied into strings on the way into Run, so a check that lasts for
// several frames does not depend on the caller's buffers.
extern "C" EMSCRIPTEN_KEEPALIVE void checks_run(const char* name, const char* arg) {
    g_checks->Run(name, arg);
}

int main() {
    g_checks = std::make_unique<Checks>();
    checks_ready();
    // A rate of 0 means one call per browser animation frame. The last argument lets main return
    // normally; Emscripten keeps the program alive for the loop, so g_checks stays valid.
    emscripten_set_main_loop([] { g_checks->Frame(); }, 0, false);
    return 0;
}
