// What the offline worker's tests share: the look at the releases the
// browser keeps.

// The worker's check for a new release made now, and that release's
// install run to its end, whole or failed: the releases kept (the worker's
// record of which page came from which is not one).
export const SETTLE = `navigator.serviceWorker.getRegistration().then(async (registration) => {
  await registration.update().catch(() => {});
  const worker = registration.installing || registration.waiting;
  if (worker) await new Promise((done) => {
    const over = () => (worker.state === "activated" || worker.state === "redundant") && done();
    worker.addEventListener("statechange", over);
    over();
  });
  return (await caches.keys()).filter((name) => name !== "ziegbar-pages");
})`;
