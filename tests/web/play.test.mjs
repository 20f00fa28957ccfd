// A game in the browser from the space bar on: bricks, score lines, the
// pace, the game-over report and the frozen game, the restart, and the
// panel scrolled to its last line.
import { after, before, test } from "node:test";
import assert from "node:assert/strict";
import { ENGINE } from "./browser.mjs";
import {
  BLACK, COLUMNS, GREETING, REPORT_AFTER, SPACE, WIDTH, brickRows, cellColour, finalScore, gameOverReport,
  playParked, same, scoreLine, sleep, startSite, waitForFrame, waitUntil,
} from "./game_view.mjs";

// 64 ticks a second, one step a tick. No machine makes the page faster
// than its clock: a finer clock goes beyond this.
const MOST_STEPS_A_SECOND = 90;
// A busy machine slows the steps, and the browser's repaints with them: the
// pace is bounded by the repaints of the same time, up to the ticks'. A
// coarser clock (a step every other tick: 32 a second against some 60
// repaints) breaks it, a machine that starves the page does not.
const TICKS_A_SECOND = 64;
const FEWEST_STEPS_A_REPAINT = 0.75;
// The loop sets one timer a step, for the next tick. A timer set to fire
// before its tick (whole milliseconds rounded down) wakes the page for
// nothing and is set again: about 1.5 a step. Only Chromium's page sets
// no timers but the game's: Firefox's driver adds a few, WebKit's scripts
// many.
const MOST_TIMERS_A_STEP = 1.25;
// The paddle far from where the first fall lands.
const AWAY_X = 100;
const QUIET_MS = 400;
// A frame's shapes go in one buffer, drawn at once: about a hundred draws a
// frame would be each shape drawn on its own.
const MOST_DRAWS_A_FRAME = 3;
const FRAMES_WATCHED = 32;

let site;
before(async () => (site = await startSite()));
after(() => site?.close());

// Every cell of the top `rows` rows in one colour, a brick's or black, and
// every row holding a brick; nothing below but the ball.
function wallOf(frame, rows) {
  if (brickRows(frame) !== rows) return false;
  for (let row = 0; row < rows; ++row) {
    const colours = [...Array(COLUMNS).keys()].map((column) => cellColour(frame, row, column));
    if (colours.some((c) => c === null) || colours.every((c) => same(c, BLACK))) return false;
  }
  return true;
}

test("space starts a game: ten rows of 80 x 30 px bricks, each of one colour", async () => {
  const page = await site.open();
  await page.press(SPACE);
  // The first game's first idle call brings a tenth row at once.
  const frame = await waitForFrame(page, (f) => wallOf(f, 10));
  assert.ok(wallOf(frame, 10), `rows: ${brickRows(frame)}`);
  // Bricks are not all one colour, and a cell's edges are the grid's.
  const colours = new Set();
  for (let row = 0; row < 10; ++row)
    for (let column = 0; column < COLUMNS; ++column) colours.add(String(cellColour(frame, row, column)));
  assert.ok(colours.size > 10, `${colours.size} colours`);
  await page.close();
});

test("score lines on an emptied panel, the pace, and the game-over report with the game frozen", async () => {
  const page = await site.open();
  const seen = new Set();
  const watching = (async () => {
    // Every panel state seen during the game, in order.
    for (let text = await page.panelText(); ; text = await page.panelText()) {
      seen.add(text);
      if (text.endsWith(REPORT_AFTER)) return;
    }
  })();
  const { score, panel, pressedAt } = await playParked(page, AWAY_X);
  await watching;

  // Each score line replaced the one before it: the panel only ever held
  // the greeting, one score line alone, or the last line and the report.
  assert.ok(score >= 1, `score ${score}`);
  assert.equal(panel, scoreLine(score) + gameOverReport(score));
  const lines = [...Array(score).keys()].map((n) => scoreLine(n + 1));
  for (const text of seen) assert.ok([GREETING, ...lines, panel].includes(text), JSON.stringify(text));
  assert.ok(seen.has(scoreLine(score)), "the last score line was never shown alone");
  assert.equal(finalScore(panel), score);

  // Frames drawn from the space bar to the lost ball: one a step, no input.
  const { draws, repaints, timers } = await page.probe();
  // The key's own frame first, then one for each step.
  const play = draws.filter((t) => t > pressedAt).slice(1);
  const seconds = (play.at(-1) - play[0]) / 1000;
  const stepsASecond = (play.length - 1) / seconds;
  // A repaint shows what was drawn since the one before.
  const shown = repaints.filter((t, i) => i > 0 && play.some((d) => d >= repaints[i - 1] && d < t)).length;
  const repaintsASecond = repaints.filter((t) => t >= play[0] && t <= play.at(-1)).length / seconds;
  const timersAStep = timers.filter((t) => t >= play[0] && t <= play.at(-1)).length / (play.length - 1);
  console.log(`web timers: ${timersAStep.toFixed(2)} a step`);
  if (ENGINE === "chromium") assert.ok(timersAStep <= MOST_TIMERS_A_STEP, `${timersAStep} timers a step`);
  console.log(`web pace: ${stepsASecond.toFixed(1)} steps a second, ${(shown / seconds).toFixed(1)} frames ` +
    `shown a second, ${repaintsASecond.toFixed(1)} repaints a second (${play.length} frames in ${seconds.toFixed(2)} s)`);
  assert.ok(stepsASecond <= MOST_STEPS_A_SECOND, `${stepsASecond} steps a second`);
  assert.ok(stepsASecond >= FEWEST_STEPS_A_REPAINT * Math.min(repaintsASecond, TICKS_A_SECOND),
    `${stepsASecond} steps against ${repaintsASecond} repaints a second`);

  // Over: nothing moves, nothing is drawn, nothing is written. A screen
  // may show the last frame a little after the page drew it (WebKit's
  // does): the frame shown once two captures agree, which a game that
  // goes on never gives.
  let first = await page.capture();
  await waitUntil(async () => {
    const next = await page.capture();
    const same = next.pixels.equals(first.pixels);
    first = next;
    return same;
  });
  const drawn = (await page.probe()).draws.length;
  await sleep(QUIET_MS);
  assert.deepEqual((await page.capture()).pixels, first.pixels, "the frame changed after the game was over");
  assert.equal((await page.probe()).draws.length, drawn);
  assert.equal(await page.panelText(), panel);
  assert.deepEqual(await page.exceptions(), []);
  await page.close();
});

test("a frame of play draws its bricks, paddle and ball in one WebGL draw call, or very few, with no warning", async () => {
  const page = await site.open({ countCalls: true });
  const waiting = (await page.probe()).calls.length;
  await page.press(SPACE);
  await waitUntil(async () => (await page.probe()).calls.length >= waiting + FRAMES_WATCHED);
  // From the key's frame on: every one shows the wall.
  const frames = (await page.probe()).calls.slice(waiting, waiting + FRAMES_WATCHED);
  assert.equal(frames.length, FRAMES_WATCHED);
  const most = (key) => Math.max(...frames.map((f) => f[key]));
  console.log(`web calls: at most ${most("calls")} WebGL calls and ${most("draws")} draw calls a frame`);
  for (const [i, { draws }] of frames.entries())
    assert.ok(draws >= 1 && draws <= MOST_DRAWS_A_FRAME, `frame ${i} of play: ${draws} draw calls`);
  // Nor does the page warn of its graphics, or of anything else.
  assert.deepEqual(await page.complaints(), []);
  await page.close();
});

test("space after a lost ball starts again with nine rows and a fresh score", async () => {
  const page = await site.open();
  const { panel: report } = await playParked(page, AWAY_X);
  await page.press(SPACE);
  // Within ten seconds of the last row: no tenth row yet.
  const frame = await waitForFrame(page, (f) => wallOf(f, 9));
  assert.ok(wallOf(frame, 9), `rows: ${brickRows(frame)}`);
  // The score counts from 0 again: the first brick shows 1 on an emptied
  // panel, or a ball lost before any brick reports 0 after the old report.
  const again = await waitUntil(async () => {
    const text = await page.panelText();
    return text.startsWith(scoreLine(1)) || text === report + gameOverReport(0);
  });
  assert.ok(again, `panel: ${JSON.stringify(await page.panelText())}`);
  await page.close();
});

// A second game starts with the ball falling from the centre, and lands a
// step's way across for each step down: far from a paddle in the middle.
test("after a game of 0 points the panel shows its last line", async () => {
  const page = await site.open();
  const { panel: report } = await playParked(page, AWAY_X);
  await page.moveMouse(WIDTH / 2, 300);
  await page.press(SPACE);
  const panel = report + gameOverReport(0);
  assert.ok(await waitUntil(async () => (await page.panelText()) === panel),
    `panel: ${JSON.stringify(await page.panelText())}`);
  const view = await page.evaluate(`(() => {
    const panel = document.getElementById("console");
    return { top: panel.scrollTop, shown: panel.clientHeight, whole: panel.scrollHeight };
  })()`);
  // Two reports outgrow the panel, which then shows the latest lines.
  assert.ok(view.whole > view.shown, `the panel shows all of its ${view.whole} px`);
  assert.ok(view.top + view.shown >= view.whole - 1, `${view.shown} of ${view.whole} px shown from ${view.top}`);
  await page.close();
});
