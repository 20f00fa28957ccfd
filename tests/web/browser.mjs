// Debian's Chromium, headless, driven through its DevTools protocol: pages,
// script, screenshots and real input events.
import { spawn } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { createRequire } from "node:module";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { decodePng } from "./png.mjs";

// Debian's node-ws, found through NODE_PATH (/usr/share/nodejs).
const WebSocket = createRequire(import.meta.url)("ws");

const PATIENCE_MS = 30000;

const FLAGS = [
  "--headless",
  "--no-first-run",
  "--no-default-browser-check",
  // This machine has no network: nothing but the local server is asked.
  "--disable-background-networking",
  "--disable-component-update",
  "--disable-sync",
  "--disable-quic",
  "--disable-extensions",
  "--mute-audio",
  "--password-store=basic",
  // Containers often give /dev/shm only a few MiB.
  "--disable-dev-shm-usage",
  // No display and no GPU: WebGL in software.
  "--use-gl=angle",
  "--use-angle=swiftshader",
  "--enable-unsafe-swiftshader",
  "--window-size=1280,800",
  "--remote-debugging-address=127.0.0.1",
  "--remote-debugging-port=0",
];
// A page nobody looks at keeps its timers and repaints at full pace, unless
// a test asks for the browser as it comes.
const UNTHROTTLED = [
  "--disable-background-timer-throttling",
  "--disable-renderer-backgrounding",
  "--disable-backgrounding-occluded-windows",
];

// Counts the frames the page draws (each begins with a clear of the WebGL
// canvas) and the repaints the browser makes: the times of the draws, and
// the frame times the browser gives its repaint callbacks.
const PROBE = `
  window.ziegbarProbe = { draws: [], repaints: [], calls: [] };
  for (const type of [WebGLRenderingContext, WebGL2RenderingContext]) {
    const clear = type.prototype.clear;
    type.prototype.clear = function (mask) {
      ziegbarProbe.draws.push(performance.now());
      ziegbarProbe.calls.push({ calls: 0, draws: 0 });
      return clear.call(this, mask);
    };
  }
  requestAnimationFrame(function repaint(time) {
    ziegbarProbe.repaints.push(time);
    requestAnimationFrame(repaint);
  });
`;
// Also counts, for each frame, its WebGL calls from the clear on and how
// many of them draw; it costs the page a little for every call.
const CALL_COUNTER = `
  const DRAWING = ["drawArrays", "drawElements"];
  for (const type of [WebGLRenderingContext, WebGL2RenderingContext]) {
    for (const [name, { value }] of Object.entries(Object.getOwnPropertyDescriptors(type.prototype))) {
      if (typeof value !== "function" || name === "constructor") continue;
      type.prototype[name] = function (...args) {
        const result = value.apply(this, args);
        const frame = ziegbarProbe.calls.at(-1);
        if (frame) {
          ++frame.calls;
          if (DRAWING.includes(name)) ++frame.draws;
        }
        return result;
      };
    }
  }
`;

function withTimeout(promise, what, ms = PATIENCE_MS) {
  let timer;
  const late = new Promise((_, fail) => {
    timer = setTimeout(() => fail(new Error(`${what}: no answer in ${ms} ms`)), ms);
  });
  return Promise.race([promise, late]).finally(() => clearTimeout(timer));
}

class Connection {
  constructor(socket) {
    this.socket = socket;
    this.nextId = 1;
    this.replies = new Map();
    this.listeners = new Set();
    socket.onmessage = ({ data }) => {
      const message = JSON.parse(data);
      if (message.id !== undefined) {
        const reply = this.replies.get(message.id);
        this.replies.delete(message.id);
        if (message.error) reply?.fail(new Error(`${reply.method}: ${message.error.message}`));
        else reply?.done(message.result);
      } else {
        for (const listener of this.listeners) listener(message);
      }
    };
  }

  send(method, params = {}, sessionId = undefined) {
    const id = this.nextId++;
    const answer = new Promise((done, fail) => this.replies.set(id, { done, fail, method }));
    this.socket.send(JSON.stringify({ id, method, params, sessionId }));
    return withTimeout(answer, method);
  }

  // Resolves with the first event `method` of the session that `accept` takes.
  waitFor(method, sessionId, accept = () => true) {
    let listener;
    const event = new Promise((done) => {
      listener = (message) => {
        if (message.method === method && message.sessionId === sessionId && accept(message.params))
          done(message.params);
      };
      this.listeners.add(listener);
    });
    return withTimeout(event, method).finally(() => this.listeners.delete(listener));
  }
}

export class Browser {
  // Starts Chromium with a fresh profile; `CHROMIUM` names another binary.
  // `throttled`: background pages slowed down as the browser does by
  // default; `flags`: more of Chromium's switches.
  static async launch({ throttled = false, flags: more = [] } = {}) {
    const profile = mkdtempSync(join(tmpdir(), "ziegbar-chromium-"));
    const flags = [...FLAGS, ...(throttled ? [] : UNTHROTTLED), ...more, `--user-data-dir=${profile}`];
    // Chromium's sandbox refuses root; users of the game are not root.
    if (process.getuid?.() === 0) flags.push("--no-sandbox");
    const child = spawn(process.env.CHROMIUM || "chromium", [...flags, "about:blank"], {
      stdio: ["ignore", "ignore", "pipe"],
    });
    const browser = new Browser(child, profile);
    try {
      const address = await withTimeout(
        new Promise((done, fail) => {
          let said = "";
          child.stderr.on("data", (chunk) => {
            said += chunk;
            const found = said.match(/DevTools listening on (ws:\/\/\S+)/);
            if (found) done(found[1]);
          });
          child.once("exit", (code) => fail(new Error(`chromium ended (${code}): ${said}`)));
          child.once("error", fail);
        }),
        "chromium start",
      );
      const socket = new WebSocket(address);
      await withTimeout(
        new Promise((done, fail) => {
          socket.onopen = done;
          socket.onerror = () => fail(new Error("no DevTools connection"));
        }),
        "DevTools connection",
      );
      browser.connection = new Connection(socket);
      return browser;
    } catch (error) {
      await browser.close();
      throw error;
    }
  }

  constructor(child, profile) {
    this.child = child;
    this.profile = profile;
    this.exited = new Promise((done) => child.once("exit", done));
    // Also when a test fails and the runner ends the process.
    this.endOnExit = () => this.kill();
    process.once("exit", this.endOnExit);
  }

  kill() {
    if (this.child.exitCode === null && this.child.signalCode === null) this.child.kill("SIGKILL");
  }

  // `countCalls`: the probe counts each frame's WebGL calls too;
  // `setUp(page)` runs before the page loads: what the test watches from
  // the first moment.
  async newPage(url, { countCalls = false, setUp = async () => {} } = {}) {
    const { targetId } = await this.connection.send("Target.createTarget", { url: "about:blank" });
    const { sessionId } = await this.connection.send("Target.attachToTarget", { targetId, flatten: true });
    const page = new Page(this.connection, targetId, sessionId);
    await page.send("Page.enable");
    await page.send("Runtime.enable");
    await page.send("Page.addScriptToEvaluateOnNewDocument", { source: countCalls ? PROBE + CALL_COUNTER : PROBE });
    await setUp(page);
    await page.load(url);
    return page;
  }

  // Asks Chromium to end, then ends it by its pid if it does not.
  async close() {
    process.removeListener("exit", this.endOnExit);
    try {
      if (this.connection) await withTimeout(this.connection.send("Browser.close"), "Browser.close", 5000);
      await withTimeout(this.exited, "chromium exit", 5000);
    } catch {
      this.kill();
      await this.exited;
    }
    this.connection?.socket.close();
    rmSync(this.profile, { recursive: true, force: true });
  }
}

export class Page {
  constructor(connection, targetId, sessionId) {
    this.connection = connection;
    this.targetId = targetId;
    this.sessionId = sessionId;
    // Script errors the page did not catch, and the warnings and errors it
    // wrote to the browser's console, as text.
    this.exceptions = [];
    this.complaints = [];
    connection.listeners.add((message) => {
      if (message.sessionId !== sessionId) return;
      if (message.method === "Runtime.exceptionThrown") {
        const { exception, text } = message.params.exceptionDetails;
        this.exceptions.push(exception?.description ?? text);
      } else if (message.method === "Runtime.consoleAPICalled" && ["warning", "error"].includes(message.params.type)) {
        this.complaints.push(message.params.args.map((arg) => arg.value ?? arg.description).join(" "));
      }
    });
  }

  send(method, params = {}) {
    return this.connection.send(method, params, this.sessionId);
  }

  async load(url) {
    const loaded = this.connection.waitFor("Page.loadEventFired", this.sessionId);
    await this.send("Page.navigate", { url });
    await loaded;
    this.canvas = await this.evaluate(
      "(() => { const r = document.getElementById('canvas').getBoundingClientRect();" +
        " return { x: r.x + scrollX, y: r.y + scrollY, width: r.width, height: r.height }; })()",
    );
  }

  async evaluate(expression) {
    const { result, exceptionDetails } = await this.send("Runtime.evaluate", {
      expression,
      returnByValue: true,
      awaitPromise: true,
    });
    if (exceptionDetails) throw new Error(`${expression}: ${exceptionDetails.exception?.description}`);
    return result.value;
  }

  panelText() {
    return this.evaluate("document.getElementById('console').textContent");
  }

  // What the canvas shows now: { width, height, pixels } in RGBA.
  async capture() {
    const { data } = await this.send("Page.captureScreenshot", {
      format: "png",
      clip: { ...this.canvas, scale: 1 },
    });
    return decodePng(Buffer.from(data, "base64"));
  }

  // Pointer events in canvas pixels; `buttons` 1 is the left button held.
  mouse(type, x, y, buttons = 0) {
    return this.send("Input.dispatchMouseEvent", {
      type,
      x: this.canvas.x + x,
      y: this.canvas.y + y,
      button: type === "mouseMoved" && buttons === 0 ? "none" : "left",
      buttons,
      clickCount: type === "mouseMoved" ? 0 : 1,
    });
  }

  moveMouse(x, y) {
    return this.mouse("mouseMoved", x, y);
  }

  async drag(from, to) {
    await this.mouse("mousePressed", from.x, from.y, 1);
    await this.mouse("mouseMoved", to.x, to.y, 1);
    await this.mouse("mouseReleased", to.x, to.y, 0);
  }

  // A key as the keyboard gives it: `code` 32 for the space bar.
  async press({ key, code, keyCode, text }) {
    await this.send("Input.dispatchKeyEvent", {
      type: text ? "keyDown" : "rawKeyDown",
      key,
      code,
      windowsVirtualKeyCode: keyCode,
      text,
    });
    await this.send("Input.dispatchKeyEvent", { type: "keyUp", key, code, windowsVirtualKeyCode: keyCode });
  }

  probe() {
    return this.evaluate("ziegbarProbe");
  }

  close() {
    return this.connection.send("Target.closeTarget", { targetId: this.targetId });
  }
}
