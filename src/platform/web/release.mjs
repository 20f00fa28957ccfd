#!/usr/bin/env node
// Writes the offline worker of one release: the worker's code after the
// release's name and each file's digest, so a changed file makes a new
// release, and the worker can tell its own files from any other's.
//   release.mjs WORKER_CODE SITE VERSION FILE...
import { createHash } from "node:crypto";
import { readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { fileURLToPath } from "node:url";

const sha256 = (bytes) => createHash("sha256").update(bytes).digest("hex");
// Short, as a cache's name; still one in 2^64 for two releases to meet.
const NAME_DIGITS = 16;

// Writes SITE/service-worker.js for FILES of SITE; returns the release's name.
// The worker's own code counts too: a new worker never takes over, nor on a
// failed install deletes, the cache of the release before.
export function writeWorker(code, site, version, files) {
  const digests = Object.fromEntries([...files].sort().map((file) => [file, sha256(readFileSync(join(site, file)))]));
  const body = readFileSync(code, "utf8");
  const release = `ziegbar-${version}-${sha256(JSON.stringify(digests) + body).slice(0, NAME_DIGITS)}`;
  const head = `const RELEASE = ${JSON.stringify(release)};\nconst FILES = ${JSON.stringify(digests, null, 2)};\n`;
  writeFileSync(join(site, "service-worker.js"), head + body);
  return release;
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const [code, site, version, ...files] = process.argv.slice(2);
  if (!version || files.length === 0) {
    console.error("usage: release.mjs WORKER_CODE SITE VERSION FILE...");
    process.exit(2);
  }
  writeWorker(code, site, version, files);
}
