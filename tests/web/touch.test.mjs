// Fingers on the page as the engine's driver sends them (Chromium and
// Firefox; WebKit's WebDriver sends touch as mouse events): a finger on
// the field steers the paddle to the pixel, a second finger on the key
// starts a game while the first steers, and a tap on the key starts one
// game, not a second one from the click a browser makes of a lone tap.
import { after, before, test } from "node:test";
import assert from "node:assert/strict";
import {
  FIRST_START_ROWS, GREETING, HEIGHT, QUIET_MS, RESTART_ROWS, WIDTH, brickRows, paddleBounds, paddleLeftFor, sleep,
  startSite, waitForFrame,
} from "./game_view.mjs";
import { ENGINE } from "./browser.mjs";
import { WATCH_TOUCHES, layout } from "./devices.mjs";

let site;
before(async () => (site = await startSite()));
after(() => site?.close());

// A fresh page that knows it is touched: the toolkit looks for touch as it
// starts.
async function openTouched() {
  const page = await site.open();
  await page.enableTouch();
  await page.load(site.address);
  await waitForFrame(page, (f) => paddleBounds(f) !== null);
  return page;
}

// The paddle where a finger at canvas pixel `x` puts it, to the pixel.
async function paddleAt(page, x) {
  const left = paddleLeftFor(x);
  const frame = await waitForFrame(page, (f) => paddleBounds(f)?.x === left);
  return paddleBounds(frame)?.x === left || `paddle at ${paddleBounds(frame)?.x}, not ${left}`;
}

const centreOf = (box) => ({ x: Math.round(box.x + box.width / 2), y: Math.round(box.y + box.height / 2) });

test("a finger sliding across the field moves the paddle, takes every touch and starts no game", async () => {
  const page = await openTouched();
  await page.evaluate(WATCH_TOUCHES);
  const { field } = await layout(page);
  const y = Math.round(field.y + HEIGHT / 2);
  // From the very left edge, as a swipe Back would start.
  const path = [1, 90, 200, 333, 517, 640, 799];
  const finger = await page.fingerDown(field.x + path[0], y);
  assert.equal(await paddleAt(page, path[0]), true, `finger at ${path[0]}`);
  for (const x of path.slice(1)) {
    await finger.move(field.x + x, y);
    assert.equal(await paddleAt(page, x), true, `finger at ${x}`);
  }
  await finger.end();
  await sleep(QUIET_MS);
  const touches = await page.evaluate("touchesSeen");
  assert.ok(touches.length >= path.length, `${touches.length} touches seen`);
  assert.ok(touches.filter((t) => t.type !== "touchend").every((t) => t.cancelable && t.taken), JSON.stringify(touches));
  assert.deepEqual(await page.evaluate("[scrollX, scrollY]"), [0, 0]);
  assert.equal(await page.panelText(), GREETING, "a game started");
  assert.deepEqual(await page.exceptions(), []);
  await page.close();
});

test("a second finger taps the key while the first steers: the game starts again, and the first still steers", async () => {
  const page = await openTouched();
  const { field, key } = await layout(page);
  const y = Math.round(field.y + HEIGHT / 2);
  await page.tap(centreOf(key));
  assert.equal(brickRows(await waitForFrame(page, (f) => brickRows(f) === FIRST_START_ROWS)), FIRST_START_ROWS, "no game");
  const steering = await page.fingerDown(field.x + 240, y);
  assert.equal(await paddleAt(page, 240), true, "the first finger");
  const tapping = await page.fingerDown(centreOf(key).x, centreOf(key).y);
  const again = await waitForFrame(page, (f) => brickRows(f) === RESTART_ROWS);
  assert.equal(brickRows(again), RESTART_ROWS, "the second finger started no game");
  await tapping.end();
  await steering.move(field.x + WIDTH - 100, y);
  assert.equal(await paddleAt(page, WIDTH - 100), true, "the first finger after the second");
  await steering.end();
  assert.deepEqual(await page.exceptions(), []);
  await page.close();
});

test("a tap on the key starts one game: the click after it starts no second", async () => {
  const page = await openTouched();
  const { key } = await layout(page);
  await page.evaluate(`(() => {
    window.keyClicks = 0;
    document.getElementById("key").addEventListener("click", () => ++keyClicks);
  })()`);
  await page.tap(centreOf(key));
  assert.equal(brickRows(await waitForFrame(page, (f) => brickRows(f) === FIRST_START_ROWS)), FIRST_START_ROWS, "no game");
  await sleep(QUIET_MS);
  assert.equal(brickRows(await page.capture()), FIRST_START_ROWS, "a second start");
  assert.equal(await page.evaluate("keyClicks"), 0, "the tap clicked the key");
  assert.deepEqual(await page.exceptions(), []);
  await page.close();
});

// A finger is where the screen felt it, also between two pixels; only
// Chromium's protocol sends it there (puppeteer and the WebDriver drivers
// send whole pixels), and a mouse is at whole pixels in every engine.
if (ENGINE === "chromium")
  test("a finger between two pixels counts as the pixel it is on: floored, not rounded", async () => {
    const page = await openTouched();
    const { field } = await layout(page);
    const y = field.y + HEIGHT / 2;
    for (const x of [200.75, 333.5]) {
      await page.cdp("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x: field.x + x, y, id: 1 }] });
      assert.equal(await paddleAt(page, Math.floor(x)), true, `finger at ${x}`);
      await page.cdp("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
    }
    await page.close();
  });
