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
import { readFileSync } from "node:fs";
import { readFile } from "node:fs/promises";
import { extname, join, normalize, resolve, sep } from "node:path";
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

// The file of the folder a path names, or null for one outside it or one
// that cannot be a file name.
function fileFor(root, url) {
  let path;
  try {
    path = decodeURIComponent(new URL(url, "http://host").pathname);
  } catch {
    return null;
  }
  if (path.includes("\0")) return null;
  const file = join(root, normalize(path.endsWith("/") ? join(path, "index.html") : path));
  return file.startsWith(root + sep) ? file : null;
}

function answer(response, status, headers = {}, body = undefined) {
  response.writeHead(status, { ...HEADERS, ...headers });
  response.end(body);
}

// The file as the request asks for it: whole, compressed, or not at all if
// the browser has it already.
function send(request, response, file, bytes) {
  const type = extname(file);
  const gzip = COMPRESSED.has(type) && /\bgzip\b/.test(request.headers["accept-encoding"] ?? "");
  const body = gzip ? gzipSync(bytes) : bytes;
  const tag = `"${createHash("sha256").update(bytes).digest("base64url").slice(0, 27)}${gzip ? "-gzip" : ""}"`;
  const headers = { ETag: tag, Vary: "Accept-Encoding" };
  const known = (request.headers["if-none-match"] ?? "").split(",").map((t) => t.trim().replace(/^W\//, ""));
  if (known.includes(tag)) return answer(response, 304, headers);
  headers["Content-Type"] = TYPES[type] ?? "application/octet-stream";
  headers["Content-Length"] = body.length;
  if (gzip) headers["Content-Encoding"] = "gzip";
  answer(response, 200, headers, request.method === "HEAD" ? undefined : body);
}

// Resolves with the server and its address once it listens.
export function serveFolder(folder, port = 0) {
  const root = resolve(folder);
  const server = createServer(async (request, response) => {
    if (request.method !== "GET" && request.method !== "HEAD") return answer(response, 405, { Allow: "GET, HEAD" });
    const file = fileFor(root, request.url);
    if (file === null) return answer(response, 400);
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
  const { address } = await serveFolder(folder, Number(port ?? 0));
  console.log(`Ziegbar: open ${address} (Ctrl+C ends the server)`);
}
