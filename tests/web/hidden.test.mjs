// A hidden page stands still, in a browser that slows background tabs as
// it does by default: another tab in front for longer than the row feed's
// ten seconds costs the player no row and no ball. A window that only
// loses the focus plays on.
import { after, before, test } from "node:test";
import assert from "node:assert/strict";
import {
  FIRST_START_ROWS, SPACE, UNDER_FIRST_FALL_X, ballCentre, brickRows, paddleLeftFor, paddleNear, sleep, startSite,
  waitForFrame, waitForFrameInPlay, waitUntil,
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
const WATCH_VISIBILITY = `
  window.visibility = [];
  document.addEventListener("visibilitychange", () => visibility.push({
    state: document.visibilityState, at: performance.now(),
    panel: document.getElementById("console").textContent }));
`;

// A game in play with the paddle under the ball: it meets the first fall
// before the first look, and then goes where the ball will land.
async function startAGame() {
  const page = await site.open();
  await page.evaluate(WATCH_VISIBILITY);
  await page.moveMouse(UNDER_FIRST_FALL_X, 300);
  await waitForFrame(page, (f) => paddleNear(f, paddleLeftFor(UNDER_FIRST_FALL_X)));
  await page.press(SPACE);
  let last = null;
  await waitForFrameInPlay(page, (f) => {
    const ball = ballCentre(f);
    const falling = ball && last && ball.y > last.y;
    last = ball ?? last;
    return falling && brickRows(f) === FIRST_START_ROWS;
  });
  return page;
}

// A capture and the page's times just before and just after it: the frame
// was drawn somewhere between them, and a busy machine may take long.
async function look(page) {
  const start = await page.evaluate("performance.now()");
  const frame = await page.capture();
  return { frame, start, end: await page.evaluate("performance.now()") };
}

test("another tab in front for 12 s: on return the wall has not moved and the ball goes on from where it was", async () => {
  // The other tab is opened beforehand, behind, so the game plays in sight
  // only briefly before it is hidden.
  const other = await site.browser.connection.send("Target.createTarget", { url: "about:blank", background: true });
  const page = await startAGame();
  const before = await look(page);
  // The paddle goes on under the ball until the page is out of sight: a
  // hidden page can still be captured.
  let outOfSight = null;
  const hiding = (async () => {
    await site.browser.connection.send("Target.activateTarget", { targetId: other.targetId });
    outOfSight = await waitUntil(() => page.evaluate("document.visibilityState === 'hidden'"));
  })();
  await waitForFrameInPlay(page, () => outOfSight !== null);
  await hiding;
  assert.ok(outOfSight, "the page stayed in sight");
  const [leaving] = await page.evaluate("visibility");
  assert.ok(!leaving.panel.includes("GAME OVER"), "the game was lost before the page was hidden");
  await sleep(HIDDEN_MS);
  // Still playing in the background, the ball neither lost nor moved on.
  assert.ok(!(await page.panelText()).includes("GAME OVER"), "the game was lost in the background");
  await site.browser.connection.send("Target.activateTarget", { targetId: page.targetId });
  await site.browser.connection.send("Target.closeTarget", { targetId: other.targetId });
  assert.ok(await waitUntil(() => page.evaluate("document.visibilityState === 'visible'")), "the page did not come back");
  const back = await look(page);
  const [hidden, shown] = await page.evaluate("visibility");
  assert.equal(hidden.state, "hidden");
  assert.ok(shown.at - hidden.at >= HIDDEN_MS, `hidden for ${shown.at - hidden.at} ms`);

  assert.equal(brickRows(back.frame), FIRST_START_ROWS, "the wall moved");
  // From where it was, by the steps of the time in sight between the looks.
  const from = ballCentre(before.frame);
  const to = ballCentre(back.frame);
  assert.ok(from && to, "no ball");
  const steps = (hidden.at - before.start + (back.end - shown.at)) / STEP_MS + 2;
  const moved = Math.hypot(to.x - from.x, to.y - from.y);
  assert.ok(moved <= steps * STEP_PIXELS * Math.SQRT2, `the ball moved ${moved} px in ${steps} steps in sight`);
  // And on.
  const later = await waitForFrame(page, (f) => {
    const ball = ballCentre(f);
    return ball && (ball.x !== to.x || ball.y !== to.y);
  });
  assert.ok(ballCentre(later), "the ball is gone");
  assert.deepEqual(page.exceptions, []);
  await page.close();
});

// Headless windows all keep the focus, so the page gets what a focus lost
// to another window brings it: a blur, while it stays in sight.
test("a window that only loses the focus plays on", async () => {
  const page = await startAGame();
  await page.evaluate("window.dispatchEvent(new FocusEvent('blur')); document.dispatchEvent(new FocusEvent('focusout'))");
  const before = ballCentre(await page.capture());
  const after = ballCentre(await waitForFrameInPlay(page, (f) => {
    const ball = ballCentre(f);
    return before && ball && (ball.x !== before.x || ball.y !== before.y);
  }));
  assert.equal(await page.evaluate("document.visibilityState"), "visible");
  assert.ok(before && after && (before.x !== after.x || before.y !== after.y), "the ball stood still");
  await page.close();
});
