// The game's console messages, read from the header the C++ tests use, so
// both sides expect the same bytes.
import { readFileSync } from "node:fs";

const header = readFileSync(new URL("../console_messages.h", import.meta.url), "utf8");

function literal(name) {
  const found = header.match(new RegExp(`^inline const std::string ${name} = (".*");$`, "m"));
  if (!found) throw new Error(`tests/console_messages.h has no ${name}`);
  return JSON.parse(found[1]);
}

export const GREETING = literal("GREETING");
const SCORE_BEFORE = literal("SCORE_BEFORE");
const SCORE_AFTER = literal("SCORE_AFTER");
const REPORT_BEFORE = literal("REPORT_BEFORE");
export const REPORT_AFTER = literal("REPORT_AFTER");

export const scoreLine = (score) => `${SCORE_BEFORE}${score}${SCORE_AFTER}`;
export const gameOverReport = (score) => `${REPORT_BEFORE}${score}${REPORT_AFTER}`;

// The score in the last game-over report of `panel`; null if that report is
// not whole.
export function finalScore(panel) {
  const at = panel.lastIndexOf(REPORT_BEFORE);
  if (at < 0) return null;
  const digits = panel.slice(at + REPORT_BEFORE.length).match(/^\d+/);
  if (!digits || !panel.startsWith(REPORT_AFTER, at + REPORT_BEFORE.length + digits[0].length)) return null;
  return Number(digits[0]);
}
