// Installable and playable offline, one release at a time: the manifest and
// its icons, the first visit's files downloaded once, and after one visit a
// page that plays with the server gone, with a server that never answers,
// and with a server that drops one file of a new release; the new release
// comes whole, within two loads of the server having all of it.
import { afterEach, beforeEach, test } from "node:test";
import assert from "node:assert/strict";
import { readFileSync, rmSync, writeFileSync } from "node:fs";
import { createServer } from "node:net";
import { join } from "node:path";
import { Browser, ENGINE } from "./browser.mjs";
import { FIRST_START_ROWS, SPACE, at, brickRows, waitForFrame, waitUntil, webFolder } from "./game_view.mjs";
import { decodePng } from "./png.mjs";
import { WORKER_CODE, keptFiles, probedCopy, writeRelease } from "./probed_site.mjs";
import { SETTLE, SETTLED } from "./releases.mjs";
import { serveFolder } from "../../scripts/serve-web.mjs";
import { writeWorker } from "../../src/platform/web/release.mjs";
const RELOADS_FOR_A_RELEASE = 2;
// Loads while the server drops a file of the new release.
const LOADS_WITH_A_DROPPED_FILE = 3;
// The worker waits about 3 s for the network; a page that needs more than
// this from a server that never answers waits for the network for ever.
const SILENT_SERVER_FIRST_FRAME_MS = 20000;
// The icon's first brick (data/ziegbar.svg), at the middle of its cell.
const FIRST_BRICK = { x: 9.5 / 64, y: 9.5 / 64, colour: [0xe6, 0x3c, 0x3c] };
// A mask may cut all of the maskable icon but its middle circle.
const MASK_RADIUS = 0.4;

// A copy of the site, so a test can change it as a new release would, its
// server, and a browser of its own, fresh for each test.
let folder, server, address, browser;
beforeEach(async () => {
  folder = probedCopy(webFolder());
  ({ server, address } = await serveFolder(folder));
  browser = await Browser.launch();
});
afterEach(async () => {
  await browser?.close();
  server?.closeAllConnections();
  server?.close();
  if (folder) rmSync(folder, { recursive: true, force: true });
});

async function fetched(path) {
  const response = await fetch(new URL(path, address));
  return { status: response.status, type: response.headers.get("content-type"), body: Buffer.from(await response.arrayBuffer()) };
}

// A new release on the server: a changed page, and its worker.
function release(title) {
  const index = join(folder, "index.html");
  writeFileSync(index, readFileSync(index, "utf8").replace(/<title>[^<]*<\/title>/, `<title>${title}</title>`));
  return writeRelease(folder);
}

// The page as the browser has it now: a frame drawn, a game started by the
// space bar, and no script error.
async function plays(page) {
  await waitUntil(async () => (await page.probe()).draws.length > 0);
  await page.press(SPACE);
  const started = brickRows(await waitForFrame(page, (f) => brickRows(f) === FIRST_START_ROWS)) === FIRST_START_ROWS;
  return started && (await page.exceptions()).length === 0;
}

// A first visit, its worker installed: the caches the browser keeps.
async function firstVisit() {
  const page = await browser.newPage(address);
  await page.evaluate("navigator.serviceWorker.ready.then(() => true)");
  return { page, caches: await page.evaluate(SETTLE) };
}

test("a release is named for every file of the site and the worker's own code, and for nothing else", async () => {
  const files = keptFiles(folder);
  const name = () => writeWorker(WORKER_CODE, folder, "test", files);
  const first = name();
  assert.equal(name(), first, "the same site, another name");
  const otherCode = join(folder, "other-worker.js");
  writeFileSync(otherCode, `${readFileSync(WORKER_CODE, "utf8")}\n// another worker\n`);
  assert.notEqual(writeWorker(otherCode, folder, "test", files), first, "the worker's code");
  rmSync(otherCode);
  for (const file of ["page.css", "ziegbar.wasm"]) {
    const bytes = readFileSync(join(folder, file));
    writeFileSync(join(folder, file), Buffer.concat([bytes, Buffer.from(" ")]));
    assert.notEqual(name(), first, file);
    writeFileSync(join(folder, file), bytes);
  }
  assert.equal(name(), first);
});

test("the server sends the manifest, the worker, the page's style and the icons with their types", async () => {
  const TYPES = {
    "ziegbar.webmanifest": "application/manifest+json",
    "service-worker.js": "text/javascript; charset=utf-8",
    "page.css": "text/css; charset=utf-8",
    "ziegbar-192.png": "image/png",
    "ziegbar.svg": "image/svg+xml",
  };
  for (const [path, type] of Object.entries(TYPES)) {
    const { status, type: sent } = await fetched(path);
    assert.deepEqual({ status, sent }, { status: 200, sent: type }, path);
  }
});

test("the manifest names the app, opens it on its own, and its icons load at their sizes, one for masks", async () => {
  const manifest = JSON.parse((await fetched("ziegbar.webmanifest")).body);
  assert.equal(manifest.name, "Ziegbar");
  assert.equal(manifest.short_name, "Ziegbar");
  assert.ok(["standalone", "fullscreen"].includes(manifest.display), manifest.display);
  for (const field of ["start_url", "background_color", "theme_color"]) assert.ok(manifest[field], field);
  const sizes = [];
  for (const icon of manifest.icons) {
    const { status, type, body } = await fetched(icon.src);
    assert.equal(status, 200, icon.src);
    assert.equal(type, icon.type, icon.src);
    if (icon.type !== "image/png") continue;
    const picture = decodePng(body);
    assert.equal(`${picture.width}x${picture.height}`, icon.sizes, icon.src);
    sizes.push(picture.width);
    if (icon.purpose === "maskable") continue;
    // Drawn from the game's icon, not blank.
    const brick = at(picture, Math.floor(FIRST_BRICK.x * picture.width), Math.floor(FIRST_BRICK.y * picture.height));
    assert.deepEqual(brick, FIRST_BRICK.colour, icon.src);
  }
  assert.deepEqual(sizes.sort((a, b) => a - b), [192, 512, 512]);
  assert.ok(manifest.icons.some((icon) => icon.type === "image/svg+xml"), "no SVG icon");

  // The maskable one: the game's icon on a black plate, all of it inside
  // the circle a mask leaves.
  const maskable = manifest.icons.filter((icon) => icon.purpose === "maskable");
  assert.equal(maskable.length, 1, JSON.stringify(manifest.icons));
  const picture = decodePng((await fetched(maskable[0].src)).body);
  const middle = picture.width / 2;
  let farthest = 0, drawn = 0;
  for (let y = 0; y < picture.height; ++y)
    for (let x = 0; x < picture.width; ++x)
      if (at(picture, x, y).some((c) => c !== 0)) {
        ++drawn;
        farthest = Math.max(farthest, Math.hypot(x + 0.5 - middle, y + 0.5 - middle));
      }
  assert.ok(drawn > 0, "a blank maskable icon");
  assert.ok(farthest <= MASK_RADIUS * picture.width, `drawn ${farthest} px from the middle`);
  const found = [...Array(picture.width * picture.height).keys()].some((i) =>
    at(picture, i % picture.width, Math.floor(i / picture.width)).every((c, k) => c === FIRST_BRICK.colour[k]));
  assert.ok(found, "the maskable icon is not the game's");
});

// WebKit's automation session keeps no HTTP cache that the worker's install
// could ask again with a validator: there the install downloads each of
// the page's files a second time, and no more.
const DOWNLOADS_OF_A_FILE = ENGINE === "webkit" ? 2 : 1;

test("the first visit downloads each file once: the worker's install finds them in the browser's cache", async () => {
  const whole = {};
  server.on("request", (request, response) =>
    response.on("finish", () => {
      if (response.statusCode === 200) whole[request.url] = (whole[request.url] ?? 0) + 1;
    }));
  const { page, caches } = await firstVisit();
  assert.equal(caches.length, 1, `${caches}`);
  for (const file of ["/", "/ziegbar.js", "/ziegbar.wasm", "/page.js", "/page.css"])
    assert.equal(whole[file], DOWNLOADS_OF_A_FILE, `${file}: ${JSON.stringify(whole)}`);
  // Nothing more often, the page under its other name neither.
  assert.ok(Object.values(whole).every((times) => times <= DOWNLOADS_OF_A_FILE), JSON.stringify(whole));
  assert.equal(whole["/index.html"], undefined, JSON.stringify(whole));
  await page.close();
});

test("after one visit: the browser reads the manifest, the release is kept whole, and it plays offline", async () => {
  const { page, caches } = await firstVisit();
  const kept = await page.evaluate(
    `caches.open(${JSON.stringify(caches[0])}).then((kept) => kept.keys()).then((keys) => keys.map((r) => new URL(r.url).pathname).sort())`);
  // The page as the player opens it.
  const site = keptFiles(folder).map((f) => (f === "index.html" ? "/" : `/${f}`)).sort();
  assert.deepEqual(kept, site);
  // Only Chromium's protocol tells how the browser took the manifest.
  if (ENGINE === "chromium") {
    const { url, errors } = await page.cdp("Page.getAppManifest");
    assert.ok(url.endsWith("/ziegbar.webmanifest"), url);
    assert.deepEqual(errors, []);
  }

  // No server at all.
  server.closeAllConnections();
  await new Promise((done) => server.close(done));
  await assert.rejects(fetch(address), "the server still answers");
  await page.load(address);
  assert.ok(await plays(page), `no game offline: ${await page.exceptions()}`);
  await page.close();
});

test("after one visit, a server that takes the connection and never answers: the kept release plays", async () => {
  const { page } = await firstVisit();
  const port = new URL(address).port;
  server.closeAllConnections();
  await new Promise((done) => server.close(done));
  const held = new Set();
  const silent = createServer((socket) => held.add(socket));
  await new Promise((done) => silent.listen(port, "127.0.0.1", done));
  try {
    const start = Date.now();
    await page.load(address);
    assert.ok(await waitUntil(async () => (await page.probe()).draws.length > 0), "no frame");
    const firstFrameMs = Date.now() - start;
    console.log(`web, silent server: first frame after ${firstFrameMs} ms`);
    assert.ok(firstFrameMs < SILENT_SERVER_FIRST_FRAME_MS, `first frame after ${firstFrameMs} ms`);
    assert.ok(held.size > 0, "the browser never asked the server");
    assert.ok(await plays(page), `no game: ${await page.exceptions()}`);
  } finally {
    for (const socket of held) socket.destroy();
    silent.close();
  }
  await page.close();
});

test("a new release with a file the server drops: each load plays the kept release; served whole, it comes", async () => {
  const { page, caches: first } = await firstVisit();
  assert.equal(await page.evaluate("document.title"), "Ziegbar");
  const next = release("Ziegbar 2");
  let dropping = true;
  server.prependListener("request", (request) => {
    if (dropping && request.url.endsWith("/ziegbar.wasm")) request.socket.destroy();
  });
  for (let load = 1; load <= LOADS_WITH_A_DROPPED_FILE; ++load) {
    await page.load(address);
    assert.equal(await page.evaluate("document.title"), "Ziegbar", `load ${load}`);
    assert.ok(await plays(page), `load ${load}: no game: ${await page.exceptions()}`);
    assert.deepEqual(await page.evaluate(SETTLE), first, `load ${load}: the caches`);
  }

  dropping = false;
  let loads = 0;
  while (loads < RELOADS_FOR_A_RELEASE && (await page.evaluate("document.title")) !== "Ziegbar 2") {
    await page.evaluate(SETTLE);
    assert.ok(await waitUntil(() => page.evaluate(SETTLED)), `load ${loads + 1}: the new release never took over`);
    await page.load(address);
    ++loads;
  }
  assert.equal(await page.evaluate("document.title"), "Ziegbar 2", `after ${loads} loads`);
  assert.ok(await plays(page), `the new release: no game: ${await page.exceptions()}`);
  // The release before is gone once this one controls the page.
  assert.deepEqual(await page.evaluate(SETTLE), [next]);
  await page.close();
});
