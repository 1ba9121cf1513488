// Offline play and new builds: the service worker that keeps the page's
// files is registered once the page has loaded; a new build's worker,
// installed while this page plays an older one, waits for the player's
// word, which the update bar asks for, and the game plays on meanwhile.
'use strict';

(function() {
  var update = Page.$('update');
  var newBuild = null;

  function offerUpdates(registration) {
    if (registration.waiting && navigator.serviceWorker.controller)
      offerUpdate(registration.waiting);
    registration.addEventListener('updatefound', function() {
      var worker = registration.installing;
      if (!worker) return;
      worker.addEventListener('statechange', function() {
        if (worker.state === 'installed' && navigator.serviceWorker.controller)
          offerUpdate(worker);
      });
    });
  }

  function offerUpdate(worker) {
    newBuild = worker;
    if (update.firstChild) return;
    var text = document.createElement('p');
    text.textContent = 'A new version of Brimblewick is ready.';
    var reload = document.createElement('button');
    reload.type = 'button';
    reload.id = 'update-reload';
    reload.textContent = 'Reload';
    reload.addEventListener('click', Page.reload);
    update.appendChild(text);
    update.appendChild(reload);
    Page.fit();
  }

  // A reload, into the new build when there is one: its worker takes over
  // the page, which reloads once it has.
  Page.reload = function() {
    if (!newBuild) {
      location.reload();
      return;
    }
    navigator.serviceWorker.addEventListener('controllerchange', function() { location.reload(); });
    newBuild.postMessage({type: 'SKIP_WAITING'});
  };

  // Kept for offline play once the page has loaded, so that the worker's
  // own fetches do not hold up the game's start.
  Page.keepForOffline = function() {
    if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
    window.addEventListener('load', function() {
      navigator.serviceWorker.register('service-worker.js').then(offerUpdates, function(error) {
        console.warn('Brimblewick cannot be kept for offline play: ' + error.message);
      });
    });
  };
})();
