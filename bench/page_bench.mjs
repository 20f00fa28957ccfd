// Not a test: what the page costs in Chromium, Firefox and WebKitGTK, and
// in Chromium also slowed down as a phone is slower than a desktop
// (DevTools' CPU throttling). `make bench` runs it after the desktop bench.
//   node bench/page_bench.mjs WEB_BUILD [OTHER_WEB_BUILD ...] [--runs N]
// Each build folder's site (as `cmake --install` lays it out) is served on
// 127.0.0.1, by the server of that build's sources, and measured the same
// way, one column each:
// - the first game with the pointer parked at the middle of the field
//   (on the phone a finger held there), from the space bar to GAME OVER:
//   its steps a second and the main thread's busy share (the tasks' time
//   over the wall's, from the browser's own metrics), the median of the
//   runs, at each throttling rate, on a desktop and on a phone;
// - in each engine, on the desktop at CPU x1, the same game's steps a
//   second and the CPU time of the browser and every process it started
//   over the wall's (/proc), in % of one core;
// - the WebGL calls and draw calls a frame of play (a page of its own,
//   as the counting costs the page);
// - the site's bytes, and ziegbar.js and ziegbar.wasm gzipped.
import { execFileSync } from "node:child_process";
import { mkdtempSync, readdirSync, readFileSync, rmSync, statSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { pathToFileURL } from "node:url";
import { gzipSync } from "node:zlib";
import { Browser } from "../tests/web/browser.mjs";
import { PHONE, showOn, touch } from "../tests/web/devices.mjs";
import { REPORT_AFTER, SPACE, waitUntil } from "../tests/web/game_view.mjs";
import { probedCopy } from "../tests/web/probed_site.mjs";

const RATES = [1, 4, 6, 10];
const ENGINES = ["chromium", "firefox", "webkit"];
const DESKTOP = { name: "desktop", width: 1280, height: 1024, ratio: 1, touch: false };
const DEVICES = [DESKTOP, PHONE];
const DEFAULT_RUNS = 3;
// Time for a frame on its way: the paddle's once the pointer came, the
// last step's once the report is shown.
const SETTLE_MS = 300;
// Within the DevTools connection's own patience.
const GAME_PATIENCE_MS = 25000;

// The site a build installs, weighed, and a copy of it with the tests'
// probe, in a folder of its own.
function installSite(build) {
  const site = mkdtempSync(join(tmpdir(), "ziegbar-bench-site-"));
  execFileSync("cmake", ["--install", build, "--prefix", site], { stdio: "ignore" });
  const installed = { folder: probedCopy(site), bytes: siteBytes(site) };
  rmSync(site, { recursive: true, force: true });
  return installed;
}

// Each build's site is served by the server of the sources it was built
// from: an older page may not hold to the policy a newer server sends.
async function serveSite(build, site) {
  const cache = readFileSync(join(build, "CMakeCache.txt"), "utf8");
  const sources = cache.match(/^CMAKE_HOME_DIRECTORY:INTERNAL=(.*)$/m)[1];
  const { serveFolder } = await import(pathToFileURL(join(sources, "scripts", "serve-web.mjs")).href);
  return serveFolder(site);
}

function siteBytes(site) {
  const files = readdirSync(site, { recursive: true }).filter((f) => statSync(join(site, f)).isFile());
  const gzipped = (name) => gzipSync(readFileSync(join(site, name)), { level: 9 }).length;
  return {
    files: files.length,
    total: files.reduce((sum, f) => sum + statSync(join(site, f)).size, 0),
    js: gzipped("ziegbar.js"),
    wasm: gzipped("ziegbar.wasm"),
  };
}

async function metrics(page) {
  const { metrics: list } = await page.cdp("Performance.getMetrics");
  return Object.fromEntries(list.map(({ name, value }) => [name, value]));
}

// The moment the panel shows the report, in the page's time, as a promise
// the page keeps.
const AWAIT_REPORT = `(() => {
  window.ziegbarOver = new Promise((done) => {
    const panel = document.getElementById("console");
    new MutationObserver(() => {
      if (panel.textContent.endsWith(${JSON.stringify(REPORT_AFTER)})) done(performance.now());
    }).observe(panel, { childList: true, characterData: true, subtree: true });
  });
})()`;

// One first game on `device` at `rate` (the device and the rate in
// Chromium alone): steps, seconds, busy share, the browser's CPU share,
// and the probe's frames of play.
async function playOnce(browser, address, device, rate, countCalls = false) {
  const url = countCalls ? `${address}?count-calls` : address;
  const chromium = browser.engine === "chromium";
  const page = await browser.newPage(url);
  try {
    if (chromium) await showOn(page, url, device);
    await waitUntil(async () => (await page.probe()).draws.length > 0);
    const middle = { x: page.canvas.width / 2, y: page.canvas.height / 2 };
    if (device.touch) await touch(page, "touchStart", [{ x: page.canvas.x + middle.x, y: page.canvas.y + middle.y, id: 1 }]);
    else await page.moveMouse(middle.x, middle.y);
    await new Promise((done) => setTimeout(done, SETTLE_MS));
    await page.evaluate(AWAIT_REPORT);
    if (chromium) {
      await page.cdp("Performance.enable");
      await page.cdp("Emulation.setCPUThrottlingRate", { rate });
    }
    const before = chromium ? await metrics(page) : null;
    const cpuBefore = browser.cpuSeconds();
    const wallBefore = performance.now();
    const pressedAt = await page.evaluate("performance.now()");
    await page.press(SPACE);
    const overAt = await page.evaluate(
      `Promise.race([ziegbarOver, new Promise((done) => setTimeout(() => done(null), ${GAME_PATIENCE_MS}))])`);
    const cpu = (browser.cpuSeconds() - cpuBefore) / ((performance.now() - wallBefore) / 1000);
    const after = chromium ? await metrics(page) : null;
    if (chromium) await page.cdp("Emulation.setCPUThrottlingRate", { rate: 1 });
    if (overAt === null) throw new Error(`${browser.engine}, ${device.name} at x${rate}: no game over`);
    // Nothing is drawn after the last step's frame.
    await new Promise((done) => setTimeout(done, SETTLE_MS));
    const probe = await page.probe();
    const playing = probe.draws.map((t, i) => [t, i]).filter(([t]) => t > pressedAt);
    // The space bar's frame, then one frame a step.
    const steps = playing.length - 1;
    const seconds = (overAt - pressedAt) / 1000;
    return {
      steps,
      stepsASecond: steps / seconds,
      busy: chromium ? (after.TaskDuration - before.TaskDuration) / (after.Timestamp - before.Timestamp) : null,
      cpu,
      frames: playing.slice(1).map(([, i]) => probe.calls[i]),
    };
  } finally {
    await page.close();
  }
}

// A page that does not answer in time on a machine busy with other work
// is played again, once.
async function playAgainIfLost(...game) {
  try {
    return await playOnce(...game);
  } catch (error) {
    process.stderr.write(`\n${error.message}; once more\n`);
    return playOnce(...game);
  }
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// The median game of `played` by its pace, with the median busy and CPU shares.
function medianGame(played) {
  const middle = played.find((g) => g.stepsASecond === median(played.map((g) => g.stepsASecond)));
  return { ...middle, busy: median(played.map((g) => g.busy)), cpu: median(played.map((g) => g.cpu)) };
}

// Every build's site served at once, and each build played in turn for
// every run, so a machine that gets busier meanwhile weighs on all alike.
async function measureAll(builds, runs) {
  const sites = builds.map(installSite);
  const servers = await Promise.all(sites.map(({ folder }, b) => serveSite(builds[b], folder)));
  try {
    const all = sites.map(({ bytes }) => ({ bytes, pace: {}, engines: {} }));
    for (const engine of ENGINES) {
      const browser = await Browser.launch({ engine });
      try {
        const chromium = engine === "chromium";
        for (const device of chromium ? DEVICES : [DESKTOP])
          for (const rate of chromium ? RATES : [1]) {
            const games = builds.map(() => []);
            for (let run = 0; run < runs; ++run)
              for (const [b, { address }] of servers.entries())
                games[b].push(await playAgainIfLost(browser, address, device, rate));
            for (const [b, played] of games.entries()) {
              if (chromium) all[b].pace[`${device.name} ${rate}`] = medianGame(played);
              if (device === DESKTOP && rate === 1) all[b].engines[engine] = medianGame(played);
            }
            process.stderr.write(".");
          }
        if (chromium)
          for (const [b, { address }] of servers.entries()) {
            const { frames } = await playAgainIfLost(browser, address, DESKTOP, 1, true);
            all[b].calls = median(frames.map((f) => f.calls));
            all[b].draws = median(frames.map((f) => f.draws));
          }
      } finally {
        await browser.close();
      }
    }
    return all;
  } finally {
    for (const { server } of servers) server.close();
    for (const { folder } of sites) rmSync(folder, { recursive: true, force: true });
  }
}

function printTable(builds, all) {
  const rows = [["", ...builds]];
  for (const device of DEVICES)
    for (const rate of RATES) {
      const key = `${device.name} ${rate}`;
      rows.push([`${device.name} (${device.width} x ${device.height}, ratio ${device.ratio}), CPU x${rate}: ` +
        "steps a second / main thread busy",
        ...all.map(({ pace }) => `${pace[key].stepsASecond.toFixed(1)} / ${(pace[key].busy * 100).toFixed(0)} %` +
          (pace[key].steps === all[0].pace[key].steps ? "" : ` (${pace[key].steps} steps)`))]);
    }
  for (const engine of ENGINES)
    rows.push([`${engine}, desktop, CPU x1: steps a second / the browser's CPU, all its processes (% of one core)`,
      ...all.map(({ engines }) => `${engines[engine].stepsASecond.toFixed(1)} / ${(engines[engine].cpu * 100).toFixed(0)} %`)]);
  rows.push(["steps in the first game (desktop, x1)", ...all.map(({ pace }) => String(pace[`${DESKTOP.name} 1`].steps))]);
  rows.push(["WebGL calls / draw calls a frame of play (median)", ...all.map((f) => `${f.calls} / ${f.draws}`)]);
  rows.push(["the site's bytes (files)", ...all.map(({ bytes }) => `${bytes.total} (${bytes.files})`)]);
  rows.push(["ziegbar.js / ziegbar.wasm gzipped", ...all.map(({ bytes }) => `${bytes.js} / ${bytes.wasm}`)]);
  for (const row of rows) console.log(`| ${row.join(" | ")} |`);
}

const args = process.argv.slice(2);
const runsAt = args.indexOf("--runs");
const runs = runsAt < 0 ? DEFAULT_RUNS : Number(args.splice(runsAt, 2)[1]);
if (args.length === 0 || !(runs >= 1)) {
  console.error("usage: page_bench.mjs WEB_BUILD [OTHER_WEB_BUILD ...] [--runs N]");
  process.exit(2);
}
const all = await measureAll(args, runs);
process.stderr.write("\n");
printTable(args, all);
