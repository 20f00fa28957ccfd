// A hidden page stands still, in a browser that slows background tabs as
// it does by default: another tab in front for longer than the row feed's
// ten seconds costs the player no row and no ball. A window that only
// loses the focus plays on.
import { after, before, test } from "node:test";
import assert from "node:assert/strict";
import {
  FIRST_START_ROWS, HEIGHT, SPACE, UNDER_FIRST_FALL_X, WIDTH, ballCentre, brickRows, paddleLeftFor, paddleNear, sleep,
  startSite, waitForFrame, waitUntil,
} from "./game_view.mjs";

const HIDDEN_MS = 12000;
// The ball's step, in pixels of the 800 x 600 field, at most, and its pace.
const STEP_PIXELS = 4;
const STEP_MS = 15.625;

let site;
before(async () => (site = await startSite({ throttled: true })));
after(() => site?.close());

// The page's own times when it went out of sight and came back, and its
// panel then.
const WATCH_VISIBILITY = `(() => {
  window.visibility = [];
  document.addEventListener("visibilitychange", () => visibility.push({
    state: document.visibilityState, at: performance.now(),
    panel: document.getElementById("console").textContent }));
})()`;

// How many frames the page has drawn since its time `since`: a game in
// play draws one a step. Read without a capture, which a busy machine
// makes slow.
const drawsSince = (page, since) => page.evaluate(`ziegbarProbe.draws.filter((t) => t > ${since}).length`);

// A game just begun, with the paddle under the first fall: the ball cannot
// be lost before its second, a bounce and a fall later. Returns the page
// and its time when the space bar went down, with the ball at the centre.
async function startAGame() {
  const page = await site.open();
  await page.prepareHiding();
  await page.evaluate(WATCH_VISIBILITY);
  await page.moveMouse(UNDER_FIRST_FALL_X, 300);
  await waitForFrame(page, (f) => paddleNear(f, paddleLeftFor(UNDER_FIRST_FALL_X)));
  const pressedAt = await page.evaluate("performance.now()");
  await page.press(SPACE);
  // The key's own frame, then the first step's, which brings the first
  // game's tenth row and starts the row feed's ten seconds.
  assert.ok(await waitUntil(async () => (await drawsSince(page, pressedAt)) >= 2), "the game did not start");
  return { page, pressedAt };
}

// A capture and the page's times just before and just after it: the frame
// was drawn somewhere between them, and a busy machine may take long.
async function look(page) {
  const start = await page.evaluate("performance.now()");
  const frame = await page.capture();
  return { frame, start, end: await page.evaluate("performance.now()") };
}

// The ball's way in pixels, at most, in the page's time from `start` to
// `end`.
const mostPixels = (start, end) => ((end - start) / STEP_MS + 2) * STEP_PIXELS * Math.SQRT2;
const distance = (a, b) => Math.hypot(a.x - b.x, a.y - b.y);

// Another tab in front, or in WebKit, whose driver keeps a window for each
// page, the window minimised.
test("hidden for 12 s: on return the wall has not moved and the ball goes on from where it was", async () => {
  const { page, pressedAt } = await startAGame();
  await page.hide();
  assert.ok(await waitUntil(() => page.evaluate("document.visibilityState === 'hidden'")), "the page stayed in sight");
  const [leaving] = await page.evaluate("visibility");
  assert.ok(!leaving.panel.includes("GAME OVER"), "the game was lost before the page was hidden");
  await sleep(HIDDEN_MS);
  // Still playing in the background, the ball not lost.
  assert.ok(!(await page.panelText()).includes("GAME OVER"), "the game was lost in the background");

  await page.show();
  assert.ok(await waitUntil(() => page.evaluate("document.visibilityState === 'visible'")), "the page did not come back");
  const back = await look(page);
  const [hidden, shown] = await page.evaluate("visibility");
  assert.equal(hidden.state, "hidden");
  assert.ok(shown.at - hidden.at >= HIDDEN_MS, `hidden for ${shown.at - hidden.at} ms`);

  assert.equal(brickRows(back.frame), FIRST_START_ROWS, "the wall moved");
  // From the centre by the steps of the time in sight alone, and on. A
  // page out of sight is not captured: WebKit's driver waits for it to
  // come back.
  const to = ballCentre(back.frame);
  const centre = { x: WIDTH / 2, y: HEIGHT / 2 };
  assert.ok(to, "no ball");
  const inSight = mostPixels(pressedAt, leaving.at) + mostPixels(shown.at, back.end);
  assert.ok(distance(to, centre) <= inSight,
    `the ball moved ${distance(to, centre)} px in ${leaving.at - pressedAt + back.end - shown.at} ms in sight`);
  assert.ok(await waitUntil(async () => (await drawsSince(page, back.end)) >= 2), "the game stands still");
  assert.deepEqual(await page.exceptions(), []);
  await page.close();
});

// Headless windows all keep the focus, so the page gets what a focus lost
// to another window brings it: a blur, while it stays in sight.
test("a window that only loses the focus plays on", async () => {
  const { page } = await startAGame();
  await page.evaluate("window.dispatchEvent(new FocusEvent('blur')), document.dispatchEvent(new FocusEvent('focusout'))");
  const blurredAt = await page.evaluate("performance.now()");
  assert.ok(await waitUntil(async () => (await drawsSince(page, blurredAt)) >= 2), "the game stood still");
  assert.equal(await page.evaluate("document.visibilityState"), "visible");
  await page.close();
});
