// The page's own script, before the game's: the canvas handed to the game,
// and the offline worker.

// Without WebGL the game cannot draw at all: say so, and do not start it.
// The context asked for here is given back at once.
var webgl = document.createElement("canvas").getContext("webgl");
var lose = webgl && webgl.getExtension("WEBGL_lose_context");
if (lose) lose.loseContext();

// Offline after one visit. The worker is registered once the game's files
// have come, so that its install finds them in the browser's cache rather
// than downloading them a second time; a new release's worker, installed
// now or later, is then told to take over once the page has loaded and a
// moment more has passed, for the icon the browser asks for after the
// load: in Chromium a request to the old worker just as it stops for the
// new one can wait forever, and the new one with it. A page served without
// a secure context has no worker and plays online only.
var QUIET_AFTER_LOAD_MS = 2000;

function keepOffline() {
  if (!("serviceWorker" in navigator)) return;
  navigator.serviceWorker
    .register("service-worker.js")
    .then(function (registration) {
      var quiet = false;
      function takeOver() {
        if (registration.waiting && quiet) registration.waiting.postMessage("take over");
      }
      function afterLoad() {
        setTimeout(function () {
          quiet = true;
          takeOver();
        }, QUIET_AFTER_LOAD_MS);
      }
      if (document.readyState === "complete") afterLoad();
      else window.addEventListener("load", afterLoad);
      registration.addEventListener("updatefound", function () {
        var worker = registration.installing;
        if (worker) worker.addEventListener("statechange", takeOver);
      });
    })
    .catch(function () {});
}

var Module = { canvas: document.getElementById("canvas"), noInitialRun: !webgl, onRuntimeInitialized: keepOffline };
if (!webgl) {
  document.getElementById("no-webgl").hidden = false;
  document.getElementById("key").disabled = true;
}
