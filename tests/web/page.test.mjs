// The page before the first game: the panel, the waiting frame, the pointer
// and the keys, its size and how soon it shows the game.
import { after, before, test } from "node:test";
import assert from "node:assert/strict";
import { readdirSync, statSync } from "node:fs";
import { join } from "node:path";
import {
  BLACK, GREETING, HEIGHT, PADDLE_PIXELS_HIGH, SPACE, WIDTH, ballBounds, ballCentre, boundsOf, brickRows,
  paddleBounds, paddleLeftFor, paddleNear, sleep, startSite, waitForFrame, waitUntil, webFolder,
} from "./game_view.mjs";

// The page's weight budget: 100 KB today, from which a compiler or library
// release moves it by a few KB. Linking Emscripten's emulation of
// fixed-function GL again, which the game drew through before, adds some
// 80 KB (the site was 180606 bytes then) and breaks it.
const MOST_BYTES = 140 * 1000;
// A page that shows no frame this long after it starts loading is broken,
// not merely slow: on two cores shared with two CPU hogs it took 6.8 s. The
// figures themselves are printed below.
const FIRST_FRAME_MS = 15000;
// Long enough for a frame that should not come to have come.
const QUIET_MS = 400;

let site;
before(async () => (site = await startSite()));
after(() => site?.close());

test("the panel shows the greeting and nothing else", async () => {
  const page = await site.open();
  assert.equal(await page.panelText(), GREETING);
  const panel = await page.evaluate(
    "(() => { const p = document.getElementById('console'); const s = getComputedStyle(p);" +
      " return { live: p.getAttribute('aria-live'), font: s.fontFamily, space: s.whiteSpace }; })()",
  );
  assert.deepEqual(panel, { live: "polite", font: "monospace", space: "pre" });
  await page.close();
});

test("the waiting frame: the paddle at the bottom left, the ball at the centre, no bricks", async () => {
  const page = await site.open();
  const frame = await page.capture();
  assert.deepEqual(paddleBounds(frame), { x: 0, y: HEIGHT - PADDLE_PIXELS_HIGH, width: 120, height: 30 });
  // An octagon 16 pixels across and 12 high around the centre.
  const ball = ballBounds(frame);
  assert.ok(ball, "no ball");
  assert.ok(Math.abs(ball.width - 16) <= 1 && Math.abs(ball.height - 12) <= 1, JSON.stringify(ball));
  assert.deepEqual(ballCentre(frame), { x: WIDTH / 2, y: HEIGHT / 2 });
  assert.equal(brickRows(frame), 0);
  // Nothing else is drawn: black above the paddle but for the ball.
  let others = 0;
  for (let y = 0; y < HEIGHT - PADDLE_PIXELS_HIGH; ++y)
    for (let x = 0; x < WIDTH; ++x) {
      const inBall = x >= ball.x && x < ball.x + ball.width && y >= ball.y && y < ball.y + ball.height;
      if (!inBall && boundsOf(frame, { x, y, width: 1, height: 1 }, BLACK) === null) ++others;
    }
  assert.equal(others, 0);
  await page.close();
});

// Pointer x, the paddle's first pixel and one past its last, to the pixel:
// the next pointer pixel moves the paddle by 0.86 of one. A mouse is at
// whole pixels in every engine; a finger between two (touch.test.mjs).
const PADDLE_CASES = [
  { pointer: 400, left: 340, right: 460 },
  { pointer: 200, left: 168, right: 288 },
  { pointer: 201, left: 169, right: 289 },
  { pointer: 0, left: 0, right: 116 },
  { pointer: 799, left: 683, right: 800 },
];

test("the paddle follows the pointer over the canvas, to the pixel", async () => {
  const page = await site.open();
  for (const { pointer, left, right } of PADDLE_CASES) {
    // Its height on the canvas does not matter.
    await page.moveMouse(pointer, pointer % HEIGHT);
    const at = (f) => {
      const p = paddleBounds(f);
      return p && p.x === left && p.x + p.width === right;
    };
    assert.ok(at(await waitForFrame(page, at)), `pointer ${pointer}: ${JSON.stringify(paddleBounds(await page.capture()))}`);
  }
  await page.close();
});

test("a drag does not move the paddle; plain motion does again", async () => {
  const page = await site.open();
  await page.moveMouse(200, 300);
  assert.ok(paddleNear(await waitForFrame(page, (f) => paddleNear(f, 168)), 168));
  await page.mouseDown();
  await page.moveMouse(500, 300);
  await page.moveMouse(600, 200);
  await sleep(QUIET_MS);
  assert.ok(paddleNear(await page.capture(), 168), "the paddle moved during the drag");
  await page.mouseUp();
  await page.moveMouse(400, 300);
  assert.ok(paddleNear(await waitForFrame(page, (f) => paddleNear(f, paddleLeftFor(400))), 340));
  await page.close();
});

// Keys but the space bar: those that give a character redraw the frame as
// it was, the others (as on the desktop) do not even that.
const OTHER_KEYS = [
  { name: "a", key: { key: "a", code: "KeyA", keyCode: 65, text: "a" }, redraws: true },
  { name: "Enter", key: { key: "Enter", code: "Enter", keyCode: 13, text: "\r" }, redraws: true },
  { name: "Escape", key: { key: "Escape", code: "Escape", keyCode: 27 }, redraws: true },
  { name: "arrow down", key: { key: "ArrowDown", code: "ArrowDown", keyCode: 40 }, redraws: false },
];

test("other keys only redraw", async () => {
  const page = await site.open();
  const before = await page.capture();
  for (const { name, key, redraws } of OTHER_KEYS) {
    const draws = (await page.probe()).draws.length;
    await page.press(key);
    const drawn = await waitUntil(async () => (await page.probe()).draws.length > draws, redraws ? 5000 : QUIET_MS);
    assert.equal(drawn, redraws, `${name}: redrawn ${drawn}`);
    await sleep(QUIET_MS); // a game would have moved the ball by now
    assert.deepEqual((await page.capture()).pixels, before.pixels, `${name} changed the frame`);
    assert.equal(await page.panelText(), GREETING, `${name} wrote to the panel`);
  }
  await page.close();
});

test("the space bar starts a game at once, without a click, and does not scroll", async () => {
  const page = await site.open();
  // A page taller than the window, which the space bar would scroll.
  await page.evaluate("document.body.style.minHeight = '4000px'");
  await page.press(SPACE);
  const moving = await waitForFrame(page, (f) => {
    const ball = ballCentre(f);
    return ball && (ball.x !== WIDTH / 2 || ball.y !== HEIGHT / 2);
  });
  assert.notDeepEqual(ballCentre(moving), { x: WIDTH / 2, y: HEIGHT / 2 }, "the ball did not move");
  assert.equal(await page.evaluate("scrollY"), 0);
  await page.close();
});

test("the site's folder holds the game's files and nothing else, and its first frame", async () => {
  const folder = webFolder();
  const files = ["index.html", "page.css", "page.js", "ziegbar.js", "ziegbar.wasm", "ziegbar.svg", "ziegbar-192.png",
    "ziegbar-512.png", "ziegbar-maskable.png", "ziegbar.webmanifest", "service-worker.js"];
  const bytes = files.reduce((sum, file) => sum + statSync(join(folder, file)).size, 0);
  // A host is given the folder whole: no build file, no folder; the
  // licence and the notices, which the page never loads.
  assert.deepEqual(readdirSync(folder).sort(), [...files, "LICENSE.txt", "NOTICES.txt"].sort());
  // From the start of loading to the first frame drawn, each on a fresh page.
  const firsts = [];
  for (let i = 0; i < 3; ++i) {
    const page = await site.open();
    firsts.push((await page.probe()).draws[0]);
    await page.close();
  }
  console.log(`web page: ${bytes} bytes (${(bytes / 1024).toFixed(1)} KiB) in ${files.length} files; first frame after ` +
    `${firsts.map((ms) => ms.toFixed(0)).join(", ")} ms`);
  assert.ok(bytes <= MOST_BYTES, `${bytes} bytes`);
  assert.ok(Math.max(...firsts) < FIRST_FRAME_MS, `first frames after ${firsts} ms`);
});

// The page asks for a WebGL context of its own to see whether the browser
// has WebGL at all; a browser has only so many contexts to give.
test("the context the page asked for to look for WebGL is given back", async () => {
  const page = await site.open();
  const contexts = await page.evaluate("ziegbarProbe.contexts.map((c) => ({ onPage: c.onPage, lost: c.context.isContextLost() }))");
  const looks = contexts.filter((c) => !c.onPage);
  assert.equal(looks.length, 1, JSON.stringify(contexts));
  assert.deepEqual(looks, [{ onPage: false, lost: true }]);
  assert.ok(contexts.some((c) => c.onPage && !c.lost), `the game's context: ${JSON.stringify(contexts)}`);
  await page.close();
});

test("the page's metadata: a description, a dark colour scheme and its name as a home-screen app", async () => {
  const page = await site.open();
  const seen = await page.evaluate(`(() => {
    const meta = (name) => document.querySelector('meta[name="' + name + '"]')?.content ?? null;
    return { description: meta("description"), scheme: getComputedStyle(document.documentElement).colorScheme,
      appleTitle: meta("apple-mobile-web-app-title") };
  })()`);
  // A sentence of what the game is, for search results.
  assert.ok(seen.description?.startsWith("Ziegbar") && seen.description.length >= 50, JSON.stringify(seen));
  assert.equal(seen.scheme, "dark");
  assert.equal(seen.appleTitle, "Ziegbar");
  await page.close();
});
