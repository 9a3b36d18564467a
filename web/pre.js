// The page's side of the browser build (runs inside the game's script, before main).
//  - the data folder /data lives in IndexedDB: read back before main, written through
//    after every save (Module.hsSyncData, awaited by the save);
//  - the phone keyboard: a hidden <input> takes the focus while a game input field has
//    it, and hands typed text and IME compositions to the game (Module.hsKeyboard).

Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('hs-data');
  FS.syncfs(true, function (err) {
    // A browser without storage still plays; saves then report that they failed.
    if (err) console.warn('Saved data could not be read: ' + err);
    removeRunDependency('hs-data');
  });
});

// One sync at a time: a save made while another syncs waits for it, then syncs again.
var hsSyncChain = Promise.resolve();
Module.hsSyncData = function () {
  var run = hsSyncChain.then(function () {
    return new Promise(function (resolve) {
      FS.syncfs(false, function (err) {
        if (!err) { resolve(0); return; }
        var e = err && (err.name || err.message) ? err : null;
        Module.hsSyncError = e ? (e.name + (e.message ? ': ' + e.message : '')) : String(err);
        resolve(1);
      });
    });
  });
  hsSyncChain = run.then(function () {}, function () {});
  return run;
};

// For the browser test: what the screen holds (see hs_web_probe).
Module.hsProbe = function (query) {
  var n = lengthBytesUTF8(query) + 1, p = _malloc(n);
  stringToUTF8(query, p, n);
  var answer = UTF8ToString(_hs_web_probe(p));
  _free(p);
  return JSON.parse(answer);
};

// The full font, asked for by the game when a typed character is not in the shipped one.
Module.hsFetchFullFont = function () {
  fetch('MainFont-full.ttf').then(function (r) {
    if (!r.ok) throw new Error('HTTP ' + r.status);
    return r.arrayBuffer();
  }).then(function (bytes) {
    FS.writeFile('/Assets/Res/Fonts/MainFont-full.ttf', new Uint8Array(bytes));
    _hs_web_full_font(1);
  }).catch(function (e) {
    console.warn('The full font did not arrive: ' + e);
    _hs_web_full_font(0);
  });
};

Module.hsKeyboard = function (open) {
  var box = document.getElementById('text-input');
  if (!box) return;
  if (open) {
    box.value = '';
    box.focus({ preventScroll: true });
  } else {
    box.blur();
  }
};

(function () {
  if (typeof document === 'undefined') return;
  function send(kind, text, key) {
    var n = lengthBytesUTF8(text) + 1, p = _malloc(n);
    stringToUTF8(text, p, n);
    _hs_web_text(kind, p, key);
    _free(p);
  }
  function hook() {
    var box = document.getElementById('text-input');
    if (!box || box.hsHooked) return;
    box.hsHooked = true;
    var composing = false;
    box.addEventListener('compositionstart', function () { composing = true; });
    box.addEventListener('compositionupdate', function (e) { send(1, e.data || '', 0); });
    box.addEventListener('compositionend', function (e) {
      composing = false;
      send(1, '', 0);
      if (e.data) send(0, e.data, 0);
      box.value = '';
    });
    box.addEventListener('input', function (e) {
      if (composing || e.isComposing) return;
      if (e.inputType === 'deleteContentBackward') { send(2, '', 8); }
      else if (e.data) { send(0, e.data, 0); }
      box.value = '';
    });
    box.addEventListener('keydown', function (e) {
      if (composing || e.isComposing) return;
      // Backspace on an empty box makes no input event: hand it over as a key.
      if (e.key === 'Backspace') { send(2, '', 8); e.preventDefault(); }
      else if (e.key === 'Enter') { send(2, '', 13); e.preventDefault(); }
    });
  }
  if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', hook);
  else hook();
})();
