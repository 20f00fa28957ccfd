// Emulated phones, tablets and laptops for the browser tests: the page laid
// out on each, fingers on it, and what its canvas shows at any size.
import { BLACK, BRICK_PIXELS_HIGH, COLUMNS, HEIGHT, WHITE, at, boundsOf, same, sleep } from "./game_view.mjs";

// Viewport in CSS pixels, device pixel ratio, and whether it is touched.
export const PHONE = { name: "phone", width: 390, height: 844, ratio: 3, touch: true };
export const PHONE_SIDEWAYS = { name: "phone sideways", width: 844, height: 390, ratio: 3, touch: true };
export const TABLET = { name: "tablet", width: 820, height: 1180, ratio: 2, touch: true };
// 1366 x 768 less the task bar and the browser's own bars.
export const LAPTOP = { name: "small laptop", width: 1366, height: 625, ratio: 1, touch: false };
export const HIDPI = { name: "desktop at ratio 2", width: 1280, height: 800, ratio: 2, touch: false };
// A small phone with the browser's bars, the smallest phones, and a phone
// on its side with the bars and the keyboard's strip.
export const SMALL_PHONE = { name: "small phone", width: 375, height: 553, ratio: 2, touch: true };
export const SMALLEST_PHONE = { name: "smallest phone", width: 320, height: 480, ratio: 2, touch: true };
export const LOW_SIDEWAYS = { name: "low phone sideways", width: 740, height: 300, ratio: 3, touch: true };

// Emulates `device` and loads the page afresh on it, so the page starts as
// it would there (the toolkit, for one, looks for touch when it starts).
export async function showOn(page, address, device) {
  await page.cdp("Emulation.setDeviceMetricsOverride", {
    width: device.width,
    height: device.height,
    deviceScaleFactor: device.ratio,
    mobile: device.touch,
  });
  await page.cdp("Emulation.setTouchEmulationEnabled", { enabled: device.touch, maxTouchPoints: 5 });
  await page.load(address);
}

// Where the field, the panel and the key are, in CSS pixels of the
// viewport, and what the page as a whole measures.
export function layout(page) {
  return page.evaluate(`(() => {
    const box = (id) => { const r = document.getElementById(id).getBoundingClientRect();
      return { x: r.x, y: r.y, width: r.width, height: r.height }; };
    const canvas = document.getElementById("canvas");
    return { field: box("canvas"), panel: box("console"), key: box("key"),
      pixels: { width: canvas.width, height: canvas.height },
      viewport: { width: innerWidth, height: innerHeight },
      page: { width: document.documentElement.scrollWidth, height: document.documentElement.scrollHeight },
      panelFontPixels: parseFloat(getComputedStyle(document.getElementById("console")).fontSize) };
  })()`);
}

export const inside = (box, viewport) =>
  box.width > 0 && box.x >= 0 && box.y >= 0 && box.x + box.width <= viewport.width &&
  box.y + box.height <= viewport.height;

// Touches go where CSS pixels of the viewport say; each finger is an id.
export function touch(page, type, fingers = []) {
  return page.cdp("Input.dispatchTouchEvent", {
    type,
    touchPoints: fingers.map(({ x, y, id }) => ({ x, y, id, radiusX: 1, radiusY: 1, force: 1 })),
  });
}

export async function tapOn(page, box) {
  const finger = { x: box.x + box.width / 2, y: box.y + box.height / 2, id: 1 };
  await touch(page, "touchStart", [finger]);
  await sleep(50);
  await touch(page, "touchEnd");
}

// Records every touch the page sees and whether the page took it, so the
// browser neither scrolls, zooms nor navigates with it.
export const WATCH_TOUCHES = `(() => {
  window.touchesSeen = [];
  for (const type of ["touchstart", "touchmove", "touchend"])
    addEventListener(type, (e) => touchesSeen.push({ type, taken: e.defaultPrevented, cancelable: e.cancelable }));
})()`;

// Rows of the brick grid with a brick standing, in a capture of the canvas
// at any size, from the colour at the middle of each cell.
const GRID_ROWS = HEIGHT / BRICK_PIXELS_HIGH;
export function rowsStanding(frame) {
  let rows = 0;
  for (let row = 0; row < GRID_ROWS; ++row) {
    const y = Math.floor(((row + 0.5) * frame.height) / GRID_ROWS);
    let standing = false;
    for (let column = 0; column < COLUMNS; ++column) {
      const pixel = at(frame, Math.floor(((column + 0.5) * frame.width) / COLUMNS), y);
      // The ball is the one pure white; bricks are never black.
      standing ||= !same(pixel, BLACK) && !same(pixel, WHITE);
    }
    if (!standing) return rows;
    ++rows;
  }
  return rows;
}

// The middle of the ball (the one pure white) in a capture at any size.
export function ballMiddle(frame) {
  const ball = boundsOf(frame, { x: 0, y: 0, width: frame.width, height: frame.height }, WHITE);
  return ball && { x: ball.x + ball.width / 2, y: ball.y + ball.height / 2 };
}
