// Ziegbar offline: the site's files are kept when the worker installs, and
// every request goes to the network first, so a new release reaches the
// player on the next visit; the kept copy answers when there is no network.
const KEPT = "ziegbar";
const SITE = [
  "./",
  "index.html",
  "ziegbar.js",
  "ziegbar.wasm",
  "ziegbar.svg",
  "ziegbar-192.png",
  "ziegbar-512.png",
  "ziegbar.webmanifest",
];

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(KEPT).then((kept) => kept.addAll(SITE)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => event.waitUntil(self.clients.claim()));

async function networkFirst(request) {
  const kept = await caches.open(KEPT);
  try {
    // Past the browser's own cache, so a changed file is seen at once.
    const response = await fetch(request, { cache: "no-cache" });
    if (response.ok) await kept.put(request, response.clone());
    return response;
  } catch (offline) {
    const copy = await kept.match(request, { ignoreSearch: true });
    if (copy) return copy;
    throw offline;
  }
}

self.addEventListener("fetch", (event) => {
  if (event.request.method !== "GET" || new URL(event.request.url).origin !== self.location.origin) return;
  event.respondWith(networkFirst(event.request));
});
