// A private X server for a browser that needs a display: Firefox has WebGL
// only in a window, and WebKitGTK has no headless mode at all. Xvfb picks
// a free display itself and says which; it is ended by its pid.
import { spawn } from "node:child_process";

const START_MS = 20000;

export async function startDisplay() {
  const child = spawn("Xvfb", ["-displayfd", "3", "-nolisten", "tcp", "-screen", "0", "1600x1200x24"], {
    stdio: ["ignore", "ignore", "pipe", "pipe"],
  });
  const endOnExit = () => child.kill("SIGKILL");
  process.once("exit", endOnExit);
  const number = await new Promise((done, fail) => {
    let said = "", told = "";
    const timer = setTimeout(() => fail(new Error(`Xvfb named no display in ${START_MS} ms: ${said}`)), START_MS);
    child.stderr.on("data", (chunk) => (said += chunk));
    child.stdio[3].on("data", (chunk) => {
      told += chunk;
      if (told.includes("\n")) {
        clearTimeout(timer);
        done(told.trim());
      }
    });
    child.once("error", (error) =>
      fail(new Error(`no Xvfb (Debian's xvfb, scripts/install-deps test): ${error.message}`)));
    child.once("exit", (code) => fail(new Error(`Xvfb ended (${code}): ${said}`)));
  });
  return {
    name: `:${number}`,
    async close() {
      process.removeListener("exit", endOnExit);
      if (child.exitCode !== null || child.signalCode !== null) return;
      const ended = new Promise((done) => child.once("exit", done));
      child.kill("SIGTERM");
      await ended;
    },
  };
}
