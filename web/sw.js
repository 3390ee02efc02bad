// Keeps the page, its modules and its manual pages for use offline: each
// is served from the cache that the page's first visit filled. web/page.sh
// fills in the files and a cache name that changes with any of them.
const name = '@CACHE@';
const files = ['./', @FILES@];

addEventListener('install', event => {
    event.waitUntil(caches.open(name).then(cache => cache.addAll(files)).then(() => skipWaiting()));
});
addEventListener('activate', event => {
    event.waitUntil(caches.keys()
        .then(keys => Promise.all(keys.filter(key => key.startsWith('tally-tools-') && key !== name).map(key => caches.delete(key))))
        .then(() => clients.claim()));
});
addEventListener('fetch', event => {
    event.respondWith(caches.open(name)
        .then(cache => cache.match(event.request, { ignoreSearch: true }))
        .then(found => found ?? fetch(event.request)));
});
