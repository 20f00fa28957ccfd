// The on-screen key: a click does what the space bar does in every phase,
// and the space bar starts one game, never two, also with the key focused.
import { after, before, test } from "node:test";
import assert from "node:assert/strict";
import {
  AWAY_X, FIRST_START_ROWS, QUIET_MS, RESTART_ROWS, SPACE, brickRows, playParked, sleep, startSite,
  waitForFrame, waitUntil,
} from "./game_view.mjs";
import { layout } from "./devices.mjs";

let site;
before(async () => (site = await startSite()));
after(() => site?.close());

async function clickKey(page) {
  const { key } = await layout(page);
  await page.click(key.x + key.width / 2, key.y + key.height / 2);
}

// The key's frame and two steps'.
const FRAMES_OF_PLAY = 3;

const PRESSES = [
  { name: "the space bar", press: (page) => page.press(SPACE) },
  { name: "a click on the key", press: clickKey },
];

// Each phase from a fresh page, and the rows a start in it leaves.
const PHASES = [
  { name: "waiting", reach: async () => {}, rows: FIRST_START_ROWS },
  {
    name: "playing",
    reach: async (page) => {
      await page.press(SPACE);
      await waitForFrame(page, (f) => brickRows(f) === FIRST_START_ROWS);
      await sleep(QUIET_MS);
    },
    rows: RESTART_ROWS,
  },
  { name: "over", reach: (page) => playParked(page, AWAY_X), rows: RESTART_ROWS },
];

test("a click on the key does what the space bar does, in every phase", async () => {
  for (const phase of PHASES)
    for (const { name, press } of PRESSES) {
      const page = await site.open();
      await phase.reach(page);
      const pressedAt = await page.evaluate("performance.now()");
      await press(page);
      const frame = await waitForFrame(page, (f) => brickRows(f) === phase.rows);
      assert.equal(brickRows(frame), phase.rows, `${name} while ${phase.name}`);
      // One start: the game goes on, the key's frame and steps drawn, with
      // no second start. Counted, not captured: a slow capture may come
      // only after the game is over.
      const drawn = `ziegbarProbe.draws.filter((t) => t > ${pressedAt}).length`;
      assert.ok(await waitUntil(async () => (await page.evaluate(drawn)) >= FRAMES_OF_PLAY),
        `${name} while ${phase.name}: no play`);
      await sleep(QUIET_MS);
      assert.equal(brickRows(await page.capture()), phase.rows, `${name} while ${phase.name}: started again`);
      assert.deepEqual(await page.exceptions(), []);
      await page.close();
    }
});

test("the space bar on the focused key starts one game, not a second when it comes up", async () => {
  const page = await site.open();
  await page.evaluate("document.getElementById('key').focus()");
  assert.equal(await page.evaluate("document.activeElement.id"), "key");
  await page.keyDown(SPACE);
  const started = await waitForFrame(page, (f) => brickRows(f) === FIRST_START_ROWS);
  assert.equal(brickRows(started), FIRST_START_ROWS, "no game");
  await sleep(QUIET_MS);
  await page.keyUp(SPACE);
  await sleep(QUIET_MS);
  assert.equal(brickRows(await page.capture()), FIRST_START_ROWS, "a second game started");
  assert.equal(await page.evaluate("scrollY"), 0);
  await page.close();
});
