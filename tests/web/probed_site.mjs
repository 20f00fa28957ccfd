// The site as the browser tests serve it: a copy of the web build with the
// probe (probe.js) as the page's first script, and the offline worker of
// that copy, so the probe is kept for offline loads like any file.
import { copyFileSync, cpSync, mkdtempSync, readFileSync, readdirSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { writeWorker } from "../../src/platform/web/release.mjs";

export const WORKER_CODE = fileURLToPath(new URL("../../src/platform/web/service-worker.js", import.meta.url));
const PROBE = fileURLToPath(new URL("probe.js", import.meta.url));
const PAGE_SCRIPT = '<script src="page.js"></script>';

// The site's files the worker keeps: all but the worker itself, the
// licence and the notices, which the page never asks for.
const NOT_KEPT = ["service-worker.js", "LICENSE.txt", "NOTICES.txt"];
export const keptFiles = (folder) => readdirSync(folder).filter((f) => !NOT_KEPT.includes(f));

// Writes the worker of the site in `folder` as it is now; returns the release's name.
export const writeRelease = (folder) => writeWorker(WORKER_CODE, folder, "test", keptFiles(folder));

// A fresh folder holding the probed copy of the site in `from`.
export function probedCopy(from) {
  const folder = mkdtempSync(join(tmpdir(), "ziegbar-site-"));
  cpSync(from, folder, { recursive: true });
  copyFileSync(PROBE, join(folder, "probe.js"));
  const index = join(folder, "index.html");
  const page = readFileSync(index, "utf8");
  if (!page.includes(PAGE_SCRIPT)) throw new Error(`index.html has no ${PAGE_SCRIPT}`);
  writeFileSync(index, page.replace(PAGE_SCRIPT, `<script src="probe.js"></script>\n${PAGE_SCRIPT}`));
  writeRelease(folder);
  return folder;
}
