// A strict Content-Security-Policy, sent by the server and carried by the
// page: only the site's own files run, the wasm among them, and the page
// plays a whole game with no violation and no console error.
import { after, before, test } from "node:test";
import assert from "node:assert/strict";
import { AWAY_X, playParked, startSite, waitUntil } from "./game_view.mjs";

const STRICT = "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self'; img-src 'self' data:; " +
  "connect-src 'self'; worker-src 'self'; manifest-src 'self'";

// Every violation the page reports, from the document and its worker.
const WATCH_VIOLATIONS = `
  window.violations = [];
  document.addEventListener("securitypolicyviolation", (e) =>
    violations.push(e.violatedDirective + " " + e.blockedURI + " " + e.sourceFile + ":" + e.lineNumber));
`;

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
  const errors = [];
  const setUp = async (page) => {
    site.browser.connection.listeners.add(({ method, params, sessionId }) => {
      if (sessionId !== page.sessionId) return;
      if (method === "Log.entryAdded" && params.entry.level === "error") errors.push(params.entry.text);
      if (method === "Runtime.consoleAPICalled" && params.type === "error")
        errors.push(params.args.map((a) => a.value ?? a.description).join(" "));
    });
    await page.send("Log.enable");
    await page.send("Page.addScriptToEvaluateOnNewDocument", { source: WATCH_VIOLATIONS });
  };
  const page = await site.browser.newPage(site.address, { setUp });
  assert.ok(await waitUntil(async () => (await page.probe()).draws.length > 0), "no frame");
  const { score } = await playParked(page, AWAY_X);
  assert.ok(score >= 0, `no final score: ${score}`);
  assert.deepEqual(await page.evaluate("violations"), []);
  assert.deepEqual(errors, []);
  assert.deepEqual(page.exceptions, []);
  await page.close();
});
