// The page around the game: the loading indicator, the Emscripten module's settings, the
// gestures a game page must not let the browser have, and window.rushline, through which the
// game reports to the page (and tests read it):
//   rushline.frames         frames run so far
//   rushline.firstFrameMs   performance.now() when the first frame was drawn (null before)
//   rushline.maxTouches     most fingers seen on the screen at once
//   rushline.screenshot     PNG data URL of the last picture taken (address ?frames=N&screenshot)
//   rushline.done           true when a ?frames=N run has ended
//   rushline.messages       [{level, text}] warnings and errors from the game
//   rushline.requestScreenshot()  a promise of a PNG data URL of the next frame
"use strict";
(function () {
  var loading = document.getElementById("loading");
  var bar = loading.querySelector(".bar");
  var status = loading.querySelector(".status");
  var waiters = [];

  function setStatus(text) { status.textContent = text; }
  function hideLoading() { loading.classList.add("hidden"); }
  function fail(text) {
    loading.classList.remove("hidden");
    loading.classList.add("failed");
    setStatus(text);
  }

  window.rushline = {
    frames: 0,
    firstFrameMs: null,
    maxTouches: 0,
    screenshot: null,
    done: false,
    messages: [],
    report: function (level, text) {
      this.messages.push({ level: level, text: text });
      (level === "error" ? console.error : console.warn)("Rushline: " + text);
      if (level === "error") fail("Rushline cannot start: " + text);
    },
    loaded: function () { setStatus("Starting…"); bar.style.width = "100%"; },
    onFirstFrame: hideLoading,
    deliverScreenshot: function (url) {
      this.screenshot = url;
      var pending = waiters;
      waiters = [];
      pending.forEach(function (resolve) { resolve(url); });
    },
    requestScreenshot: function () {
      return new Promise(function (resolve) {
        waiters.push(resolve);
        if (window.Module && Module._rushline_request_screenshot) Module._rushline_request_screenshot();
      });
    },
  };

  if (typeof WebAssembly !== "object") {
    fail("This browser cannot run Rushline (no WebAssembly).");
    return;
  }

  window.Module = {
    canvas: document.getElementById("canvas"),
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    // Download progress of the packed assets: "Downloading data... (done/total)".
    setStatus: function (text) {
      var m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || "");
      if (m) {
        bar.style.width = Math.round(100 * Number(m[1]) / Math.max(1, Number(m[2]))) + "%";
        setStatus("Loading…");
      }
    },
    onAbort: function (what) { fail("Rushline stopped: " + what); },
  };

  window.addEventListener("error", function (e) {
    if (!window.rushline.firstFrameMs) fail("Rushline cannot start: " + (e.message || "script error"));
  });

  // No context menu, pinch zoom (iOS ignores user-scalable=no), or pull-to-refresh over the game.
  document.addEventListener("contextmenu", function (e) { e.preventDefault(); });
  ["gesturestart", "gesturechange", "gestureend"].forEach(function (type) {
    document.addEventListener(type, function (e) { e.preventDefault(); }, { passive: false });
  });
  document.addEventListener("touchmove", function (e) { e.preventDefault(); }, { passive: false });
  document.addEventListener("dblclick", function (e) { e.preventDefault(); });
})();
