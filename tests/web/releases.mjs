// What the offline worker's tests share: the look at the releases the
// browser keeps.

// The worker's check for a new release made now, and that release's
// install run to its end, whole, failed or taken over: the releases kept
// (the worker's record of which page came from which is not one). The
// state is asked for, not waited for as an event that may have come.
export const SETTLE = `navigator.serviceWorker.getRegistration().then(async (registration) => {
  await registration.update().catch(() => {});
  while (registration.installing || (registration.active && registration.active.state === "activating"))
    await new Promise((done) => setTimeout(done, 10));
  return (await caches.keys()).filter((name) => name !== "ziegbar-pages");
})`;
// The new release's worker waits to take over.
export const WAITING = "navigator.serviceWorker.getRegistration().then((r) => Boolean(r.waiting))";
// No release waits or takes over: a page whose files have all come lets a
// waiting one take over, and the next load is asked for once it has.
export const SETTLED = `navigator.serviceWorker.getRegistration().then((r) =>
  !r.installing && !r.waiting && r.active.state === "activated" && r.active === navigator.serviceWorker.controller)`;
