// A strict Content-Security-Policy, sent by the server and carried by the
// page: only the site's own files run, the wasm among them, and the page
// plays a whole game with no violation and no console error.
import { after, before, test } from "node:test";
import assert from "node:assert/strict";
import { AWAY_X, playParked, startSite } from "./game_view.mjs";

const STRICT = "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self'; img-src 'self' data:; " +
  "connect-src 'self'; worker-src 'self'; manifest-src 'self'";

let site;
before(async () => (site = await startSite()));
after(() => site?.close());

test("the server sends the strict policy and the page carries it", async () => {
  const response = await fetch(site.address);
  assert.equal(response.headers.get("content-security-policy"), STRICT);
  const page = await site.open();
  assert.equal(await page.evaluate(
    "document.querySelector('meta[http-equiv=\"Content-Security-Policy\"]').content"), STRICT);
  await page.close();
});

test("under the strict policy a whole game plays, with no violation and no console error", async () => {
  const page = await site.open();
  const { score } = await playParked(page, AWAY_X);
  assert.ok(score >= 0, `no final score: ${score}`);
  assert.deepEqual(await page.violations(), []);
  assert.deepEqual(await page.complaints(), []);
  assert.deepEqual(await page.exceptions(), []);
  await page.close();
});
