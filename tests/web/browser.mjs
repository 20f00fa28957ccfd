// The browser engines the page is tested in, each driven through a driver
// library from the npm registry (tests/web/package.json): Debian's Chromium
// through its DevTools protocol and Firefox ESR through WebDriver BiDi,
// both by puppeteer-core, and WebKitGTK through its W3C WebDriver
// (WebKitWebDriver, with WebKit's MiniBrowser) by selenium-webdriver.
// ZIEGBAR_ENGINE names the engine: chromium (the default), firefox, webkit.
// Each test file gets the same Browser and Page whatever the engine: pages,
// script, screenshots and real input events.
import { accessSync, constants, existsSync, mkdtempSync, readFileSync, readdirSync, rmSync } from "node:fs";
import { createServer } from "node:net";
import { tmpdir } from "node:os";
import { delimiter, join } from "node:path";
import { spawn } from "node:child_process";

// The driver libraries, which `make test` installs (npm ci in tests/web).
async function library(name) {
  try {
    return await import(name);
  } catch (error) {
    if (error.code === "ERR_MODULE_NOT_FOUND") throw new Error(`no ${name}: run npm ci in tests/web, as make test does`);
    throw error;
  }
}
const { default: puppeteer } = await library("puppeteer-core");
const { Builder, Key, Origin } = await library("selenium-webdriver");
import { startDisplay } from "./display.mjs";
import { decodePng } from "./png.mjs";

export const ENGINE = process.env.ZIEGBAR_ENGINE || "chromium";

const VIEWPORT = { width: 1280, height: 800 };
// The kernel's unit of a process's CPU time in /proc (USER_HZ).
const CLOCK_TICKS_A_SECOND = 100;
const START_MS = 60000;
// One answer of the browser; a loaded two-core machine is slow, never this slow.
const PATIENCE_MS = 60000;

// Each engine's program, another one named by its variable, and the
// Debian package that brings it.
const PROGRAMS = {
  chromium: { variable: "CHROMIUM", program: "chromium", package: "chromium" },
  firefox: { variable: "FIREFOX", program: "firefox-esr", package: "firefox-esr" },
  webkit: { variable: "WEBKIT_DRIVER", program: "WebKitWebDriver", package: "webkit2gtk-driver" },
};

// The engine's program on PATH, or a failure that names the package.
function programOf(engine) {
  const wanted = PROGRAMS[engine];
  if (!wanted) throw new Error(`ZIEGBAR_ENGINE=${engine}: no such engine (chromium, firefox, webkit)`);
  const name = process.env[wanted.variable] || wanted.program;
  const places = name.includes("/") ? [name] : (process.env.PATH ?? "").split(delimiter).map((d) => join(d, name));
  for (const place of places) {
    try {
      accessSync(place, constants.X_OK);
      return place;
    } catch {}
  }
  throw new Error(`${engine}: no ${name}: install Debian's ${wanted.package} (scripts/install-deps test)`);
}

// Chromium's switches: this machine has no network, so nothing but the
// local server is asked; no GPU, so WebGL in software.
const CHROMIUM_FLAGS = [
  "--disable-component-update",
  "--disable-quic",
  "--disable-extensions",
  "--mute-audio",
  "--password-store=basic",
  "--use-gl=angle",
  "--use-angle=swiftshader",
  "--enable-unsafe-swiftshader",
  `--window-size=${VIEWPORT.width},${VIEWPORT.height}`,
];
// A page nobody looks at keeps its timers and repaints at full pace, as
// puppeteer asks, unless a test asks for the browser as it comes.
const CHROMIUM_THROTTLING = [
  "--disable-background-timer-throttling",
  "--disable-renderer-backgrounding",
  "--disable-backgrounding-occluded-windows",
];
const FIREFOX_PREFS = {
  // Touch events as a touch screen gives them, also with none attached.
  "dom.w3c_touch_events.enabled": 1,
};

const KEYS_FOR_WEBDRIVER = { Enter: Key.ENTER, Escape: Key.ESCAPE, ArrowDown: Key.ARROW_DOWN };

function withTimeout(promise, what, ms = PATIENCE_MS) {
  let timer;
  const late = new Promise((_, fail) => {
    timer = setTimeout(() => fail(new Error(`${what}: no answer in ${ms} ms`)), ms);
  });
  return Promise.race([promise, late]).finally(() => clearTimeout(timer));
}

function freePort() {
  return new Promise((done, fail) => {
    const server = createServer();
    server.once("error", fail);
    server.listen(0, "127.0.0.1", () => {
      const { port } = server.address();
      server.close(() => done(port));
    });
  });
}

// WebKit's own small browser, which its driver starts: MINIBROWSER, or
// where Debian's libwebkit2gtk-4.1-0 puts it.
function miniBrowser() {
  if (process.env.MINIBROWSER) return process.env.MINIBROWSER;
  for (const triplet of readdirSync("/usr/lib").filter((d) => d.endsWith("-linux-gnu"))) {
    const place = join("/usr/lib", triplet, "webkit2gtk-4.1", "MiniBrowser");
    if (existsSync(place)) return place;
  }
  throw new Error("webkit: no MiniBrowser: install Debian's webkit2gtk-driver (scripts/install-deps test)");
}

export class Browser {
  // A fresh browser with a fresh profile, on a private display where the
  // engine needs one. `throttled`: background pages slowed down as the
  // browser does by default; `webgl: false`: the browser offers none;
  // `engine`: another one than ZIEGBAR_ENGINE's.
  static async launch({ throttled = false, webgl = true, engine = ENGINE } = {}) {
    const program = programOf(engine);
    const browser = new Browser(engine);
    try {
      if (engine !== "chromium") browser.display = await startDisplay();
      await withTimeout(
        engine === "webkit" ? browser.startWebKit(program, webgl) : browser.startPuppeteer(program, throttled, webgl),
        `${engine} start`,
        START_MS,
      );
      return browser;
    } catch (error) {
      await browser.close();
      throw error;
    }
  }

  constructor(engine) {
    this.engine = engine;
  }

  async startPuppeteer(program, throttled, webgl) {
    const options = { executablePath: program, defaultViewport: VIEWPORT, protocolTimeout: PATIENCE_MS };
    if (this.engine === "chromium") {
      this.profile = mkdtempSync(join(tmpdir(), "ziegbar-chromium-"));
      const args = [...CHROMIUM_FLAGS, `--user-data-dir=${this.profile}`];
      if (!webgl) args.push("--disable-webgl");
      // Chromium's sandbox refuses root; users of the game are not root.
      if (process.getuid?.() === 0) args.push("--no-sandbox");
      Object.assign(options, { headless: true, args, ignoreDefaultArgs: throttled ? CHROMIUM_THROTTLING : [] });
    } else {
      // Headless Firefox has no WebGL: a window on the private display.
      Object.assign(options, {
        browser: "firefox",
        headless: false,
        env: { ...process.env, DISPLAY: this.display.name },
        extraPrefsFirefox: { ...FIREFOX_PREFS, ...(webgl ? {} : { "webgl.disabled": true }) },
      });
    }
    this.puppeteer = await puppeteer.launch(options);
    this.pid = this.puppeteer.process()?.pid;
  }

  async startWebKit(program, webgl) {
    const port = await freePort();
    this.driver = spawn(program, [`--port=${port}`], { stdio: ["ignore", "ignore", "inherit"], env: { ...process.env, DISPLAY: this.display.name } });
    this.pid = this.driver.pid;
    this.endOnExit = () => this.driver.kill("SIGKILL");
    process.once("exit", this.endOnExit);
    const args = ["--automation", ...(webgl ? [] : ["--enable-webgl=false"])];
    const capabilities = {
      browserName: "MiniBrowser",
      "webkitgtk:browserOptions": { binary: miniBrowser(), args },
    };
    // The driver takes a moment to listen.
    for (let tries = 0; ; ++tries) {
      try {
        this.webdriver = await new Builder().usingServer(`http://127.0.0.1:${port}`).withCapabilities(capabilities).build();
        break;
      } catch (error) {
        if (tries >= 50 || this.driver.exitCode !== null) throw error;
        await new Promise((done) => setTimeout(done, 100));
      }
    }
    await this.webdriver.manage().setTimeouts({ script: PATIENCE_MS, pageLoad: PATIENCE_MS });
    await this.webdriver.manage().window().setRect({ x: 0, y: 0, ...VIEWPORT });
    this.firstWindow = await this.webdriver.getWindowHandle();
  }

  // A new page, loaded; the first one of a WebKit session is its window.
  async newPage(url) {
    let page;
    if (this.puppeteer) {
      page = new PuppeteerPage(await this.puppeteer.newPage(), this.engine);
    } else {
      if (this.firstWindow) {
        page = new WebKitPage(this, this.firstWindow);
        this.firstWindow = null;
      } else {
        await this.webdriver.switchTo().newWindow("window");
        page = new WebKitPage(this, await this.webdriver.getWindowHandle());
        await this.webdriver.manage().window().setRect({ x: 0, y: 0, ...VIEWPORT });
      }
    }
    await page.load(url);
    return page;
  }

  // The CPU time, in seconds, that the browser and every process it
  // started have used so far, from /proc.
  cpuSeconds() {
    const children = new Map();
    const used = new Map();
    for (const entry of readdirSync("/proc").filter((e) => /^\d+$/.test(e))) {
      let stat;
      try {
        stat = readFileSync(`/proc/${entry}/stat`, "utf8");
      } catch {
        continue; // ended meanwhile
      }
      const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
      const parent = Number(fields[1]);
      if (!children.has(parent)) children.set(parent, []);
      children.get(parent).push(Number(entry));
      used.set(Number(entry), Number(fields[11]) + Number(fields[12]));
    }
    let ticks = 0;
    for (const pending = [this.pid]; pending.length > 0; ) {
      const pid = pending.pop();
      ticks += used.get(pid) ?? 0;
      pending.push(...(children.get(pid) ?? []));
    }
    return ticks / CLOCK_TICKS_A_SECOND;
  }

  async close() {
    try {
      if (this.puppeteer) await withTimeout(this.puppeteer.close(), "browser close", 10000);
      if (this.webdriver) await withTimeout(this.webdriver.quit(), "WebDriver quit", 10000);
    } catch {
      // What does not end when asked is ended by its pid.
      if (this.pid) process.kill(this.pid, "SIGKILL");
    }
    if (this.driver && this.driver.exitCode === null && this.driver.signalCode === null) {
      const ended = new Promise((done) => this.driver.once("exit", done));
      this.driver.kill("SIGTERM");
      await ended;
    }
    if (this.endOnExit) process.removeListener("exit", this.endOnExit);
    await this.display?.close();
    if (this.profile) rmSync(this.profile, { recursive: true, force: true });
  }
}

// What every engine's page does; the engine's own class says how.
class Page {
  async load(url) {
    await this.goto(url);
    this.canvas = await this.evaluate(
      "(() => { const r = document.getElementById('canvas').getBoundingClientRect();" +
        " return { x: r.x + scrollX, y: r.y + scrollY, width: r.width, height: r.height }; })()",
    );
  }

  panelText() {
    return this.evaluate("document.getElementById('console').textContent");
  }

  // The probe's frames, repaints, timers and calls (probe.js).
  probe() {
    return this.evaluate(
      "({ draws: ziegbarProbe.draws, repaints: ziegbarProbe.repaints, timers: ziegbarProbe.timers, calls: ziegbarProbe.calls })");
  }

  // What the page threw, warned of, and what its policy refused, since it loaded.
  async exceptions() {
    return [...(this.thrown ?? []), ...(await this.evaluate("ziegbarProbe.exceptions"))];
  }

  async complaints() {
    return [...(this.warned ?? []), ...(await this.evaluate("ziegbarProbe.complaints"))];
  }

  violations() {
    return this.evaluate("ziegbarProbe.violations");
  }

  // What the canvas shows now: { width, height, pixels } in RGBA.
  capture() {
    return this.captureArea(this.canvas);
  }

  // The pointer at canvas pixels.
  moveMouse(x, y) {
    return this.moveTo(this.canvas.x + x, this.canvas.y + y);
  }

  async drag(from, to) {
    await this.moveMouse(from.x, from.y);
    await this.mouseDown();
    await this.moveMouse(to.x, to.y);
    await this.mouseUp();
  }

  // A key as the keyboard gives it, down and up.
  async press(key) {
    await this.keyDown(key);
    await this.keyUp(key);
  }
}

class PuppeteerPage extends Page {
  constructor(page, engine) {
    super();
    this.page = page;
    this.engine = engine;
    // Script errors the page did not catch, and the warnings and errors the
    // browser's console shows, the engine's own among them.
    this.thrown = [];
    this.warned = [];
    page.on("pageerror", (error) => this.thrown.push(String(error?.message ?? error)));
    page.on("console", (message) => {
      if (["warn", "warning", "error"].includes(message.type())) this.warned.push(message.text());
    });
  }

  async goto(url) {
    this.thrown.length = 0;
    this.warned.length = 0;
    await this.page.goto(url, { waitUntil: "load", timeout: PATIENCE_MS });
  }

  evaluate(expression) {
    return this.page.evaluate(expression);
  }

  // Chromium's own capture also of a page out of sight, where puppeteer's
  // waits for it to come back.
  async captureArea(area) {
    if (this.engine === "chromium") {
      const { data } = await this.cdp("Page.captureScreenshot", { format: "png", clip: { ...area, scale: 1 } });
      return decodePng(Buffer.from(data, "base64"));
    }
    return decodePng(Buffer.from(await this.page.screenshot({ clip: { ...area, scale: 1 }, type: "png" })));
  }

  moveTo(x, y) {
    return this.page.mouse.move(x, y);
  }

  mouseDown() {
    return this.page.mouse.down();
  }

  mouseUp() {
    return this.page.mouse.up();
  }

  // A click where the viewport's CSS pixels say.
  click(x, y) {
    return this.page.mouse.click(x, y);
  }

  keyDown({ key }) {
    return this.page.keyboard.down(key);
  }

  keyUp({ key }) {
    return this.page.keyboard.up(key);
  }

  // The page reports touch from its next load on: Chromium emulates a touch
  // screen, Firefox has touch events on from the start (FIREFOX_PREFS).
  async enableTouch() {
    if (this.engine === "chromium") await this.cdp("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 });
  }

  // A finger down at the viewport's CSS pixels: { move(x, y), end() }.
  fingerDown(x, y) {
    return this.page.touchscreen.touchStart(x, y);
  }

  // A lone finger's tap, as the browser takes it from a touch screen,
  // with the click it makes of one. Chromium's touch events alone make
  // none, its tap gesture does.
  async tap({ x, y }) {
    if (this.engine === "chromium") await this.cdp("Input.synthesizeTapGesture", { x, y, duration: 50, gestureSourceType: "touch" });
    else await this.page.touchscreen.tap(x, y);
  }

  // Another page in front, so this one is hidden; show() brings it back.
  // The other page is opened behind beforehand, so hiding takes no time.
  async prepareHiding() {
    this.other = await this.page.browser().newPage();
    await this.page.bringToFront();
  }

  async hide() {
    if (!this.other) await this.prepareHiding();
    await this.other.bringToFront();
  }

  async show() {
    await this.page.bringToFront();
    await this.other?.close();
    this.other = null;
  }

  // The viewport's size in CSS pixels and the device pixel ratio, as a
  // zoom or another screen changes them.
  setViewport(width, height, ratio) {
    return this.page.setViewport({ width, height, deviceScaleFactor: ratio });
  }

  // Chromium's own DevTools protocol, for what only Chromium can do.
  async cdp(method, params = {}) {
    this.session ??= await this.page.createCDPSession();
    return this.session.send(method, params);
  }

  close() {
    return this.page.close();
  }
}

class WebKitPage extends Page {
  constructor(browser, handle) {
    super();
    this.browser = browser;
    this.webdriver = browser.webdriver;
    this.handle = handle;
  }

  // WebKit's driver sends no motion to where its pointer already is: it is
  // put off the canvas at each load, so the next move always comes.
  async goto(url) {
    await this.webdriver.get(url);
    await this.moveTo(0, 0);
  }

  // WebDriver waits for a promise the script returns.
  evaluate(expression) {
    return this.webdriver.executeScript(`return (${expression});`);
  }

  // A screenshot of the viewport, cut to `area`.
  async captureArea(area) {
    const whole = decodePng(Buffer.from(await this.webdriver.takeScreenshot(), "base64"));
    const [x, y, width, height] = [area.x, area.y, area.width, area.height].map(Math.round);
    const pixels = Buffer.alloc(width * height * 4);
    for (let row = 0; row < height; ++row)
      whole.pixels.copy(pixels, row * width * 4, ((y + row) * whole.width + x) * 4, ((y + row) * whole.width + x + width) * 4);
    return { width, height, pixels };
  }

  moveTo(x, y) {
    return this.webdriver.actions().move({ x: Math.floor(x), y: Math.floor(y), origin: Origin.VIEWPORT }).perform();
  }

  mouseDown() {
    return this.webdriver.actions().press().perform();
  }

  mouseUp() {
    return this.webdriver.actions().release().perform();
  }

  async click(x, y) {
    await this.moveTo(x, y);
    await this.webdriver.actions().press().release().perform();
  }

  keyDown({ key }) {
    return this.webdriver.actions().keyDown(KEYS_FOR_WEBDRIVER[key] ?? key).perform();
  }

  keyUp({ key }) {
    return this.webdriver.actions().keyUp(KEYS_FOR_WEBDRIVER[key] ?? key).perform();
  }

  // One window a page here: hidden is minimised.
  async prepareHiding() {}

  hide() {
    return this.webdriver.manage().window().minimize();
  }

  show() {
    return this.webdriver.manage().window().setRect({ x: 0, y: 0, ...VIEWPORT });
  }

  async close() {
    const handles = await this.webdriver.getAllWindowHandles();
    // The session ends with its last window: that one is kept for the next page.
    if (handles.length === 1) {
      await this.webdriver.get("about:blank");
      this.browser.firstWindow = this.handle;
      return;
    }
    await this.webdriver.close();
    await this.webdriver.switchTo().window(handles.find((h) => h !== this.handle));
  }
}
