// Zooms back and forth, as a player zooms the page or moves its window to
// another screen: the canvas takes the new ratio's pixels each time, and
// the game draws on it again. Firefox tells the page of every change of
// the ratio at the same size; Chromium's emulation only of the first.
import { after, before, test } from "node:test";
import assert from "node:assert/strict";
import { startSite, waitUntil } from "./game_view.mjs";
import { layout } from "./devices.mjs";

const SIZE = { width: 1280, height: 800 };
// From the page's first ratio, 1.
const RATIOS = [2, 1, 2, 1.25];

let site;
before(async () => (site = await startSite()));
after(() => site?.close());

test("zooms from 1 to 2, 1, 2 and 1.25 at one size: the canvas takes each ratio's pixels and is drawn again", async () => {
  const page = await site.open();
  for (const ratio of RATIOS) {
    const draws = (await page.probe()).draws.length;
    await page.setViewport(SIZE.width, SIZE.height, ratio);
    const fits = ({ field, pixels }) =>
      Math.abs(pixels.width - field.width * ratio) <= 1 && Math.abs(pixels.height - field.height * ratio) <= 1;
    assert.ok(await waitUntil(async () => fits(await layout(page))), `at ${ratio}: ${JSON.stringify(await layout(page))}`);
    assert.ok(await waitUntil(async () => (await page.probe()).draws.length > draws), `at ${ratio}: not drawn again`);
  }
  assert.deepEqual(await page.exceptions(), []);
  await page.close();
});
