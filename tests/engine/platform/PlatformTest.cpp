/*
 * Pins down the contract of the platform service using a headless implementation whose answers are
 * scripted per address, with delays counted in frames. Requests, copies and pastes are only
 * recorded by the call; the runtime's frames then deliver each outcome, so tests alternate between
 * calling, running an exact number of frames and checking. Frame numbers and time-outs are exact
 * here because no real network or clock is involved. The remaining tests need no runtime: they
 * check which addresses may be opened, how they are encoded, and how simulated screen insets are
 * computed and parsed.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/platform/ExternalUrl.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/platform/SafeAreaSimulation.h"
#include "engine/world/Screen.h"

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// Installed as the game finds it: under the Platform interface.
HeadlessPlatform& InstallPlatform(Runtime& rt) {
    // The reference is taken before ownership moves into the runtime. It stays valid because
    // moving a unique_ptr does not move the object it points to.
    auto platform = std::make_unique<HeadlessPlatform>(rt);
    HeadlessPlatform& ref = *platform;
    rt.SetService<Platform>(std::move(platform));
    return ref;
}

class PlatformTest : public ::testing::Test {
protected:
    Runtime rt;
    // Needs `rt` to be built already, so the two members must keep this order.
    HeadlessPlatform& platform = InstallPlatform(rt);
};

// What a routine that waits for the probe saw (the way a game's connectivity check waits).
class Prober : public Component {
public:
    std::vector<std::string> seen;
    // The address is taken by value because the routine is suspended and resumed later, when a
    // caller's temporary would be gone.
    Routine Probe(std::string url) {
        auto request = Platform::Of(GetRuntime())->SendHeadRequest(std::move(url), 3.0f);
        // The predicate captures a plain pointer: GCC 12 destroys a non-trivial capture of a
        // temporary in a co_await expression twice.
        const HttpHeadRequest* pending = request.get();
        // `request` is a local of the routine and lives across the wait, which keeps `pending`
        // valid for each call of the predicate.
        co_await WaitUntil{[pending] { return pending->IsDone(); }};
        // Any result other than Success counts as offline, HTTP error statuses included.
        seen.push_back(request->Response().result == HttpResult::Success ? "online" : "offline");
    }
};

}  // namespace

TEST_F(PlatformTest, AnswersArriveOnTheFrameLoopNeverInsideTheCall) {
    // The last argument is the delay: 3 means the answer comes in the third frame after the call.
    platform.SetHeadResponse("https://probe.example/", {HttpResult::Success, 204, false, ""}, 3);
    std::vector<std::int64_t> calledInFrame;
    auto request =
        platform.SendHeadRequest("https://probe.example/", 3.0f, [&](const HttpHeadRequest& r) {
            EXPECT_EQ(rt.CurrentPhase(), FramePhase::Input);
            EXPECT_TRUE(r.IsDone());
            calledInFrame.push_back(rt.Clock().FrameCount());
        });
    EXPECT_FALSE(request->IsDone());
    EXPECT_EQ(platform.PendingRequestCount(), 1u);
    // One frame short of the scripted delay, so the request must still be open.
    rt.RunFrames(2, kFrame);
    EXPECT_FALSE(request->IsDone());
    // Four frames more than needed, to show that the callback is not repeated.
    rt.RunFrames(5, kFrame);
    ASSERT_EQ(calledInFrame.size(), 1u) << "called exactly once";
    // The counter reads 0 during the first frame's Input phase, 1 during the second's and 2 during
    // the third's.
    EXPECT_EQ(calledInFrame[0], 2) << "in the third frame's Input phase, before its clock advanced";
    EXPECT_EQ(request->Response().statusCode, 204);
    EXPECT_EQ(platform.PendingRequestCount(), 0u);
}

TEST_F(PlatformTest, FailuresAreNeverReportedAsSuccess) {
    struct Case {
        const char* what;
        std::string url;
        HttpResult result;
        bool timedOut;
    };
    // No script is set for probe.example, which makes it the offline case in the table; the other
    // two addresses get an error status and a server that never answers.
    platform.SetHeadResponse("https://gone.example/",
                             {HttpResult::ProtocolError, 404, false, "HTTP status 404"});
    platform.SetHeadHangs("https://slow.example/");
    const Case cases[] = {
        {"an offline device's request", "https://probe.example/", HttpResult::ConnectionError,
         false},
        {"an HTTP error status", "https://gone.example/", HttpResult::ProtocolError, false},
        {"a server that never answers", "https://slow.example/", HttpResult::ConnectionError, true},
        {"a file address", "file:///etc/passwd", HttpResult::ConnectionError, false},
        {"a bare word", "probe", HttpResult::ConnectionError, false},
    };
    for (const Case& c : cases) {
        // 0.5 s is 30 frames at 60 a second, so the 40 frames below are enough for the hanging
        // address to time out.
        auto request = platform.SendHeadRequest(c.url, 0.5f);
        EXPECT_FALSE(request->IsDone()) << c.what << ": not inside the call";
        rt.RunFrames(40, kFrame);  // 0.67 s: past the time-out
        EXPECT_EQ(request->Response().result, c.result) << c.what;
        EXPECT_EQ(request->Response().timedOut, c.timedOut) << c.what;
        EXPECT_FALSE(request->Response().error.empty()) << c.what;
    }
    // The offline, error and hanging cases count as sent. The file address and the bare word fail
    // in a later frame like the rest, but are never recorded.
    EXPECT_EQ(platform.HeadRequestsSent().size(), 3u) << "the two bad addresses were never sent";
}

TEST_F(PlatformTest, TheTimeOutCountsUnscaledTimeAndZeroMeansNoLimit) {
    platform.SetHeadHangs("https://slow.example/");
    // Stops scaled time altogether, so a time-out that counted it would never expire.
    rt.Clock().SetTimeScale(0.0f);
    auto limited = platform.SendHeadRequest("https://slow.example/", 3.0f);
    auto unlimited = platform.SendHeadRequest("https://slow.example/", 0.0f);
    // 179 / 60 is about 2.98 s, just inside the 3 s limit; the three frames that follow bring it
    // to about 3.03 s.
    rt.RunFrames(179, kFrame);
    EXPECT_FALSE(limited->IsDone());
    rt.RunFrames(3, kFrame);
    EXPECT_TRUE(limited->Response().timedOut);
    // Ten more seconds, far past the limit of the other request, and the one with a limit of 0 is
    // still waiting.
    rt.RunFrames(600, kFrame);
    EXPECT_FALSE(unlimited->IsDone());
}

TEST_F(PlatformTest, AnAbortedRequestIsDoneWithoutItsCallback) {
    platform.SetHeadResponse("https://probe.example/", {HttpResult::Success, 200, false, ""}, 2);
    int calls = 0;
    auto request = platform.SendHeadRequest("https://probe.example/", 3.0f,
                                            [&](const HttpHeadRequest&) { ++calls; });
    // The answer is scripted for the second frame, so the abort after the first comes just before
    // it.
    rt.RunFrames(1, kFrame);
    request->Abort();
    EXPECT_TRUE(request->IsDone());
    EXPECT_EQ(request->Response().result, HttpResult::ConnectionError);
    EXPECT_EQ(request->Response().error, "Request aborted");
    // Runs past the frame in which the scripted answer was due, to show that it is dropped.
    rt.RunFrames(5, kFrame);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(platform.PendingRequestCount(), 0u);
    request->Abort();  // again: nothing
}

TEST_F(PlatformTest, ACallbackMaySendTheNextRequestWhichAnswersInALaterFrame) {
    platform.SetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    platform.SetHeadResponse("https://a.example/", {HttpResult::Success, 200, false, ""});
    platform.SetHeadResponse("https://b.example/", {HttpResult::Success, 200, false, ""});
    std::vector<std::string> order;
    std::shared_ptr<HttpHeadRequest> second;
    auto first = platform.SendHeadRequest("https://a.example/", 1.0f, [&](const HttpHeadRequest&) {
        order.push_back("a@" + std::to_string(rt.Clock().FrameCount()));
        // Sent while the first answer is being delivered. It is put off to the next frame and not
        // answered in the same pass, so a chain of callbacks cannot keep one frame going forever.
        second = platform.SendHeadRequest("https://b.example/", 1.0f, [&](const HttpHeadRequest&) {
            order.push_back("b@" + std::to_string(rt.Clock().FrameCount()));
        });
    });
    rt.RunFrames(3, kFrame);
    // Without a delay argument the answer comes in the first frame after the call, so the first
    // callback sees counter 0 and the second sees 1.
    EXPECT_EQ(order, (std::vector<std::string>{"a@0", "b@1"}));
}

TEST_F(PlatformTest, ARoutineCanWaitForTheAnswer) {
    platform.SetHeadResponse("https://probe.example/", {HttpResult::Success, 200, false, ""}, 4);
    auto* prober = rt.CreateObject("Ads")->AddComponent<Prober>();
    prober->StartRoutine(prober->Probe("https://probe.example/"));
    prober->StartRoutine(prober->Probe("https://offline.example/"));
    rt.RunFrames(3, kFrame);
    // The routine started second finishes first: its address has no script and fails early, while
    // the other still waits for its fourth frame.
    EXPECT_EQ(prober->seen, (std::vector<std::string>{"offline"}));
    rt.RunFrames(3, kFrame);
    EXPECT_EQ(prober->seen, (std::vector<std::string>{"offline", "online"}));
}

TEST_F(PlatformTest, RequestsOutliveAPlatformThatGoesAway) {
    // A runtime of its own, so that it can be destroyed in the middle of the test.
    auto rt2 = std::make_unique<Runtime>();
    auto& p = InstallPlatform(*rt2);
    p.SetHeadHangs("https://slow.example/");
    bool called = false;
    auto request = p.SendHeadRequest("https://slow.example/", 5.0f,
                                     [&](const HttpHeadRequest&) { called = true; });
    // The request is marked done with an error as its platform goes away, and the callback stays
    // silent, just as after an abort.
    rt2.reset();
    EXPECT_TRUE(request->IsDone());
    EXPECT_EQ(request->Response().result, HttpResult::ConnectionError);
    // Aborting a finished request whose platform is gone must have no effect.
    request->Abort();
    EXPECT_FALSE(called);
}

TEST_F(PlatformTest, PostsAreScriptedApartFromHeadRequestsAndAnswerInALaterFrame) {
    const std::string url = "https://collector.example/events";
    platform.SetPostResponse(url, {HttpResult::Success, 204, false, ""}, 2);
    platform.SetHeadHangs(url);  // a HEAD script for the same address changes nothing here
    std::vector<std::int64_t> answeredInFrame;
    auto request = platform.SendPostRequest(url, "{\"a\":1}\n", "application/x-ndjson", 3.0f,
                                            [&](const HttpPostRequest& r) {
                                                EXPECT_EQ(rt.CurrentPhase(), FramePhase::Input);
                                                answeredInFrame.push_back(rt.Clock().FrameCount());
                                                EXPECT_EQ(r.Response().statusCode, 204);
                                            });
    EXPECT_FALSE(request->IsDone());
    // Posts and HEAD requests are counted apart, so one open post leaves the other count at 0.
    EXPECT_EQ(platform.PendingPostCount(), 1u);
    EXPECT_EQ(platform.PendingRequestCount(), 0u);
    rt.RunFrames(4, kFrame);
    // A delay of 2 means the second frame, in which the counter still reads 1.
    EXPECT_EQ(answeredInFrame, (std::vector<std::int64_t>{1}));
    ASSERT_EQ(platform.PostRequestsSent().size(), 1u);
    EXPECT_EQ(platform.PostRequestsSent()[0].body, "{\"a\":1}\n");
    EXPECT_EQ(platform.PostRequestsSent()[0].contentType, "application/x-ndjson");
}

TEST_F(PlatformTest, PostFailuresStayFailures) {
    platform.SetPostResponse("https://down.example/",
                             {HttpResult::ProtocolError, 503, false, "HTTP status 503"});
    platform.SetPostHangs("https://slow.example/");
    auto offline = platform.SendPostRequest("https://nowhere.example/", "x", "text/plain", 1.0f);
    auto down = platform.SendPostRequest("https://down.example/", "x", "text/plain", 1.0f);
    auto slow = platform.SendPostRequest("https://slow.example/", "x", "text/plain", 1.0f);
    auto local = platform.SendPostRequest("file:///tmp/x", "x", "text/plain", 1.0f);
    int abortedCalls = 0;
    // A limit of 0 means none, and the address hangs, so nothing but the abort can end this
    // request.
    auto aborted = platform.SendPostRequest("https://slow.example/", "x", "text/plain", 0.0f,
                                            [&](const HttpPostRequest&) { ++abortedCalls; });
    aborted->Abort();
    // 70 frames are about 1.17 s, past the 1 s limit of the hanging post.
    rt.RunFrames(70, kFrame);
    EXPECT_EQ(offline->Response().result, HttpResult::ConnectionError);
    EXPECT_EQ(down->Response().result, HttpResult::ProtocolError);
    EXPECT_TRUE(slow->Response().timedOut);
    EXPECT_EQ(local->Response().result, HttpResult::ConnectionError);
    // Shares its address with the post that timed out, so the error text shows that each request
    // keeps its own outcome.
    EXPECT_EQ(aborted->Response().error, "Request aborted");
    EXPECT_EQ(abortedCalls, 0);
    EXPECT_EQ(platform.PendingPostCount(), 0u);
}

// A platform without a network stack or a clipboard of its own refuses POSTs, copies and
// pastes, each as a failure in a later frame.
TEST(PlatformPostTest, APlatformWithoutPostsOrClipboardFailsThemLater) {
    // Overrides nothing for posts or the clipboard, so those calls run the base class's own
    // behaviour, which is what this test checks. A new platform that leaves them out gets the same
    // failures.
    struct HeadOnly : Platform {
        using Platform::Platform;
        bool OpenUrl(const std::string&) override { return false; }
        bool CanOpenScheme(std::string_view) const override { return false; }
        NetworkReachability InternetReachability() const override {
            return NetworkReachability::NotReachable;
        }
        bool SupportsVibration() const override { return false; }
        void Vibrate() override {}
        SurfaceMetrics Surface() const override { return {}; }
        bool StartHead(const HttpHeadRequest&, std::string&) override { return false; }
        void StopHead(const HttpHeadRequest&) override {}
        void Poll() override {}
    };
    Runtime rt;
    auto& platform = rt.EmplaceService<HeadOnly>(rt, AppInfo{"x", "1"});
    auto request = platform.SendPostRequest("https://collector.example/", "x", "text/plain", 1.0f);
    // Even a post that can never work is not failed inside the call, so callers may rely on the
    // answer coming later on every platform.
    EXPECT_FALSE(request->IsDone());
    rt.RunFrames(1, kFrame);
    EXPECT_EQ(request->Response().result, HttpResult::ConnectionError);
    EXPECT_FALSE(request->Response().error.empty());

    std::optional<ClipboardCopy> copied;
    // The outer optional tells whether the callback ran, the inner one whether there was text. A
    // plain optional could not tell "not answered yet" from "answered with nothing".
    std::optional<std::optional<std::string>> pasted;
    platform.CopyText("RLSabc", [&](ClipboardCopy result) { copied = result; });
    platform.PasteText([&](std::optional<std::string> text) { pasted = std::move(text); });
    EXPECT_FALSE(copied || pasted) << "never inside the call";
    rt.RunFrames(1, kFrame);
    EXPECT_EQ(copied, ClipboardCopy::Failed);
    // Asserted first because the next line reads through the outer optional, which must hold a
    // value.
    ASSERT_TRUE(pasted);
    EXPECT_EQ(*pasted, std::nullopt);
}

TEST_F(PlatformTest, ACopyIsWhatTheNextPasteReadsAnsweredInALaterFrame) {
    std::vector<std::string> seen;
    platform.CopyText("RLSabc", [&](ClipboardCopy result) {
        seen.push_back(result == ClipboardCopy::Copied ? "copied" : "not copied");
        // A paste asked for from a callback answers in the frame after.
        Platform::Of(rt)->PasteText(
            [&](std::optional<std::string> text) { seen.push_back(text.value_or("none")); });
    });
    EXPECT_TRUE(seen.empty());
    rt.RunFrames(1, kFrame);
    // The copy is answered in this frame; the paste its callback asked for is not, and comes one
    // frame later.
    EXPECT_EQ(seen, std::vector<std::string>{"copied"});
    rt.RunFrames(1, kFrame);
    EXPECT_EQ(seen, (std::vector<std::string>{"copied", "RLSabc"}));

    // A clipboard that refuses leaves what it held.
    platform.SetCopyResult(ClipboardCopy::ShownToCopy);
    std::optional<ClipboardCopy> shown;
    platform.CopyText("another", [&](ClipboardCopy result) { shown = result; });
    rt.RunFrames(1, kFrame);
    // The result is passed on as it is, and the failed copy must not replace the text from the
    // earlier one.
    EXPECT_EQ(shown, ClipboardCopy::ShownToCopy);
    EXPECT_EQ(platform.Clipboard(), "RLSabc");
}

TEST_F(PlatformTest, TheSurfaceIsWrittenToTheScreenEachFrame) {
    Screen& screen = rt.EmplaceService<Screen>();
    platform.SetSurface({720, 1280, 320.0f, SafeAreaSimulation::Notch().SafeArea(720, 1280)});
    rt.RunFrames(1, kFrame);
    EXPECT_EQ(screen.Width(), 720);
    EXPECT_EQ(screen.Height(), 1280);
    EXPECT_EQ(screen.Dpi(), 320.0f);
    // 5.5 % of 1280 is 70.4, rounded to 70 at the top; 4 % is 51.2, rounded to 51 at the bottom.
    // The area starts at y = 51 and is 1280 - 70 - 51 = 1159 high.
    EXPECT_EQ(screen.SafeArea(), (Rect{0.0f, 51.0f, 720.0f, 1280.0f - 70.0f - 51.0f}));
    platform.SetSurface({0, 0, 0.0f, {}});  // not known yet: the screen keeps its values
    rt.RunFrames(1, kFrame);
    EXPECT_EQ(screen.Width(), 720);
}

TEST_F(PlatformTest, VibrationAndOpeningAddressesAreRecorded) {
    platform.Vibrate();
    EXPECT_EQ(platform.VibrationCount(), 0) << "no vibrator: nothing happens";
    platform.SetSupportsVibration(true);
    platform.Vibrate();
    EXPECT_EQ(platform.VibrationCount(), 1);
    EXPECT_TRUE(platform.OpenUrl("market://details?id=com.rushline.headless"));
    EXPECT_FALSE(platform.OpenUrl("javascript:alert(1)"));
    EXPECT_TRUE(platform.OpenUrl("privacy.html"));  // one of the game's pages, as given
    // Holds the two accepted addresses in the order of the calls; the refused script address is
    // not recorded.
    EXPECT_EQ(
        platform.OpenedUrls(),
        (std::vector<std::string>{"market://details?id=com.rushline.headless", "privacy.html"}));
    EXPECT_EQ(platform.ApplicationIdentifier(), "com.rushline.headless");
}

TEST_F(PlatformTest, AHeadlessPhoneOpensTheStoreSchemeUntilToldItHasNoStore) {
    EXPECT_TRUE(platform.CanOpenScheme("market"));
    EXPECT_TRUE(platform.CanOpenScheme("https"));
    EXPECT_FALSE(platform.CanOpenScheme("file"));
    // Set with a capital letter and then asked for in two other spellings: the scheme is matched
    // without regard to case.
    platform.SetCanOpenScheme("Market", false);
    EXPECT_FALSE(platform.CanOpenScheme("market"));
    EXPECT_FALSE(platform.CanOpenScheme("MARKET"));
    // Turning one scheme off leaves the others as they were.
    EXPECT_TRUE(platform.CanOpenScheme("https"));
    platform.SetCanOpenScheme("market", true);
    EXPECT_TRUE(platform.CanOpenScheme("market"));
}

TEST(ExternalUrlTest, OnlyPlainWebMailAndStoreAddressesAreOpened) {
    // The scheme alone does not decide: "https:" has nothing behind it, and an address with a
    // space or a line break is refused although its scheme is allowed. Names without a scheme,
    // such as an option or a path, are refused as well.
    const struct {
        const char* url;
        bool openable;
    } cases[] = {
        {"https://rushline.example/privacy", true},
        {"HTTP://rushline.example/", true},
        {"mailto:support@rushline.example", true},
        {"market://details?id=com.rushline.metro", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"data:text/html,hi", false},
        {"--help", false},
        {"/usr/bin/xterm", false},
        {"https:", false},
        {"https://rushline.example/a b", false},
        {"https://rushline.example/\nrm", false},
        {"", false},
    };
    for (const auto& c : cases) {
        std::string reason;
        EXPECT_EQ(ExternalUrl::IsOpenable(c.url, &reason), c.openable) << c.url;
        // The reason is filled in exactly when the address is refused, so it must stay empty for
        // the accepted ones.
        EXPECT_EQ(reason.empty(), c.openable) << c.url;
    }
}

TEST(ExternalUrlTest, OwnPagesArePlainRelativeHtmlNamesThatCannotClimbOut) {
    // A page name may have folders but must end in ".html". Empty, "." and ".." parts are refused,
    // as are names that begin with a dot or a dash, and those with spaces, queries, schemes or
    // backslashes.
    const struct {
        const char* name;
        bool ownPage;
    } cases[] = {
        {"privacy.html", true},
        {"legal/privacy-2.html", true},
        {"privacy.htm", false},
        {"../privacy.html", false},
        {"legal/../../etc/x.html", false},
        {"./privacy.html", false},
        {"/privacy.html", false},
        {"legal//privacy.html", false},
        {".hidden.html", false},
        {"-x.html", false},
        {"pri vacy.html", false},
        {"privacy.html?x=1", false},
        {"file:///tmp/privacy.html", false},
        {"https://rushline.example/privacy.html", false},
        {"C:\\privacy.html", false},
        {".html", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ExternalUrl::IsOwnPage(c.name), c.ownPage);
        std::string reason;
        // The combined check accepts a name if either rule does. The https address ending in
        // ".html" is not an own page, for instance, but passes as a web address.
        EXPECT_EQ(ExternalUrl::IsOpenableOrOwnPage(c.name, &reason),
                  c.ownPage || ExternalUrl::IsOpenable(c.name));
    }
    std::string reason;
    EXPECT_FALSE(ExternalUrl::IsOpenableOrOwnPage("privacy", &reason));
    // For a bare word the message has to mention the game's pages, so that someone who mistyped a
    // page name learns that such names exist.
    EXPECT_NE(reason.find("game's pages"), std::string::npos) << reason;
}

TEST(ExternalUrlTest, QueryValuesAndFilePathsAreEncodedSoTheyCannotChangeTheAddress) {
    EXPECT_EQ(ExternalUrl::EncodeQueryValue("com.rushline.metro"), "com.rushline.metro");
    // Space, ampersand, equals sign and hash become %20, %26, %3D and %23, so the value cannot end
    // early or start another parameter.
    EXPECT_EQ(ExternalUrl::EncodeQueryValue("a b&c=d#e"), "a%20b%26c%3Dd%23e");
    EXPECT_EQ(ExternalUrl::FileUrl("/opt/rush line/web/privacy.html"),
              "file:///opt/rush%20line/web/privacy.html");
    // Slashes stay as separators, but a hash or question mark in a file name would otherwise start
    // a fragment or query. The percent sign is encoded as well, or it would be read as the start
    // of an escape.
    EXPECT_EQ(ExternalUrl::FileUrl("/a/#?%.html"), "file:///a/%23%3F%25.html");
}

TEST(ExternalUrlTest, SchemesCompareWithoutCase) {
    EXPECT_EQ(ExternalUrl::SchemeOf("HTTPS://x"), "https");
    // A name without a scheme gives an empty string, not an error.
    EXPECT_EQ(ExternalUrl::SchemeOf("privacy.html"), "");
    EXPECT_TRUE(ExternalUrl::IsStoreScheme("Market"));
    EXPECT_TRUE(ExternalUrl::IsAllowedScheme("MAILTO"));
    EXPECT_FALSE(ExternalUrl::IsAllowedScheme("file"));
}

TEST(SafeAreaSimulationTest, CutsInsetsFromTheSurface) {
    // Without insets the safe area is the whole surface. In the explicit case below, left 20 and
    // bottom 50 become the corner, the width is 1080 - 20 - 10 = 1050 and the height 1920 - 100 -
    // 50 = 1770.
    EXPECT_EQ(SafeAreaSimulation().SafeArea(1080, 1920), (Rect{0, 0, 1080, 1920}));
    // A notch of 5.5 % at the top and a home indicator of 4 % at the bottom.
    EXPECT_EQ(SafeAreaSimulation::Notch().SafeArea(1080, 1920),
              (Rect{0, 77, 1080, 1920 - 106 - 77}));
    // CSS order: top, right, bottom, left; origin bottom-left.
    EXPECT_EQ(SafeAreaSimulation::Insets(100, 10, 50, 20).SafeArea(1080, 1920),
              (Rect{20, 50, 1050, 1770}));
    // Insets larger than the surface are cut down: the bottom one takes all 1920 pixels, and the
    // height ends at 0, never below.
    EXPECT_EQ(SafeAreaSimulation::Insets(3000, 0, 3000, 0).SafeArea(1080, 1920),
              (Rect{0, 1920, 1080, 0}));
}

TEST(SafeAreaSimulationTest, ParsesTheFlagAndRefusesAnythingElse) {
    std::string error;
    const auto parsed = SafeAreaSimulation::Parse("132,0,102,0", &error);
    ASSERT_TRUE(parsed) << error;
    // The values are top 132 and bottom 102, so the area starts at y = 102 and is 2436 - 132 - 102
    // = 2202 high.
    EXPECT_EQ(parsed->SafeArea(1125, 2436), (Rect{0, 102, 1125, 2436 - 132 - 102}));
    // Four whole numbers and nothing else: a wrong count, an empty part, a minus sign, a fraction
    // or a trailing space fails, and so does a number that is too large.
    for (const char* bad : {"", "1,2,3", "1,2,3,4,5", "1,,3,4", "-1,0,0,0", "a,b,c,d", "1.5,0,0,0",
                            "1,2,3,4 ", "999999,0,0,0"}) {
        // Cleared each time, so a message left by the previous value cannot satisfy the check
        // below.
        error.clear();
        EXPECT_FALSE(SafeAreaSimulation::Parse(bad, &error)) << bad;
        EXPECT_NE(error.find("TOP,RIGHT,BOTTOM,LEFT"), std::string::npos) << bad;
    }
}
