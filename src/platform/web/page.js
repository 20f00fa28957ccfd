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
// now or later, is then told to take over, this page asking for nothing
// more. A page served without a secure context has no worker and plays
// online only.
function keepOffline() {
  if (!("serviceWorker" in navigator)) return;
  navigator.serviceWorker
    .register("service-worker.js")
    .then(function (registration) {
      function takeOver() {
        if (registration.waiting && document.readyState === "complete") registration.waiting.postMessage("take over");
      }
      takeOver();
      window.addEventListener("load", takeOver);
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
