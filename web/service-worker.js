// The game's files for a page without a network: this worker keeps one build's files in a cache
// of its own and answers the page from it, so after the first visit the game starts offline.
//
// The build writes the list of files with their SHA-256 into BUILD below
// (cmake/write_service_worker.py), so a new build is a new worker. The browser installs a new
// worker beside the running one; its install fetches every file, checks each against the list and
// fails (keeping the old worker and its cache) if any is missing or belongs to another build, as
// while a new build is still being copied to the server. It then waits until the page tells it
// to take over (the page's "A new version is ready — Reload") or until no page of the old one is
// open; on taking over it deletes the caches of the builds before. A page is answered by one
// worker from start to end, and each worker answers from its own build's cache only: a page
// never gets the code of one build and the data of another.
//
// Sections: [build] [install] [activate] [fetch] [messages]
"use strict";

// ---- [build] ----------------------------------------------------------------------------
var BUILD = /* the build's file list */ null;
var kCachePrefix = "rushline-files-";
var cacheName = BUILD ? kCachePrefix + BUILD.version : null;

function hex(buffer) {
  return Array.prototype.map.call(new Uint8Array(buffer), function (b) {
    return (b < 16 ? "0" : "") + b.toString(16);
  }).join("");
}

// The file from the server, checked against the list; a response for the cache. The server
// may send a brotli or gzip copy: the browser has decoded it, so the digest is of the file.
function fetchChecked(name) {
  var url = new URL(name, self.registration.scope);
  return fetch(url, { cache: "no-cache", credentials: "same-origin" }).then(function (response) {
    if (!response.ok) throw new Error(name + ": the server answered " + response.status);
    var type = response.headers.get("Content-Type") || "application/octet-stream";
    return response.arrayBuffer().then(function (body) {
      return crypto.subtle.digest("SHA-256", body).then(function (digest) {
        if (hex(digest) !== BUILD.files[name]) throw new Error(name + " is not the file of build " + BUILD.version);
        return new Response(body, { headers: { "Content-Type": type, "Content-Length": String(body.byteLength) } });
      });
    });
  });
}

// ---- [install] --------------------------------------------------------------------------
self.addEventListener("install", function (event) {
  event.waitUntil(fill());
});

function fill() {
  if (!BUILD) return Promise.reject(new Error("this worker holds no file list (it is not the build's)"));
  return caches.open(cacheName).then(function (cache) {
    return Promise.all(Object.keys(BUILD.files).map(function (name) {
      return fetchChecked(name).then(function (response) { return cache.put(name, response); });
    }));
  }).catch(function (error) {
    // Half a cache is no use: the next attempt starts afresh.
    return caches.delete(cacheName).then(function () { throw error; });
  });
}

// ---- [activate] -------------------------------------------------------------------------
self.addEventListener("activate", function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (name) {
      return name.indexOf(kCachePrefix) === 0 && name !== cacheName;
    }).map(function (name) { return caches.delete(name); }));
  }));
});

// ---- [fetch] ----------------------------------------------------------------------------
// The listed file a request asks for (the page at the scope's root or with any parameters is
// index.html), or null for anything else, which goes to the network as if we were not here.
function listedName(request) {
  if (!BUILD || request.method !== "GET") return null;
  var url = new URL(request.url);
  var scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || url.pathname.indexOf(scope.pathname) !== 0) return null;
  var name;
  try {
    name = decodeURIComponent(url.pathname.slice(scope.pathname.length)) || "index.html";
  } catch (malformed) {
    return null;  // a broken %-escape is none of our files
  }
  return Object.prototype.hasOwnProperty.call(BUILD.files, name) ? name : null;
}

self.addEventListener("fetch", function (event) {
  var name = listedName(event.request);
  if (!name) return;
  event.respondWith(caches.open(cacheName).then(function (cache) {
    return cache.match(name).then(function (cached) {
      if (cached) return cached;
      // The browser dropped the entry: the network may give it back, but only this build's.
      return fetchChecked(name).then(function (response) {
        return cache.put(name, response.clone()).then(function () { return response; });
      }, function (error) {
        return new Response(String(error.message || error), { status: 503, statusText: "Service Unavailable" });
      });
    });
  }));
});

// ---- [messages] -------------------------------------------------------------------------
self.addEventListener("message", function (event) {
  if (event.data === "rushline:take-over") self.skipWaiting();
});
