// scripts/serve-web.mjs, which `make serve` and these tests use, as a
// careless or hostile client meets it: no request stops it or reaches past
// its folder, through a symlink neither, and a good one after each is still
// answered; what it sends with a file: validators and a 304, compression,
// and the safety headers; and a busy port.
import { after, before, test } from "node:test";
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { Socket, createServer } from "node:net";
import { request as get } from "node:http";
import { gunzipSync } from "node:zlib";
import { cpSync, mkdirSync, mkdtempSync, readFileSync, rmSync, symlinkSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { POLICY } from "../../scripts/serve-web.mjs";
import { PATIENCE_MS, waitUntil, webFolder } from "./game_view.mjs";

const SERVE = fileURLToPath(new URL("../../scripts/serve-web.mjs", import.meta.url));
const LONG_PATH_BYTES = 10 * 1000;
// An answer that has not come by now is not coming.
const ANSWER_MS = PATIENCE_MS;

// A secret beside the site, in a sibling folder whose name starts with the
// site's, and links from the site to each and to one of its own files.
const SECRET = "not for the web";
const LINKS = {
  "secret-link": "../secret.txt",
  "above-link": "..",
  "sibling-link": "../site-x",
  "absolute-link": "/etc",
  "manifest-link": "ziegbar.webmanifest",
};

// The server as `make serve` runs it, a process of its own, so a request
// that ends it is seen; on a free port, which it prints; on a copy of the
// site with those links in it.
let server, port, top, site;
before(async () => {
  top = mkdtempSync(join(tmpdir(), "ziegbar-serve-"));
  site = join(top, "site");
  cpSync(webFolder(), site, { recursive: true });
  writeFileSync(join(top, "secret.txt"), SECRET);
  mkdirSync(join(top, "site-x"));
  writeFileSync(join(top, "site-x", "secret.txt"), SECRET);
  for (const [name, target] of Object.entries(LINKS)) symlinkSync(target, join(site, name));
  server = spawn(process.execPath, [SERVE, site, "0"], { stdio: ["ignore", "pipe", "inherit"] });
  process.once("exit", () => server.kill());
  let said = "";
  server.stdout.on("data", (chunk) => (said += chunk));
  const address = await waitUntil(() => said.match(/http:\/\/127\.0\.0\.1:(\d+)\//));
  assert.ok(address, `the server said ${JSON.stringify(said)}`);
  port = Number(address[1]);
});
after(() => {
  if (server.exitCode === null && server.signalCode === null) server.kill();
  rmSync(top, { recursive: true, force: true });
});

// Bytes as they are written, the status line that comes back ("" if the
// server closes without one).
function raw(bytes) {
  return new Promise((done, fail) => {
    const socket = new Socket();
    let said = "";
    socket.on("data", (chunk) => (said += chunk));
    socket.on("error", fail);
    socket.on("close", () => done(said.split("\r\n")[0]));
    socket.setTimeout(ANSWER_MS, () => fail(new Error(`no answer to ${JSON.stringify(bytes)}`)));
    socket.connect(port, "127.0.0.1", () => socket.end(bytes));
  });
}

// A request with its path as written, no client tidying it first.
function asked(path, headers = {}) {
  return new Promise((done, fail) => {
    const request = get({ host: "127.0.0.1", port, path, headers }, (response) => {
      const chunks = [];
      response.on("data", (chunk) => chunks.push(chunk));
      response.on("end", () => done({ status: response.statusCode, headers: response.headers, body: Buffer.concat(chunks) }));
    });
    request.on("error", fail);
    request.setTimeout(ANSWER_MS, () => request.destroy(new Error(`no answer for ${path.slice(0, 40)}`)));
    request.end();
  });
}

const BAD_REQUESTS = [
  { name: "a malformed escape", send: () => asked("/%"), status: 400 },
  { name: "a malformed escape inside a name", send: () => asked("/ziegbar%zz.js"), status: 400 },
  { name: "a NUL in the path", send: () => asked("/ziegbar.js%00.png"), status: 400 },
  { name: "a 10 kB path", send: () => asked(`/${"a".repeat(LONG_PATH_BYTES)}`), status: 404 },
  { name: "a garbage request line", send: () => raw("GARBAGE\r\n\r\n"), line: /^HTTP\/1\.1 400/ },
  { name: "a request line with no path", send: () => raw("GET\r\nHost: x\r\n\r\n"), line: /^HTTP\/1\.1 400/ },
  { name: "traversal", send: () => asked("/../../../../etc/passwd"), status: 404 },
  { name: "escaped traversal", send: () => asked("/%2e%2e/%2e%2e/%2e%2e/etc/passwd"), status: 404 },
  { name: "traversal with escaped slashes", send: () => asked("/..%2f..%2f..%2f..%2fetc%2fpasswd"), status: 404 },
  { name: "a build file", send: () => asked("/CMakeCache.txt"), status: 404 },
  { name: "a symlink to a file outside", send: () => asked("/secret-link"), status: 404 },
  { name: "a symlink to the folder above", send: () => asked("/above-link/secret.txt"), status: 404 },
  { name: "a symlink to a sibling of the same prefix", send: () => asked("/sibling-link/secret.txt"), status: 404 },
  { name: "escaped traversal to a sibling", send: () => asked("/%2e%2e/site-x/secret.txt"), status: 404 },
  { name: "a symlink to /etc", send: () => asked("/absolute-link/passwd"), status: 404 },
  { name: "a file but by POST", send: () => raw("POST /index.html HTTP/1.1\r\nHost: x\r\nContent-Length: 0\r\n\r\n"), line: /^HTTP\/1\.1 405/ },
];

test("a bad request is refused and the next one answered", async () => {
  for (const { name, send, status, line } of BAD_REQUESTS) {
    const answer = await send();
    if (status) {
      assert.equal(answer.status, status, name);
      assert.doesNotMatch(answer.body.toString(), new RegExp(`root:|${SECRET}`), `${name}: a file outside the folder`);
    } else assert.match(answer, line, name);
    const good = await asked("/ziegbar.webmanifest");
    assert.equal(good.status, 200, `after ${name}`);
  }
  assert.equal(server.exitCode, null, "the server ended");
});

test("a symlink to a file of the site is served as that file", async () => {
  const { status, body } = await asked("/manifest-link");
  assert.equal(status, 200);
  assert.ok(body.equals(readFileSync(join(site, "ziegbar.webmanifest"))));
});

test("every file goes with a validator, revalidation and the safety headers; the page and the worker never stale", async () => {
  for (const path of ["/", "/index.html", "/service-worker.js", "/ziegbar.js", "/ziegbar.wasm", "/ziegbar-512.png"]) {
    const { status, headers } = await asked(path);
    assert.equal(status, 200, path);
    assert.ok(headers.etag, `${path}: no ETag`);
    assert.equal(headers["cache-control"], "no-cache", path);
    assert.equal(headers["x-content-type-options"], "nosniff", path);
    assert.equal(headers["content-security-policy"], POLICY, path);
    const again = await asked(path, { "If-None-Match": headers.etag });
    assert.deepEqual({ status: again.status, bytes: again.body.length }, { status: 304, bytes: 0 }, path);
    assert.equal(again.headers.etag, headers.etag, path);
    const other = await asked(path, { "If-None-Match": '"another"' });
    assert.equal(other.status, 200, `${path}: 304 for another version`);
  }
});

test("If-None-Match compares weakly: a W/ tag, one of a list, and * match; another tag does not", async () => {
  const { headers } = await asked("/ziegbar.js");
  const CASES = [
    { known: headers.etag, status: 304 },
    { known: `W/${headers.etag}`, status: 304 },
    { known: `"another", W/${headers.etag}`, status: 304 },
    { known: "*", status: 304 },
    { known: `W/"another"`, status: 200 },
    { known: `"another", "more"`, status: 200 },
  ];
  for (const { known, status } of CASES)
    assert.equal((await asked("/ziegbar.js", { "If-None-Match": known })).status, status, known);
});

test("Accept-Encoding's weights count: q=0 refuses gzip, by name or by *", async () => {
  const CASES = [
    { accepts: "gzip;q=0", packed: false },
    { accepts: "deflate, gzip; q=0.000", packed: false },
    { accepts: "*;q=1, gzip;q=0", packed: false },
    { accepts: "*;q=0", packed: false },
    { accepts: "identity", packed: false },
    { accepts: "GZIP;q=0.5", packed: true },
    { accepts: "*", packed: true },
    { accepts: "gzip;q=1, *;q=0", packed: true },
  ];
  for (const { accepts, packed } of CASES) {
    const { headers } = await asked("/ziegbar.js", { "Accept-Encoding": accepts });
    assert.equal(headers["content-encoding"], packed ? "gzip" : undefined, accepts);
  }
});

test("a busy port: one line that says so, and a non-zero exit", async () => {
  const holder = createServer();
  await new Promise((done) => holder.listen(0, "127.0.0.1", done));
  try {
    const taken = holder.address().port;
    const second = spawn(process.execPath, [SERVE, site, String(taken)], { stdio: ["ignore", "pipe", "pipe"] });
    let said = "";
    second.stdout.on("data", (chunk) => (said += chunk));
    second.stderr.on("data", (chunk) => (said += chunk));
    const [code] = await new Promise((done) => second.once("exit", (...how) => done(how)));
    assert.notEqual(code, 0, said);
    assert.equal(said.trimEnd().split("\n").length, 1, said);
    assert.match(said, new RegExp(`port ${taken} is in use`));
  } finally {
    holder.close();
  }
});

test("text, script and wasm go gzipped when asked, the same bytes unpacked; pictures and a plain client as they are", async () => {
  const CASES = [
    { path: "/index.html", file: "index.html", packed: true },
    { path: "/page.css", file: "page.css", packed: true },
    { path: "/ziegbar.js", file: "ziegbar.js", packed: true },
    { path: "/ziegbar.wasm", file: "ziegbar.wasm", packed: true },
    { path: "/ziegbar.webmanifest", file: "ziegbar.webmanifest", packed: true },
    { path: "/ziegbar-512.png", file: "ziegbar-512.png", packed: false },
  ];
  for (const { path, file, packed } of CASES) {
    const bytes = readFileSync(join(site, file));
    const zipped = await asked(path, { "Accept-Encoding": "gzip, deflate, br" });
    assert.equal(zipped.headers["content-encoding"], packed ? "gzip" : undefined, path);
    assert.match(zipped.headers.vary ?? "", /Accept-Encoding/, path);
    assert.ok((packed ? gunzipSync(zipped.body) : zipped.body).equals(bytes), path);
    if (packed) assert.ok(zipped.body.length < bytes.length, `${path}: ${zipped.body.length} of ${bytes.length} bytes`);
    // The packed and the plain one are told apart by their tags.
    const plain = await asked(path, { "If-None-Match": zipped.headers.etag });
    assert.equal(plain.status, packed ? 200 : 304, path);
    if (packed) assert.ok(plain.body.equals(bytes) && plain.headers["content-encoding"] === undefined, path);
  }
});
