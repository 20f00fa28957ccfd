// The same game, step for step: with the pointer parked at one place from a
// fresh page, the browser's first game ends with the Linux build's score and
// the same bricks knocked out.
import { after, before, test } from "node:test";
import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import { promisify } from "node:util";
import { playParked, startSite, wallOf } from "./game_view.mjs";

// Pointer places: the paddle far from the first fall, just missing it and
// just catching it with its right end, and catching it fully.
const PARKED_X = [200, 733, 735, 780];
// The row feed's next row would come ten seconds after the first: a game
// that ends sooner is the same game on both sides whatever the clock says.
const LONGEST_GAME_SECONDS = 9;
const FIRST_GAME_ROWS = 10;

function linuxFinalScore(x) {
  const binary = process.env.ZIEGBAR_LINUX_FINAL_SCORE;
  if (!binary) throw new Error("ZIEGBAR_LINUX_FINAL_SCORE names no Linux player");
  return promisify(execFile)(binary, [String(x)], { timeout: 120000 }).then(({ stdout }) => {
    const [score, seconds, wall] = stdout.trim().split(" ");
    return { score: Number(score), seconds: Number(seconds), wall };
  });
}

let site;
before(async () => (site = await startSite()));
after(() => site?.close());

test("final scores of the first game equal the Linux build's", async () => {
  // The Linux games, each on its own X server, meanwhile.
  const linux = PARKED_X.map(linuxFinalScore);
  const web = [];
  for (const x of PARKED_X) {
    const page = await site.open();
    const game = await playParked(page, x);
    web.push({ ...game, wall: wallOf(await page.capture(), FIRST_GAME_ROWS) });
    await page.close();
  }
  const results = await Promise.all(linux);
  PARKED_X.forEach((x, i) => console.log(`pointer at ${x}: Linux ${results[i].score} points ` +
    `(${results[i].seconds.toFixed(2)} s), web ${web[i].score} points (${web[i].seconds.toFixed(2)} s); ` +
    `wall left ${web[i].wall}`));
  for (const [i, x] of PARKED_X.entries()) {
    assert.ok(results[i].seconds < LONGEST_GAME_SECONDS && web[i].seconds < LONGEST_GAME_SECONDS,
      `pointer at ${x}: a game too long to compare`);
    assert.equal(web[i].score, results[i].score, `pointer at ${x}`);
    assert.equal(web[i].wall, results[i].wall, `pointer at ${x}`);
  }
});
