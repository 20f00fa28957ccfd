// Installable and playable offline: the manifest and its icons, the types
// the server sends, and after one visit a page that plays with the server
// gone; a new release reaches the player within two reloads.
import { after, before, test } from "node:test";
import assert from "node:assert/strict";
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { Browser } from "./browser.mjs";
import { FIRST_START_ROWS, SPACE, at, brickRows, waitForFrame, waitUntil, webFolder } from "./game_view.mjs";
import { decodePng } from "./png.mjs";
import { serveFolder } from "../../scripts/serve-web.mjs";

const RELOADS_FOR_A_RELEASE = 2;
// The icon's first brick (data/ziegbar.svg), at the middle of its cell.
const FIRST_BRICK = { x: 9.5 / 64, y: 9.5 / 64, colour: [0xe6, 0x3c, 0x3c] };

// A copy of the site, so a test can change it as a new release would.
let folder, server, address, browser;
before(async () => {
  folder = mkdtempSync(join(tmpdir(), "ziegbar-site-"));
  cpSync(webFolder(), folder, { recursive: true });
  ({ server, address } = await serveFolder(folder));
  browser = await Browser.launch();
});
after(async () => {
  await browser?.close();
  server?.closeAllConnections();
  server?.close();
  if (folder) rmSync(folder, { recursive: true, force: true });
});

async function fetched(path) {
  const response = await fetch(new URL(path, address));
  return { status: response.status, type: response.headers.get("content-type"), body: Buffer.from(await response.arrayBuffer()) };
}

test("the server sends the manifest, the worker and the icons with their types", async () => {
  const TYPES = {
    "ziegbar.webmanifest": "application/manifest+json",
    "service-worker.js": "text/javascript",
    "ziegbar-192.png": "image/png",
    "ziegbar.svg": "image/svg+xml",
  };
  for (const [path, type] of Object.entries(TYPES)) {
    const { status, type: sent } = await fetched(path);
    assert.deepEqual({ status, sent }, { status: 200, sent: type }, path);
  }
});

test("the manifest names the app, opens it on its own, and its icons load at their sizes", async () => {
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
    // Drawn from the game's icon, not blank.
    const brick = at(picture, Math.floor(FIRST_BRICK.x * picture.width), Math.floor(FIRST_BRICK.y * picture.height));
    assert.deepEqual(brick, FIRST_BRICK.colour, icon.src);
    sizes.push(picture.width);
  }
  assert.deepEqual(sizes.sort((a, b) => a - b), [192, 512]);
  assert.ok(manifest.icons.some((icon) => icon.type === "image/svg+xml"), "no SVG icon");
});

// The page as the browser has it now: its title, a frame drawn, a game
// started by the space bar.
async function plays(page) {
  await waitUntil(async () => (await page.probe()).draws.length > 0);
  await page.press(SPACE);
  return brickRows(await waitForFrame(page, (f) => brickRows(f) === FIRST_START_ROWS)) === FIRST_START_ROWS;
}

test("after one visit: the browser reads the manifest, a new release comes within two reloads, and it plays offline", async () => {
  const page = await browser.newPage(address);
  await page.evaluate("navigator.serviceWorker.ready");
  const worker = await page.evaluate(
    "caches.open('ziegbar').then((kept) => kept.keys()).then((keys) => keys.map((r) => new URL(r.url).pathname))");
  for (const file of ["/", "/index.html", "/ziegbar.js", "/ziegbar.wasm", "/ziegbar-512.png"])
    assert.ok(worker.includes(file), `${file} not kept: ${worker}`);
  const { url, errors } = await page.send("Page.getAppManifest");
  assert.ok(url.endsWith("/ziegbar.webmanifest"), url);
  assert.deepEqual(errors, []);

  // A release: a changed index.html on the server.
  const index = join(folder, "index.html");
  writeFileSync(index, readFileSync(index, "utf8").replace("<title>Ziegbar</title>", "<title>Ziegbar 2</title>"));
  let reloads = 0;
  while (reloads < RELOADS_FOR_A_RELEASE && (await page.evaluate("document.title")) !== "Ziegbar 2") {
    await page.load(address);
    ++reloads;
  }
  assert.equal(await page.evaluate("document.title"), "Ziegbar 2", `after ${reloads} reloads`);

  // No server at all.
  server.closeAllConnections();
  await new Promise((done) => server.close(done));
  await assert.rejects(fetch(address), "the server still answers");
  await page.load(address);
  assert.equal(await page.evaluate("document.title"), "Ziegbar 2");
  assert.ok(await plays(page), "no game offline");
  assert.deepEqual(page.exceptions, []);
  await page.close();
});
