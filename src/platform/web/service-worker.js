// Ziegbar offline, one release at a time. RELEASE (the version and a digest
// of the site) and FILES (each file's SHA-256) come first, written at build
// time. A release is kept whole in a cache of its own name or not at all,
// and a page and its files come from one release only: a script of one with
// the wasm of another does not start. Each page is held to the release it
// came from, even when a newer worker takes over while it loads.

// The page is asked of the network first, but a page that keeps the player
// waiting longer than this is not worth waiting for.
const NETWORK_PATIENCE_MS = 3000;
const PAGE = "index.html";
const SCOPE = new URL("./", self.location);
// Which release each open page came from, kept where every worker, this
// one or the next, reads it.
const PAGES = "ziegbar-pages";
// A page just given may not be among the clients yet: a worker that takes
// over keeps its release this long.
const NEW_PAGE_MS = 10000;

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

// A new release takes over only when a page says it has loaded and asks
// for nothing more (page.js): in Chromium, a request to the worker of the
// release before just as it stops for the new one can wait forever, and
// the new one's activation with it.
const TAKE_OVER = "take over";

self.addEventListener("install", (event) => event.waitUntil(keepRelease()));

self.addEventListener("message", (event) => {
  if (event.data === TAKE_OVER) event.waitUntil(self.skipWaiting());
});

const recordOf = (clientId) => new URL(`page/${encodeURIComponent(clientId)}`, SCOPE);

// Notes that the page of this client is of this release.
async function remember(clientId) {
  if (!clientId) return;
  const pages = await caches.open(PAGES);
  await pages.put(recordOf(clientId), new Response(RELEASE, { headers: { Date: new Date().toUTCString() } }));
}

// The release the page of this client came from: none for a page that no
// worker gave, or one whose release has gone.
async function releaseOf(clientId) {
  const record = clientId && (await caches.match(recordOf(clientId), { cacheName: PAGES }));
  const release = record ? await record.text() : null;
  return release && (await caches.has(release)) ? release : null;
}

// The records of pages gone, and the caches of the releases they came from
// unless an open page came from one too. A page just given counts as open
// when it is of this release, or of any as this worker takes over, which
// also removes every cache that no page came from.
async function tidy(takingOver) {
  const open = new Set((await self.clients.matchAll({ includeUncontrolled: true })).map((client) => client.id));
  const pages = await caches.open(PAGES);
  const named = new Set();
  const kept = new Set([RELEASE, PAGES]);
  for (const request of await pages.keys()) {
    const record = await pages.match(request);
    const release = await record.text();
    const id = decodeURIComponent(new URL(request.url).pathname.split("/").pop());
    const fresh = (takingOver || release === RELEASE) && Date.now() - Date.parse(record.headers.get("Date")) < NEW_PAGE_MS;
    named.add(release);
    if (open.has(id) || fresh) kept.add(release);
    else await pages.delete(request);
  }
  for (const name of await caches.keys())
    if (!kept.has(name) && (takingOver || named.has(name))) await caches.delete(name);
}

self.addEventListener("activate", (event) => event.waitUntil(self.clients.claim().then(() => tidy(true))));

// A file of the release the asking page came from; a page that no worker
// gave is given this release's.
async function fromRelease(request, file, clientId) {
  const release = (await releaseOf(clientId)) ?? RELEASE;
  const copy = await caches.match(urlOf(file), { cacheName: release });
  return copy ?? fetch(request);
}

// Resolves with null once the network has taken too long.
function deadline(ms) {
  return new Promise((done) => setTimeout(() => done(null), ms));
}

// The network's page when it is this release's page; on a slow network, no
// network, or a new release on the server (whose worker installs for the
// next load), this release's own copy. Either way the page is of this
// release, and its files will be too.
async function page(event) {
  const { request } = event;
  const network = fetch(request, { cache: "no-cache" })
    .then(async (response) => {
      if (!response.ok) return null;
      if ((await digestOf(response)) === FILES[PAGE]) return response;
      self.registration.update().catch(() => {});
      return null;
    })
    .catch(() => null);
  const response = (await Promise.race([network, deadline(NETWORK_PATIENCE_MS)])) ?? fromRelease(request, PAGE);
  // A record or a tidy that fails costs the page nothing.
  await remember(event.resultingClientId)
    .then(() => tidy(false))
    .catch(() => {});
  return response;
}

// The pages this worker has given files to. At a page's first file, a page
// whose navigation left no record (a browser that names no resulting
// client) is of the release that gives it; and the page it replaced has
// gone, and with it maybe the last of a release.
const served = new Set();

async function firstFile(clientId) {
  if ((await releaseOf(clientId)) === null) await remember(clientId);
  await tidy(false);
}

self.addEventListener("fetch", (event) => {
  const file = siteFile(event.request);
  if (file === null) return;
  if (file === PAGE) return event.respondWith(page(event));
  event.respondWith(fromRelease(event.request, file, event.clientId));
  if (event.clientId && !served.has(event.clientId)) {
    served.add(event.clientId);
    event.waitUntil(firstFile(event.clientId));
  }
});
