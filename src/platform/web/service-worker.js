// Ziegbar offline, one release at a time. RELEASE (the version and a digest
// of the site) and FILES (each file's SHA-256) come first, written at build
// time. A release is kept whole in a cache of its own name or not at all,
// and a page and its files come from one release only: a script of one with
// the wasm of another does not start.

// The page is asked of the network first, but a page that keeps the player
// waiting longer than this is not worth waiting for.
const NETWORK_PATIENCE_MS = 3000;
const PAGE = "index.html";
const SCOPE = new URL("./", self.location);

// The page is kept as the player opens it, the folder's own address, which
// the browser has in its cache from the visit that installs the worker.
const urlOf = (file) => (file === PAGE ? SCOPE : new URL(file, SCOPE));

const hex = (bytes) => [...new Uint8Array(bytes)].map((b) => b.toString(16).padStart(2, "0")).join("");
const digestOf = async (response) => hex(await crypto.subtle.digest("SHA-256", await response.clone().arrayBuffer()));

// The file of the release a request asks for, or null for anything else.
function siteFile(request) {
  const url = new URL(request.url);
  if (request.method !== "GET" || url.origin !== SCOPE.origin || !url.pathname.startsWith(SCOPE.pathname)) return null;
  const file = url.pathname.slice(SCOPE.pathname.length) || PAGE;
  return file in FILES ? file : null;
}

// Each file as this release has it, checked against its digest: a server
// half-way through a new release gives some files of the other one.
async function keepFile(kept, file) {
  const response = await fetch(urlOf(file), { cache: "no-cache" });
  if (!response.ok) throw new Error(`${file}: ${response.status}`);
  if ((await digestOf(response)) !== FILES[file]) throw new Error(`${file} is not of ${RELEASE}`);
  await kept.put(urlOf(file), response);
}

// Every file or none: a failed install takes its cache with it and leaves
// the release before in charge.
async function keepRelease() {
  const kept = await caches.open(RELEASE);
  try {
    await Promise.all(Object.keys(FILES).map((file) => keepFile(kept, file)));
  } catch (failure) {
    await caches.delete(RELEASE);
    throw failure;
  }
}

self.addEventListener("install", (event) => event.waitUntil(keepRelease().then(() => self.skipWaiting())));

// Once this release controls the pages, the caches of the ones before go.
async function takeOver() {
  await self.clients.claim();
  for (const name of await caches.keys()) if (name !== RELEASE) await caches.delete(name);
}

self.addEventListener("activate", (event) => event.waitUntil(takeOver()));

async function fromRelease(request, file) {
  const copy = await caches.match(urlOf(file), { cacheName: RELEASE });
  return copy ?? fetch(request);
}

// Resolves with null once the network has taken too long.
function deadline(ms) {
  return new Promise((done) => setTimeout(() => done(null), ms));
}

// The network's page when it is this release's page; on a slow network, no
// network, or a new release on the server (whose worker installs for the
// next load), this release's own copy.
async function page(request) {
  const network = fetch(request, { cache: "no-cache" })
    .then(async (response) => {
      if (!response.ok) return null;
      if ((await digestOf(response)) === FILES[PAGE]) return response;
      self.registration.update().catch(() => {});
      return null;
    })
    .catch(() => null);
  return (await Promise.race([network, deadline(NETWORK_PATIENCE_MS)])) ?? fromRelease(request, PAGE);
}

self.addEventListener("fetch", (event) => {
  const file = siteFile(event.request);
  if (file === null) return;
  event.respondWith(file === PAGE ? page(event.request) : fromRelease(event.request, file));
});
