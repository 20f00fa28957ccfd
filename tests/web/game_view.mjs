// What the browser tests know about the game's looks and its console panel,
// and the page they play it on.
import { existsSync, rmSync } from "node:fs";
import { join } from "node:path";
import { Browser } from "./browser.mjs";
import { probedCopy } from "./probed_site.mjs";
import { serveFolder } from "../../scripts/serve-web.mjs";
import {
  BRICK_HEIGHT, BRICK_WIDTH, FIELD_SIZE, GRID_COLUMNS, MOUSE_OFFSET, MOUSE_SCALE, PADDLE_HEIGHT, WINDOW_HEIGHT,
  WINDOW_WIDTH,
} from "./dimensions.mjs";
import { REPORT_AFTER, finalScore } from "./messages.mjs";

export { GREETING, REPORT_AFTER, finalScore, gameOverReport, scoreLine } from "./messages.mjs";

// In the pixels of a window of the size the game asks for.
export const WIDTH = WINDOW_WIDTH;
export const HEIGHT = WINDOW_HEIGHT;
const PIXELS_PER_UNIT_ACROSS = WIDTH / FIELD_SIZE;
const PIXELS_PER_UNIT_DOWN = HEIGHT / FIELD_SIZE;
export const BRICK_PIXELS_WIDE = Math.round(BRICK_WIDTH * PIXELS_PER_UNIT_ACROSS);
export const BRICK_PIXELS_HIGH = Math.round(BRICK_HEIGHT * PIXELS_PER_UNIT_DOWN);
export const COLUMNS = GRID_COLUMNS;
export const PADDLE_PIXELS_HIGH = Math.round(PADDLE_HEIGHT * PIXELS_PER_UNIT_DOWN);

export const BLACK = [0, 0, 0];
export const WHITE = [255, 255, 255];
export const PADDLE = [178, 178, 255]; // (0.7, 0.7, 1.0)
// Rounding of 0.7 to 8 bits may go either way.
const COLOUR_TOLERANCE = 1;

export const SPACE = { key: " ", code: "Space", keyCode: 32, text: " " };

// How long the tests wait for anything that should happen soon, on a
// loaded two-core machine; short polls keep a pass quick.
export const PATIENCE_MS = 20000;

export const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

// Long enough for a frame or a start that should not come to have come.
export const QUIET_MS = 400;

// A first game brings its tenth row at once; a start within ten seconds of
// the last row leaves the ninth row last, so these tell one start from two.
export const FIRST_START_ROWS = 10;
export const RESTART_ROWS = 9;
// The paddle far from where the first fall lands.
export const AWAY_X = 100;
// The first fall runs from the centre down to the right, onto the paddle's
// top ninety steps across: the paddle at the right wall meets it.
export const UNDER_FIRST_FALL_X = WIDTH - 1;

// Checks `condition` until it gives something truthy or time is up; returns
// the last thing it gave.
export async function waitUntil(condition, timeoutMs = PATIENCE_MS, pollMs = 5) {
  const until = Date.now() + timeoutMs;
  for (;;) {
    const value = await condition();
    if (value || Date.now() > until) return value;
    await sleep(pollMs);
  }
}

export function webFolder() {
  const folder = process.env.ZIEGBAR_WEB_DIR;
  if (!folder || !existsSync(join(folder, "ziegbar.wasm")))
    throw new Error(`no web build in '${folder}': run make web and set ZIEGBAR_WEB_DIR`);
  return folder;
}

// The page served from a probed copy of the web build on a free port, in
// a fresh browser; `browserOptions` as Browser.launch takes them.
export async function startSite(browserOptions = {}) {
  const folder = probedCopy(webFolder());
  const { server, address } = await serveFolder(folder);
  const closeServer = () => {
    server.closeAllConnections();
    server.close();
    rmSync(folder, { recursive: true, force: true });
  };
  try {
    const browser = await Browser.launch(browserOptions);
    return {
      browser,
      address,
      folder,
      // A fresh page that has drawn its first frame; `countCalls`: the
      // probe counts each frame's WebGL calls too.
      async open({ countCalls = false } = {}) {
        const page = await browser.newPage(countCalls ? `${address}?count-calls` : address);
        await waitUntil(async () => (await page.probe()).draws.length > 0);
        return page;
      },
      async close() {
        await browser.close();
        closeServer();
      },
    };
  } catch (error) {
    closeServer();
    throw error;
  }
}

// Pixels of a capture, as [r, g, b].
export function at(frame, x, y) {
  const i = (y * frame.width + x) * 4;
  return [frame.pixels[i], frame.pixels[i + 1], frame.pixels[i + 2]];
}

const near = (a, b, tolerance = 0) => a.every((c, i) => Math.abs(c - b[i]) <= tolerance);
export const same = (a, b) => near(a, b);

// The smallest rectangle holding every pixel of `colour` within `area`.
export function boundsOf(frame, area, colour, tolerance = 0) {
  let left = Infinity, top = Infinity, right = -1, bottom = -1;
  for (let y = area.y; y < area.y + area.height; ++y)
    for (let x = area.x; x < area.x + area.width; ++x)
      if (near(at(frame, x, y), colour, tolerance)) {
        left = Math.min(left, x);
        right = Math.max(right, x);
        top = Math.min(top, y);
        bottom = Math.max(bottom, y);
      }
  return right < 0 ? null : { x: left, y: top, width: right - left + 1, height: bottom - top + 1 };
}

const WHOLE = { x: 0, y: 0, width: WIDTH, height: HEIGHT };

// The ball is the only pure white: brick components stop at 0.99.
export const ballBounds = (frame) => boundsOf(frame, WHOLE, WHITE);
export function ballCentre(frame) {
  const ball = ballBounds(frame);
  return ball && { x: ball.x + ball.width / 2, y: ball.y + ball.height / 2 };
}

export const paddleBounds = (frame) =>
  boundsOf(frame, { x: 0, y: HEIGHT - PADDLE_PIXELS_HIGH, width: WIDTH, height: PADDLE_PIXELS_HIGH }, PADDLE,
    COLOUR_TOLERANCE);

// The paddle's first pixel for a pointer at `x`: the mouse mapping in single
// precision, as the game keeps it; an edge beyond the field's left side is
// drawn from the window's first pixel.
export function paddleLeftFor(x) {
  const left = Math.fround((x * MOUSE_SCALE) / WIDTH - MOUSE_OFFSET);
  return left < 0 ? 0 : Math.round(left * PIXELS_PER_UNIT_ACROSS);
}

export function paddleNear(frame, left) {
  const paddle = paddleBounds(frame);
  return paddle !== null && Math.abs(paddle.x - left) <= 1;
}

// The one colour of the brick cell at (row, column), the ball's pixels left
// out; null if the cell holds more than one colour.
export function cellColour(frame, row, column) {
  let colour = null;
  for (let y = row * BRICK_PIXELS_HIGH; y < (row + 1) * BRICK_PIXELS_HIGH; ++y)
    for (let x = column * BRICK_PIXELS_WIDE; x < (column + 1) * BRICK_PIXELS_WIDE; ++x) {
      const pixel = at(frame, x, y);
      if (same(pixel, WHITE)) continue;
      colour ??= pixel;
      if (!same(pixel, colour)) return null;
    }
  return colour;
}

// Rows of brick cells from the top with at least one brick standing, each
// cell in a single colour; -1 if a cell is not.
export function brickRows(frame) {
  let rows = 0;
  for (let row = 0; row < HEIGHT / BRICK_PIXELS_HIGH; ++row) {
    let standing = false;
    for (let column = 0; column < COLUMNS; ++column) {
      const colour = cellColour(frame, row, column);
      if (colour === null) return -1;
      standing ||= !same(colour, BLACK);
    }
    if (!standing) return rows;
    ++rows;
  }
  return rows;
}

// Captures until a frame meets `condition`; returns it, or the last frame.
export async function waitForFrame(page, condition, timeoutMs = PATIENCE_MS) {
  let frame;
  await waitUntil(async () => condition((frame = await page.capture())), timeoutMs, 1);
  return frame;
}

// The top `rows` rows of the wall, a 1 for each brick standing, rows
// parted by "/"; the form the Linux build's player prints.
export function wallOf(frame, rows) {
  return [...Array(rows).keys()]
    .map((row) =>
      [...Array(COLUMNS).keys()].map((column) => {
        const colour = cellColour(frame, row, column);
        return colour !== null && same(colour, BLACK) ? "0" : "1";
      }).join(""))
    .join("/");
}

// Parks the pointer at `x`, waits for the paddle there, and plays the first
// game to its end: the final score, the game's length in seconds, the panel
// and the page's time when the space bar went down.
export async function playParked(page, x, timeoutMs = 60000) {
  await page.moveMouse(x, HEIGHT / 2);
  const left = paddleLeftFor(x);
  if (!paddleNear(await waitForFrame(page, (f) => paddleNear(f, left)), left))
    throw new Error(`the paddle did not come to pixel ${left}`);
  const start = Date.now();
  const pressedAt = await page.evaluate("performance.now()");
  await page.press(SPACE);
  const panel = await waitUntil(async () => {
    const text = await page.panelText();
    return text.endsWith(REPORT_AFTER) && text;
  }, timeoutMs);
  if (!panel) throw new Error(`no game over within ${timeoutMs} ms`);
  return { score: finalScore(panel), seconds: (Date.now() - start) / 1000, panel, pressedAt };
}
