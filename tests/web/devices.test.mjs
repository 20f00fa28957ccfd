// The page on phones, tablets, a small laptop and a sharp screen, emulated:
// everything on screen at once, the canvas's own pixels, a finger as the
// pointer, and the on-screen key.
import { after, before, test } from "node:test";
import assert from "node:assert/strict";
import {
  FIRST_START_ROWS, GREETING, PADDLE, QUIET_MS, RESTART_ROWS, boundsOf, paddleLeftFor, sleep, startSite, waitForFrame,
  waitUntil,
} from "./game_view.mjs";
import {
  HIDPI, LAPTOP, LOW_SIDEWAYS, PHONE, PHONE_SIDEWAYS, SMALLEST_PHONE, SMALL_PHONE, TABLET, WATCH_TOUCHES, ballMiddle,
  inside, layout, rowsStanding, showOn, tapOn, touch,
} from "./devices.mjs";

const FULL_WIDTH = 800;
const SMALLEST_PANEL_FONT = 12;

let site;
before(async () => (site = await startSite()));
after(() => site?.close());

// A fresh page on `device`, its first frame drawn on a canvas that has
// taken its size.
async function openOn(device) {
  const page = await site.browser.newPage(site.address);
  await showOn(page, site.address, device);
  const fitted = await waitUntil(async () => {
    const { field, pixels } = await layout(page);
    const drawn = (await page.probe()).draws.length > 0;
    return drawn && Math.abs(pixels.width - field.width * device.ratio) <= 1 && pixels;
  });
  assert.ok(fitted, `${device.name}: the canvas has ${JSON.stringify((await layout(page)).pixels)} pixels`);
  return page;
}

// The paddle's left edge in a capture of the canvas, as a share of its width.
function paddleShare(frame) {
  const band = { x: 0, y: Math.floor(frame.height * 0.92), width: frame.width, height: Math.ceil(frame.height * 0.08) };
  const paddle = boundsOf(frame, band, PADDLE, 1);
  return paddle && paddle.x / frame.width;
}

// Where a pointer at `shownX` CSS pixels into the field puts the paddle's
// left edge, as a share of the width: mapped in the canvas's own pixels.
function expectedShare(shownX, { field, pixels }) {
  const x = Math.floor(Math.trunc(shownX) * (pixels.width / field.width));
  return Math.max(0, (x * 1.72) / pixels.width - 0.01) / 2;
}

const EVERY_DEVICE = [
  { ...PHONE, fullSize: false },
  { ...PHONE_SIDEWAYS, fullSize: false },
  { ...TABLET, fullSize: true },
  { ...LAPTOP, fullSize: true },
  { ...HIDPI, fullSize: true },
];

test("field, panel and key on screen together, the field whole at 4:3, no sideways scrolling", async () => {
  for (const device of EVERY_DEVICE) {
    const page = await openOn(device);
    const seen = await layout(page);
    const { field, panel, key, pixels, viewport } = seen;
    const what = `${device.name}: ${JSON.stringify(seen)}`;
    assert.deepEqual(viewport, { width: device.width, height: device.height }, what);
    for (const box of [field, panel, key]) assert.ok(inside(box, viewport), what);
    assert.ok(seen.page.width <= viewport.width, `${what}: scrolls sideways`);
    assert.ok(Math.abs(field.width / field.height - 4 / 3) < 0.01, what);
    assert.equal(field.width === FULL_WIDTH, device.fullSize, what);
    assert.ok(field.width <= FULL_WIDTH, what);
    assert.ok(seen.panelFontPixels >= SMALLEST_PANEL_FONT, what);
    // As many pixels as the device shows.
    assert.ok(Math.abs(pixels.width - field.width * device.ratio) <= 1, what);
    assert.ok(Math.abs(pixels.height - field.height * device.ratio) <= 1, what);
    await page.close();
  }
});

// Small screens: the field as wide as each allows at the least, whole in
// view, the panel shrunk and the help folded away where space is short.
const SMALL_SCREENS = [
  { device: SMALL_PHONE, widest: 340, alsoInView: ["panel", "key"] },
  { device: SMALLEST_PHONE, widest: 300, alsoInView: ["panel", "key"] },
  { device: LOW_SIDEWAYS, widest: 340, alsoInView: ["key"], noScrolling: true },
];

test("small screens: the field wide enough and whole in view, the key in view, no scrolling", async () => {
  for (const { device, widest, alsoInView, noScrolling } of SMALL_SCREENS) {
    const page = await openOn(device);
    const seen = await layout(page);
    const what = `${device.name}: ${JSON.stringify(seen)}`;
    console.log(`web, ${device.name} ${device.width} x ${device.height}: field ${seen.field.width.toFixed(0)} x ` +
      `${seen.field.height.toFixed(0)}, key ending at ${(seen.key.y + seen.key.height).toFixed(0)}`);
    assert.ok(seen.field.width >= widest, what);
    assert.ok(inside(seen.field, seen.viewport), what);
    assert.ok(Math.abs(seen.field.width / seen.field.height - 4 / 3) < 0.01, what);
    for (const box of alsoInView) assert.ok(inside(seen[box], seen.viewport), `${box}: ${what}`);
    assert.ok(seen.page.width <= seen.viewport.width, `${what}: scrolls sideways`);
    if (noScrolling) assert.ok(seen.page.height <= seen.viewport.height, `${what}: scrolls`);
    await page.close();
  }
});

test("the laptop shows the whole page without scrolling", async () => {
  const page = await openOn(LAPTOP);
  const seen = await layout(page);
  assert.ok(seen.page.height <= seen.viewport.height && seen.page.width <= seen.viewport.width, JSON.stringify(seen));
  await page.close();
});

test("a finger sliding across the field moves the paddle, takes every touch and starts no game", async () => {
  for (const device of [PHONE, PHONE_SIDEWAYS, TABLET]) {
    const page = await openOn(device);
    await page.evaluate(WATCH_TOUCHES);
    const seen = await layout(page);
    const { field } = seen;
    const before = await page.evaluate("({ url: location.href, history: history.length })");
    const y = Math.round(field.y + field.height / 2);
    // From the very left edge, as a swipe Back would start.
    const path = [...Array(11).keys()].map((i) => Math.round(field.x + 1 + (i * field.width * 0.7) / 10));
    await touch(page, "touchStart", [{ x: path[0], y, id: 1 }]);
    for (const x of path.slice(1)) {
      await touch(page, "touchMove", [{ x, y, id: 1 }]);
      const wanted = expectedShare(x - field.x, seen);
      const frame = await waitForFrame(page, (f) => Math.abs(paddleShare(f) - wanted) * f.width <= 1);
      assert.ok(Math.abs(paddleShare(frame) - wanted) * frame.width <= 1,
        `${device.name}: finger at ${x}, paddle at ${paddleShare(frame)} of the width, not ${wanted}`);
    }
    await touch(page, "touchEnd");
    await sleep(QUIET_MS);
    const touches = await page.evaluate("touchesSeen");
    assert.ok(touches.length >= path.length, `${device.name}: ${touches.length} touches seen`);
    for (const t of touches) if (t.cancelable) assert.ok(t.taken, `${device.name}: a ${t.type} was left to the browser`);
    assert.ok(touches.filter((t) => t.type !== "touchend").every((t) => t.cancelable && t.taken), device.name);
    assert.deepEqual(await page.evaluate("({ url: location.href, history: history.length })"), before, device.name);
    assert.deepEqual(await page.evaluate("[scrollX, scrollY, visualViewport.scale]"), [0, 0, 1], device.name);
    assert.equal(await page.panelText(), GREETING, `${device.name}: a game started`);
    const waiting = await page.capture();
    const ball = ballMiddle(waiting);
    assert.ok(ball && Math.abs(ball.x - waiting.width / 2) <= device.ratio &&
      Math.abs(ball.y - waiting.height / 2) <= device.ratio, `${device.name}: the ball left the middle`);
    assert.deepEqual(await page.exceptions(), []);
    await page.close();
  }
});

test("the first finger counts: a second one moves nothing", async () => {
  const page = await openOn(PHONE);
  const seen = await layout(page);
  const { field } = seen;
  const y = Math.round(field.y + field.height / 2);
  const at = (share) => Math.round(field.x + field.width * share);
  const paddleFor = async (x) => {
    const wanted = expectedShare(x - field.x, seen);
    const frame = await waitForFrame(page, (f) => Math.abs(paddleShare(f) - wanted) * f.width <= 1);
    return Math.abs(paddleShare(frame) - wanted) * frame.width <= 1;
  };
  const first = { x: at(0.2), y, id: 1 };
  await touch(page, "touchStart", [first]);
  assert.ok(await paddleFor(first.x), "the first finger");
  await touch(page, "touchStart", [first, { x: at(0.7), y, id: 2 }]);
  await touch(page, "touchMove", [first, { x: at(0.9), y, id: 2 }]);
  await sleep(QUIET_MS);
  assert.ok(await paddleFor(first.x), "the second finger moved the paddle");
  await touch(page, "touchMove", [{ x: at(0.5), y, id: 1 }, { x: at(0.9), y, id: 2 }]);
  assert.ok(await paddleFor(at(0.5)), "the first finger again");
  await touch(page, "touchEnd");
  await page.close();
});

test("a second finger taps the key while the first steers: the game starts again", async () => {
  const page = await openOn(PHONE);
  const { field, key } = await layout(page);
  const steering = { x: Math.round(field.x + field.width * 0.3), y: Math.round(field.y + field.height / 2), id: 1 };
  const tapping = { x: Math.round(key.x + key.width / 2), y: Math.round(key.y + key.height / 2), id: 2 };
  await tapOn(page, key);
  assert.equal(rowsStanding(await waitForFrame(page, (f) => rowsStanding(f) === FIRST_START_ROWS)), FIRST_START_ROWS,
    "no game");
  await touch(page, "touchStart", [steering]);
  await sleep(QUIET_MS);
  await touch(page, "touchStart", [steering, tapping]);
  await sleep(50);
  await touch(page, "touchEnd", [steering]);
  const again = await waitForFrame(page, (f) => rowsStanding(f) === RESTART_ROWS);
  assert.equal(rowsStanding(again), RESTART_ROWS, "the second finger started no game");
  await touch(page, "touchEnd");
  assert.deepEqual(await page.exceptions(), []);
  await page.close();
});

test("a tap on the key starts one game", async () => {
  for (const device of [PHONE, PHONE_SIDEWAYS, TABLET]) {
    const page = await openOn(device);
    await tapOn(page, (await layout(page)).key);
    const frame = await waitForFrame(page, (f) => rowsStanding(f) === FIRST_START_ROWS);
    assert.equal(rowsStanding(frame), FIRST_START_ROWS, `${device.name}: no game`);
    await sleep(QUIET_MS);
    assert.equal(rowsStanding(await page.capture()), FIRST_START_ROWS, `${device.name}: a second start`);
    assert.deepEqual(await page.exceptions(), []);
    await page.close();
  }
});

// The waiting frame fills the canvas whatever its pixels: the ball at the
// middle and the paddle's 120 x 30 pixels at 800 x 600, in proportion.
function fillsTheCanvas(frame) {
  const ball = ballMiddle(frame);
  const paddle = boundsOf(frame, { x: 0, y: 0, width: frame.width, height: frame.height }, PADDLE, 1);
  const scale = frame.width / FULL_WIDTH;
  return ball !== null && paddle !== null &&
    Math.abs(ball.x - frame.width / 2) <= scale && Math.abs(ball.y - frame.height / 2) <= scale &&
    Math.abs(paddle.width - 120 * scale) <= 1 && frame.height - (paddle.y + paddle.height) <= 1;
}

test("at ratio 2 the canvas has twice the pixels each way, drawn all over, also after a zoom and a resize", async () => {
  const page = await openOn(HIDPI);
  assert.deepEqual((await layout(page)).pixels, { width: 1600, height: 1200 });
  const frame = await waitForFrame(page, fillsTheCanvas);
  assert.ok(fillsTheCanvas(frame), `frame ${frame.width} x ${frame.height}`);
  // The pointer still maps in the canvas's own pixels.
  await page.moveMouse(200, 300);
  const left = paddleLeftFor(200) * 2;
  const moved = await waitForFrame(page, (f) => Math.abs(paddleShare(f) * f.width - left) <= 2);
  assert.ok(Math.abs(paddleShare(moved) * moved.width - left) <= 2, `paddle at ${paddleShare(moved) * moved.width}`);

  // A zoom to 125 % makes the window's CSS pixels fewer and the ratio
  // larger; a resize changes the size on the page alone. Chromium's
  // emulation tells the page of the first change of ratio only: zooms back
  // and forth are tried in Firefox (zoom.test.mjs).
  const AFTER = [{ width: 1024, height: 640, ratio: 2.5 }, { width: 700, height: 900, ratio: 2 }];
  for (const { width, height, ratio } of AFTER) {
    await page.cdp("Emulation.setDeviceMetricsOverride", { width, height, deviceScaleFactor: ratio, mobile: false });
    const followed = await waitUntil(async () => {
      const { field, pixels } = await layout(page);
      return Math.abs(pixels.width - field.width * ratio) <= 1 && Math.abs(pixels.height - field.height * ratio) <= 1;
    });
    assert.ok(followed, `${width} x ${height} at ${ratio}: ${JSON.stringify(await layout(page))}`);
    page.canvas = (await layout(page)).field; // captured where it is now
    const redrawn = await waitForFrame(page, fillsTheCanvas);
    assert.ok(fillsTheCanvas(redrawn), `${width} x ${height} at ${ratio}: frame ${redrawn.width} x ${redrawn.height}`);
  }
  assert.deepEqual(await page.exceptions(), []);
  await page.close();
});
