#!/usr/bin/env node
// Serves a folder on 127.0.0.1 as a careful static web host would; for
// trying the web build (`make serve`) and for its browser tests.
//   scripts/serve-web.mjs FOLDER [PORT]   PORT 0 or none: any free port
// No request stops it: a bad one is answered 400 or 404 and the next one
// served. Every answer carries a validator and is revalidated each time, so
// a repeat visit downloads only what changed; text and wasm go compressed
// to a browser that asks for it.
import { createHash } from "node:crypto";
import { createServer } from "node:http";
import { readFileSync, realpathSync } from "node:fs";
import { readFile, realpath } from "node:fs/promises";
import { extname, join, normalize, sep } from "node:path";
import { fileURLToPath } from "node:url";
import { gzipSync } from "node:zlib";

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".svg": "image/svg+xml",
  ".png": "image/png",
  ".webmanifest": "application/manifest+json",
};
const COMPRESSED = new Set([".html", ".css", ".js", ".wasm", ".svg", ".webmanifest"]);

// The policy the page carries in its own meta element, from the one file
// that states it.
export const POLICY = readFileSync(
  fileURLToPath(new URL("../src/platform/web/content-security-policy.txt", import.meta.url)),
  "utf8",
).trim();
const HEADERS = {
  // Revalidated on every use: the site's files keep their names from one
  // release to the next, and the offline worker keeps what plays offline.
  "Cache-Control": "no-cache",
  "X-Content-Type-Options": "nosniff",
  "Content-Security-Policy": POLICY,
};

// The file a path names as its text reads, or null for one that cannot be
// a file name; whether it is the folder's is for where it resolves to.
function fileFor(root, url) {
  let path;
  try {
    path = decodeURIComponent(new URL(url, "http://host").pathname);
  } catch {
    return null;
  }
  if (path.includes("\0")) return null;
  return join(root, normalize(path.endsWith("/") ? join(path, "index.html") : path));
}

// The file's real path if it is inside the folder: a symlink counts for
// where it leads, and a sibling "<root>-x" is not the folder.
async function inside(root, file) {
  try {
    const real = await realpath(file);
    return real.startsWith(root + sep) ? real : null;
  } catch {
    return null;
  }
}

function answer(response, status, headers = {}, body = undefined) {
  response.writeHead(status, { ...HEADERS, ...headers });
  response.end(body);
}

// Accept-Encoding gives gzip, by name or else by "*", a weight above 0.
function acceptsGzip(header) {
  const weights = new Map();
  for (const coding of header.split(",")) {
    const [name, ...parameters] = coding.split(";").map((part) => part.trim().toLowerCase());
    const weight = parameters.find((parameter) => parameter.startsWith("q="));
    weights.set(name, weight === undefined ? 1 : Number(weight.slice(2)));
  }
  return (weights.get("gzip") ?? weights.get("*") ?? 0) > 0;
}

// If-None-Match by weak comparison, as a GET's is: "*" for any file, and
// W/"tag" matches "tag".
function unchanged(header, tag) {
  if (header === undefined) return false;
  if (header.trim() === "*") return true;
  return header.split(",").some((known) => known.trim().replace(/^W\//, "") === tag);
}

// The file as the request asks for it: whole, compressed, or not at all if
// the browser has it already.
function send(request, response, file, bytes) {
  const type = extname(file);
  const gzip = COMPRESSED.has(type) && acceptsGzip(request.headers["accept-encoding"] ?? "");
  const body = gzip ? gzipSync(bytes) : bytes;
  const tag = `"${createHash("sha256").update(bytes).digest("base64url").slice(0, 27)}${gzip ? "-gzip" : ""}"`;
  const headers = { ETag: tag, Vary: "Accept-Encoding" };
  if (unchanged(request.headers["if-none-match"], tag)) return answer(response, 304, headers);
  headers["Content-Type"] = TYPES[type] ?? "application/octet-stream";
  headers["Content-Length"] = body.length;
  if (gzip) headers["Content-Encoding"] = "gzip";
  answer(response, 200, headers, request.method === "HEAD" ? undefined : body);
}

// Resolves with the server and its address once it listens.
export function serveFolder(folder, port = 0) {
  const root = realpathSync(folder);
  const server = createServer(async (request, response) => {
    if (request.method !== "GET" && request.method !== "HEAD") return answer(response, 405, { Allow: "GET, HEAD" });
    const named = fileFor(root, request.url);
    if (named === null) return answer(response, 400);
    const file = await inside(root, named);
    if (file === null) return answer(response, 404);
    let bytes;
    try {
      bytes = await readFile(file);
    } catch {
      return answer(response, 404);
    }
    send(request, response, file, bytes);
  });
  return new Promise((done, fail) => {
    server.once("error", fail);
    server.listen(port, "127.0.0.1", () => done({ server, address: `http://127.0.0.1:${server.address().port}/` }));
  });
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const [folder, port] = process.argv.slice(2);
  if (!folder) {
    console.error("usage: serve-web.mjs FOLDER [PORT]");
    process.exit(2);
  }
  let address;
  try {
    ({ address } = await serveFolder(folder, Number(port ?? 0)));
  } catch (failure) {
    const why = failure.code === "EADDRINUSE" ? `port ${port} is in use; PORT=0 takes a free one` : failure.message;
    console.error(`serve-web: ${why}`);
    process.exit(1);
  }
  console.log(`Ziegbar: open ${address} (Ctrl+C ends the server)`);
}
