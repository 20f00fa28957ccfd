// An update never mixes two releases: a page, its script and its wasm come
// from one release, whatever worker takes over while the page loads, and a
// release whose install fails, because a file the server gives is another
// release's by its bytes, leaves the one before in charge; the new release
// still comes whole within three reloads.
//
// Releases A and B are the built site, each with its page, its script and
// its wasm marked with its name, and a probe of its own that reports which
// release each of the three came from. Loaded at "?hold", the probe asks
// for the game's script only when the test says so.
import { afterEach, beforeEach, test } from "node:test";
import assert from "node:assert/strict";
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { Browser } from "./browser.mjs";
import { waitUntil, webFolder } from "./game_view.mjs";
import { serveFolder } from "../../scripts/serve-web.mjs";
import { writeWorker } from "../../src/platform/web/release.mjs";
import { keptFiles, probedCopy } from "./probed_site.mjs";
import { SETTLE, SETTLED, WAITING } from "./releases.mjs";

const WORKER_CODE = fileURLToPath(new URL("../../src/platform/web/service-worker.js", import.meta.url));
const RELOADS_FOR_A_RELEASE = 3;
// Loads while the server gives the new release with a file of another.
const LOADS_WITH_A_WRONG_FILE = 2;
const PROBE = "release-probe.js";
const SECTION = "ziegbar-release";

// The probe, in the page before the game's script: which release the page,
// the probe, the script and the wasm are of.
const probeOf = (name) => `(function () {
  var seen = (window.ziegbarReleases = { page: document.title, probe: ${JSON.stringify(name)} });
  function record(result) {
    if (result && result.module)
      seen.wasm = new TextDecoder().decode(WebAssembly.Module.customSections(result.module, "${SECTION}")[0]);
    return result;
  }
  var streaming = WebAssembly.instantiateStreaming, whole = WebAssembly.instantiate;
  WebAssembly.instantiateStreaming = function () { return streaming.apply(WebAssembly, arguments).then(record); };
  WebAssembly.instantiate = function () { return whole.apply(WebAssembly, arguments).then(record); };
  var started = false;
  function start() {
    if (started) return;
    started = true;
    var script = document.createElement("script");
    script.src = "ziegbar.js";
    document.body.appendChild(script);
  }
  // Held, the test starts the script once it has seen the new worker in charge.
  if (location.search === "?hold") window.ziegbarStart = start;
  else start();
})();
`;

// A wasm custom section: id 0, its size, its name, its bytes.
function customSection(name, text) {
  const body = Buffer.concat([Buffer.from([name.length]), Buffer.from(name), Buffer.from(text)]);
  return Buffer.concat([Buffer.from([0, body.length]), body]);
}

// Release NAME of the probed site in FOLDER, its worker written as the
// build writes it.
function makeRelease(folder, name) {
  const probed = probedCopy(webFolder());
  cpSync(probed, folder, { recursive: true });
  rmSync(probed, { recursive: true, force: true });
  const index = join(folder, "index.html");
  const page = readFileSync(index, "utf8")
    .replace(/<title>[^<]*<\/title>/, `<title>${name}</title>`)
    .replace('<script src="ziegbar.js"></script>', `<script src="${PROBE}"></script>`);
  assert.ok(page.includes(PROBE) && page.includes(`<title>${name}</title>`), "the page has changed its form");
  writeFileSync(index, page);
  writeFileSync(join(folder, PROBE), probeOf(name));
  writeFileSync(join(folder, "ziegbar.js"), `${readFileSync(join(folder, "ziegbar.js"), "utf8")}\nglobalThis.ziegbarScriptRelease = ${JSON.stringify(name)};\n`);
  const wasm = join(folder, "ziegbar.wasm");
  writeFileSync(wasm, Buffer.concat([readFileSync(wasm), customSection(SECTION, name)]));
  return writeWorker(WORKER_CODE, folder, "test", keptFiles(folder));
}

// Releases A and B, the site served (A to begin with) and a browser.
let top, site, server, address, browser;
const releaseFolder = (name) => join(top, name);
const cacheOf = {};
beforeEach(async () => {
  top = mkdtempSync(join(tmpdir(), "ziegbar-update-"));
  for (const name of ["A", "B"]) cacheOf[name] = makeRelease(releaseFolder(name), name);
  site = join(top, "site");
  cpSync(releaseFolder("A"), site, { recursive: true });
  ({ server, address } = await serveFolder(site));
  browser = await Browser.launch();
});
afterEach(async () => {
  await browser?.close();
  server?.closeAllConnections();
  server?.close();
  if (top) rmSync(top, { recursive: true, force: true });
});

// The server gives release NAME from now on; `except` files from another.
function serve(name, except = {}) {
  cpSync(releaseFolder(name), site, { recursive: true });
  for (const [file, other] of Object.entries(except)) cpSync(join(releaseFolder(other), file), join(site, file));
}

// Loads the page and waits for its wasm: the release of each of its files.
// A held page is started first by `between(page)`.
async function load(page, between = null) {
  await page.load(address + (between ? "?hold" : ""));
  if (between) {
    await between(page);
    await page.evaluate("ziegbarStart()");
  }
  return releasesOf(page);
}

// Once its wasm has come, the release of each file of the page now loaded.
async function releasesOf(page) {
  await waitUntil(() => page.evaluate("Boolean(window.ziegbarReleases && ziegbarReleases.wasm)"));
  const seen = await page.evaluate("({ ...ziegbarReleases, script: globalThis.ziegbarScriptRelease })");
  assert.deepEqual(await page.exceptions(), [], JSON.stringify(seen));
  return seen;
}

const whole = ({ page, probe, script, wasm }) => (page === probe && probe === script && script === wasm ? page : null);

async function firstVisitOfA() {
  const page = await browser.newPage(address);
  await page.evaluate("navigator.serviceWorker.ready");
  assert.deepEqual(await page.evaluate(SETTLE), [cacheOf.A]);
  assert.equal(whole(await load(page)), "A");
  return page;
}

// Reloads until the page is B's, each load of one release: the loads taken.
async function reloadsUntilB(page, loads = []) {
  while (loads.length < RELOADS_FOR_A_RELEASE && (loads.length === 0 || whole(loads.at(-1)) !== "B")) {
    assert.ok(await waitUntil(() => page.evaluate(SETTLED)), `reload ${loads.length + 1}: the new release never took over`);
    const seen = await load(page);
    assert.ok(whole(seen), `reload ${loads.length + 1}: files of two releases: ${JSON.stringify(seen)}`);
    loads.push(seen);
  }
  assert.equal(whole(loads.at(-1)), "B", `after ${loads.length} reloads: ${JSON.stringify(loads)}`);
}

test("a new release waits while a page loads; a page held while it takes over gets every file from its own release; B comes within three reloads", async () => {
  const page = await firstVisitOfA();
  serve("B");
  // The worker of A gives its own page; B installs meanwhile and waits, the
  // held page being one of A still loading.
  const held = await load(page, async () => {
    assert.deepEqual((await page.evaluate(SETTLE)).sort(), [cacheOf.A, cacheOf.B].sort(), "the releases kept");
    assert.ok(await page.evaluate(WAITING), "the new release did not wait for the held page");
    // Another page of A, once its files have come, lets B take over before
    // the held page asks for its script and wasm; B keeps A's files for it.
    const other = await browser.newPage(address);
    assert.equal(whole(await releasesOf(other)), "A", "the other page");
    assert.ok(await waitUntil(() => page.evaluate(SETTLED)), "the new worker is not in charge of the held page");
    await other.close();
  });
  assert.ok(whole(held), `files of two releases: ${JSON.stringify(held)}`);
  assert.equal(whole(held), "A", "the held page");
  await reloadsUntilB(page, [held]);
  // Once no page of A is open, A's files go.
  assert.deepEqual(await page.evaluate(SETTLE), [cacheOf.B]);
  await page.close();
});

test("a new release whose wasm on the server is another release's: A stays in charge, whole; served right, B comes", async () => {
  const page = await firstVisitOfA();
  serve("B", { "ziegbar.wasm": "A" });
  for (let load_ = 1; load_ <= LOADS_WITH_A_WRONG_FILE; ++load_) {
    const seen = await load(page);
    assert.equal(whole(seen), "A", `load ${load_}: ${JSON.stringify(seen)}`);
    assert.deepEqual(await page.evaluate(SETTLE), [cacheOf.A], `load ${load_}: the releases kept`);
  }
  serve("B");
  await page.evaluate(SETTLE);
  await reloadsUntilB(page);
  assert.deepEqual(await page.evaluate(SETTLE), [cacheOf.B]);
  await page.close();
});
