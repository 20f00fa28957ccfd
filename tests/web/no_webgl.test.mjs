// A browser without WebGL: a plain message on the page, outside the panel,
// the panel asking for nothing, and no script error.
import { after, before, test } from "node:test";
import assert from "node:assert/strict";
import { sleep, startSite } from "./game_view.mjs";

// Long enough for the game's script to have failed, had it been loaded.
const SETTLE_MS = 1500;

let site;
before(async () => (site = await startSite({ webgl: false })));
after(() => site?.close());

test("without WebGL the page says so, outside the panel, and throws nothing", async () => {
  const page = await site.browser.newPage(site.address);
  await sleep(SETTLE_MS);
  assert.equal(await page.evaluate("!!document.createElement('canvas').getContext('webgl')"), false);
  const seen = await page.evaluate(`(() => {
    const message = document.getElementById("no-webgl");
    const panel = document.getElementById("console");
    return { shown: message.checkVisibility(), text: message.textContent, inPanel: panel.contains(message),
      panel: panel.textContent, key: document.getElementById("key").checkVisibility() };
  })()`);
  assert.ok(seen.shown, "no message");
  assert.match(seen.text, /WebGL/);
  assert.match(seen.text, /Browser/);
  assert.equal(seen.inPanel, false);
  assert.equal(seen.panel, "", "the panel asks for the space bar");
  assert.equal(seen.key, false, "a key that starts nothing");
  assert.deepEqual(await page.exceptions(), []);
  await page.close();
});
