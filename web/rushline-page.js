// The page around the game: the loading indicator, the download of the game's files, the
// Emscripten module's settings, the gestures a game page must not let the browser have, and
// window.rushline, through which the game reports to the page (and tests read it):
//   rushline.frames         frames run so far
//   rushline.steps          simulation steps (the runtime's frames) so far
//   rushline.framesDrawn    pictures drawn so far (a frame whose picture did not change draws none)
//   rushline.firstFrameMs   performance.now() when the first frame was drawn (null before)
//   rushline.maxTouches     most fingers seen on the screen at once
//   rushline.screenshot     PNG data URL of the last picture taken (address ?frames=N&screenshot)
//   rushline.done           true when a ?frames=N run has ended
//   rushline.messages       [{level, text}] warnings and errors from the game
//   rushline.loadError      what stopped the download of the game's files (null while none did)
//   rushline.requestScreenshot()  a promise of a PNG data URL of the next frame
//   rushline.announce(text)       hands text to screen readers (the polite live region #announcer)
//   rushline.announcements        every text announced so far
//   rushline.prefersReducedMotion()  whether the player asked the system for less motion
//   rushline.offline        what keeps the game's files for starting without a network: "worker"
//                           once registered, "none" where the browser gives no service worker
// and the steps of the start-up as marks on the page's timeline ("rushline:files", "rushline:
// code", then the game's "rushline:context", "rushline:renderer", "rushline:font",
// "rushline:scene" and "rushline:first-frame"; performance.getEntriesByType("mark")).
//
// Sections: [indicator] [window.rushline] [download] [module] [offline] [gestures]
"use strict";
(function () {
  // ---- [indicator] ------------------------------------------------------------------------
  var loading = document.getElementById("loading");
  var bar = loading.querySelector(".bar");
  var status = loading.querySelector(".status");
  var retry = loading.querySelector(".retry");
  var waiters = [];

  function setStatus(text) { status.textContent = text; }
  function mark(step) { if (window.performance && performance.mark) performance.mark("rushline:" + step); }
  function hideLoading() { loading.classList.add("hidden"); }
  function fail(text) {
    loading.classList.remove("hidden");
    loading.classList.add("failed");
    retry.hidden = true;
    setStatus(text);
  }

  // ---- [window.rushline] ------------------------------------------------------------------
  var announcer = document.getElementById("announcer");
  var kAnnouncementsKept = 3;  // older lines leave the region; readers have read them
  var reducedMotion = window.matchMedia ? window.matchMedia("(prefers-reduced-motion: reduce)") : null;

  window.rushline = {
    frames: 0,
    steps: 0,
    framesDrawn: 0,
    firstFrameMs: null,
    maxTouches: 0,
    screenshot: null,
    done: false,
    messages: [],
    loadError: null,
    announcements: [],
    announce: function (text) {
      this.announcements.push(text);
      if (!announcer) return;
      // A new line in a polite region is read once; the same text twice is read twice.
      var line = document.createElement("p");
      line.textContent = text;
      announcer.appendChild(line);
      while (announcer.childNodes.length > kAnnouncementsKept) announcer.removeChild(announcer.firstChild);
    },
    prefersReducedMotion: function () { return !!(reducedMotion && reducedMotion.matches); },
    offline: null,
    report: function (level, text) {
      this.messages.push({ level: level, text: text });
      (level === "error" ? console.error : console.warn)("Rushline: " + text);
      if (level === "error") fail("Rushline cannot start: " + text);
    },
    loaded: function () { setStatus("Starting…"); bar.style.width = "100%"; },
    onFirstFrame: function () {
      hideLoading();
      keepOffline();
    },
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

  // ---- [download] ------------------------------------------------------------------------
  // The page fetches the game's code and data itself (Emscripten's own loader leaves a refused
  // wasm file as a bar that never moves on, and a refused data file as an uncaught error), then
  // hands both to the module. A failure names the file and offers Retry, which fetches again
  // only what has not arrived.
  var kFiles = [
    { name: "rushline.wasm", what: "the game's code" },
    { name: "rushline.data", what: "the game's levels, pictures and sounds" },
  ];
  var kStallSeconds = 20;  // no byte for this long: the download has stalled
  var arrived = {};        // file name -> ArrayBuffer
  var running = {};        // file name -> promise of its ArrayBuffer
  var progress = {};       // file name -> {loaded, total}

  function LoadError(file, why, advice) {
    this.file = file;
    this.message = "Rushline could not load " + file.what + " (" + file.name + "): " + why +
        ". " + (advice || "Check your connection and try again.");
  }

  function showProgress() {
    var loaded = 0, total = 0;
    kFiles.forEach(function (f) {
      var p = progress[f.name];
      if (p && p.total > 0) { loaded += Math.min(p.loaded, p.total); total += p.total; }
    });
    bar.style.width = (total > 0 ? Math.round(100 * loaded / total) : 0) + "%";
  }

  function readBody(file, response, restartWatchdog) {
    // A compressed answer's Content-Length counts compressed bytes, and the reader below sees
    // them uncompressed; our server tells the uncompressed size (scripts/web-server.py).
    var encoded = response.headers.get("Content-Encoding");
    var total = Number(response.headers.get("X-Uncompressed-Length")) ||
        (encoded && encoded !== "identity" ? 0 : Number(response.headers.get("Content-Length"))) || 0;
    progress[file.name] = { loaded: 0, total: total };
    if (!response.body || !response.body.getReader) return response.arrayBuffer();
    var reader = response.body.getReader();
    var chunks = [], loaded = 0;
    function next() {
      return reader.read().then(function (step) {
        if (step.done) {
          var bytes = new Uint8Array(loaded), at = 0;
          chunks.forEach(function (c) { bytes.set(c, at); at += c.length; });
          return bytes.buffer;
        }
        restartWatchdog();
        chunks.push(step.value);
        loaded += step.value.length;
        progress[file.name].loaded = loaded;
        showProgress();
        return next();
      });
    }
    return next();
  }

  function download(file) {
    var controller = typeof AbortController === "function" ? new AbortController() : null;
    var stalled = false, timer = 0;
    function restartWatchdog() {
      clearTimeout(timer);
      timer = setTimeout(function () {
        stalled = true;
        if (controller) controller.abort();
      }, kStallSeconds * 1000);
    }
    restartWatchdog();
    var options = { credentials: "same-origin" };
    if (controller) options.signal = controller.signal;
    return fetch(file.name, options).then(function (response) {
      if (!response.ok) {
        throw new LoadError(file, "the server answered " + response.status +
                            (response.statusText ? " " + response.statusText : ""),
                            "Try again in a moment.");
      }
      return readBody(file, response, restartWatchdog);
    }).then(function (buffer) {
      clearTimeout(timer);
      progress[file.name] = { loaded: buffer.byteLength, total: buffer.byteLength };
      showProgress();
      return buffer;
    }, function (error) {
      clearTimeout(timer);
      if (error instanceof LoadError) throw error;
      if (stalled) throw new LoadError(file, "nothing arrived for " + kStallSeconds + " seconds");
      if (navigator.onLine === false) throw new LoadError(file, "this device is offline");
      throw new LoadError(file, "the connection failed");
    });
  }

  function showLoadError(error) {
    var message = error instanceof LoadError ? error.message : "Rushline could not load: " + error;
    window.rushline.loadError = message;
    console.error(message);
    fail(message);
    retry.hidden = false;
    retry.focus();
  }

  function fetchFile(file) {
    if (!running[file.name]) {
      running[file.name] = download(file).then(function (buffer) {
        arrived[file.name] = buffer;
        return buffer;
      }, function (error) {
        delete running[file.name];
        throw error;
      });
    }
    return running[file.name];
  }

  function startScript() {
    var script = document.createElement("script");
    script.src = "rushline.js";
    script.onerror = function () {
      script.remove();
      showLoadError(new LoadError({ name: "rushline.js", what: "the game's code" },
                                  "the connection failed"));
    };
    document.body.appendChild(script);
  }

  function load() {
    window.rushline.loadError = null;
    loading.classList.remove("failed", "hidden");
    retry.hidden = true;
    setStatus("Loading…");
    Promise.all(kFiles.map(fetchFile)).then(function () {
      mark("files");
      startScript();
    }, showLoadError);
  }

  retry.addEventListener("click", load);

  // ---- [module] ---------------------------------------------------------------------------
  window.Module = {
    canvas: document.getElementById("canvas"),
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    setStatus: function () {},  // the page shows the progress of its own downloads
    // The packed assets and the code, already downloaded; handed over once, then let go.
    getPreloadedPackage: function (name) {
      var data = arrived[name];
      delete arrived[name];
      return data;
    },
    instantiateWasm: function (imports, receive) {
      var code = arrived["rushline.wasm"];
      delete arrived["rushline.wasm"];
      WebAssembly.instantiate(code, imports).then(function (result) {
        mark("code");
        receive(result.instance, result.module);
      }, function (error) {
        fail("Rushline cannot start: this browser cannot run the game's code (" + error + ")");
      });
      return {};
    },
    onAbort: function (what) { fail("Rushline stopped: " + what); },
  };

  window.addEventListener("error", function (e) {
    if (!window.rushline.firstFrameMs) fail("Rushline cannot start: " + (e.message || "script error"));
  });

  load();

  // ---- [offline] --------------------------------------------------------------------------
  // Once the game is on screen (not to slow the first visit down), service-worker.js is asked
  // to keep this build's files so that the next start needs no network. A newer build on the
  // server gets a worker of its own that waits for us: the banner offers to reload into it.
  // Where the browser gives no service worker (file:, http from an address other than this
  // machine's) the page loads from the network every time, as without one.
  var update = document.getElementById("update");
  var takingOver = false;

  function canKeepOffline() {
    return "serviceWorker" in navigator && window.isSecureContext && /^https?:$/.test(location.protocol);
  }

  function offerUpdate() { update.hidden = false; }

  function watchInstall(worker) {
    if (!worker) return;
    worker.addEventListener("statechange", function () {
      if (worker.state === "installed" && navigator.serviceWorker.controller) offerUpdate();
    });
  }

  function keepOffline() {
    if (window.rushline.offline) return;
    if (!canKeepOffline()) {
      window.rushline.offline = "none";
      return;
    }
    var workers = navigator.serviceWorker;
    workers.register("service-worker.js", { updateViaCache: "none" }).then(function (registration) {
      window.rushline.offline = "worker";
      if (registration.waiting && workers.controller) offerUpdate();
      watchInstall(registration.installing);
      registration.addEventListener("updatefound", function () { watchInstall(registration.installing); });
      // A phone keeps a page for days: look for a new build whenever it comes back.
      document.addEventListener("visibilitychange", function () {
        if (document.visibilityState === "visible") registration.update().catch(function () {});
      });
      update.querySelector("button").addEventListener("click", function () {
        takingOver = true;
        if (registration.waiting) registration.waiting.postMessage("rushline:take-over");
        else location.reload();  // another page of the game has already taken the new build
      });
    }, function (error) {
      window.rushline.offline = "none";
      console.warn("Rushline: the game's files are not kept for offline play (" + error + ")");
    });
  }

  if (canKeepOffline()) {
    // A new build took over: on our request, or while this page was still loading, when what is
    // still to come would be of the new build and what has arrived of the old.
    navigator.serviceWorker.addEventListener("controllerchange", function () {
      if (takingOver || !window.rushline.firstFrameMs) location.reload();
    });
  }

  // ---- [gestures] -------------------------------------------------------------------------
  // No context menu, pinch zoom (iOS ignores user-scalable=no), or pull-to-refresh over the game.
  document.addEventListener("contextmenu", function (e) { e.preventDefault(); });
  ["gesturestart", "gesturechange", "gestureend"].forEach(function (type) {
    document.addEventListener(type, function (e) { e.preventDefault(); }, { passive: false });
  });
  document.addEventListener("touchmove", function (e) { e.preventDefault(); }, { passive: false });
  document.addEventListener("dblclick", function (e) { e.preventDefault(); });
})();
