// The browser tests' probe, the first script of the page they serve (a file
// of the site's own, so the strict policy lets it run in every engine; the
// WebKit driver has no script run before a page's own). It counts the
// frames the page draws (each begins with a clear of the WebGL canvas) and
// the repaints the browser makes, and keeps what the page throws, warns
// of, and what the policy refuses. With "?count-calls" it also counts, for
// each frame, its WebGL calls from the clear on and how many of them draw;
// that costs the page a little for every call.
(function () {
  const probe = {
    draws: [], repaints: [], timers: [], calls: [], exceptions: [], complaints: [], violations: [], contexts: [],
  };
  window.ziegbarProbe = probe;
  // When the page sets each timer: a timer that fires before its tick has
  // to be set again within the same tick.
  const setTimer = setTimeout;
  window.setTimeout = function (...args) {
    probe.timers.push(performance.now());
    return setTimer.apply(this, args);
  };
  for (const type of [WebGLRenderingContext, WebGL2RenderingContext]) {
    const clear = type.prototype.clear;
    type.prototype.clear = function (mask) {
      probe.draws.push(performance.now());
      probe.calls.push({ calls: 0, draws: 0 });
      return clear.call(this, mask);
    };
  }
  requestAnimationFrame(function repaint(time) {
    probe.repaints.push(time);
    requestAnimationFrame(repaint);
  });

  // Every WebGL context the page asks for, to see which it gives back.
  const getContext = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
    const context = getContext.call(this, kind, ...rest);
    if (context && /webgl/.test(kind) && !probe.contexts.some((c) => c.context === context))
      probe.contexts.push({ context, onPage: this.isConnected });
    return context;
  };

  addEventListener("error", (e) => probe.exceptions.push(String(e.error?.stack ?? e.message)));
  addEventListener("unhandledrejection", (e) => probe.exceptions.push(String(e.reason?.stack ?? e.reason)));
  for (const level of ["warn", "error"]) {
    const write = console[level];
    console[level] = function (...args) {
      probe.complaints.push(args.map(String).join(" "));
      return write.apply(this, args);
    };
  }
  document.addEventListener("securitypolicyviolation", (e) =>
    probe.violations.push(`${e.violatedDirective} ${e.blockedURI} ${e.sourceFile}:${e.lineNumber}`));

  if (!new URLSearchParams(location.search).has("count-calls")) return;
  const DRAWING = ["drawArrays", "drawElements"];
  for (const type of [WebGLRenderingContext, WebGL2RenderingContext]) {
    for (const [name, { value }] of Object.entries(Object.getOwnPropertyDescriptors(type.prototype))) {
      if (typeof value !== "function" || name === "constructor") continue;
      type.prototype[name] = function (...args) {
        const result = value.apply(this, args);
        const frame = probe.calls.at(-1);
        if (frame) {
          ++frame.calls;
          if (DRAWING.includes(name)) ++frame.draws;
        }
        return result;
      };
    }
  }
})();
