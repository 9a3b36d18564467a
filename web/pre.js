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

// The music comes as MP3 (music/list.json names each track and its length in frames):
// decoded by the browser and written back as the 16-bit stereo WAV files the game plays,
// before main runs. A track that fails to come is left out (the game then says so when
// it is asked to play it).
Module.preRun.push(function () {
  if (typeof fetch === 'undefined' || typeof document === 'undefined') return;
  var Offline = window.OfflineAudioContext || window.webkitOfflineAudioContext;
  if (!Offline) return;
  addRunDependency('hs-music');
  function get(url) {
    return fetch(url).then(function (r) {
      if (!r.ok) throw new Error(url + ': HTTP ' + r.status);
      return r.arrayBuffer();
    });
  }
  function decode(track, bytes) {
    return new Promise(function (resolve, reject) {
      new Offline(2, 1, track.rate).decodeAudioData(bytes, resolve, reject);
    });
  }
  // Exactly `frames` frames: a decoder that does not honour the encoder's gapless note
  // leaves its delay (1105 frames for LAME) in front and padding behind.
  function wav(track, audio) {
    var n = track.frames, skip = audio.length > n ? Math.min(audio.length - n, 1105) : 0;
    var left = audio.getChannelData(0), right = audio.numberOfChannels > 1 ? audio.getChannelData(1) : left;
    var bytes = new Uint8Array(44 + n * 4), v = new DataView(bytes.buffer);
    var text = function (at, s) { for (var i = 0; i < 4; ++i) bytes[at + i] = s.charCodeAt(i); };
    text(0, 'RIFF'); v.setUint32(4, 36 + n * 4, true); text(8, 'WAVE');
    text(12, 'fmt '); v.setUint32(16, 16, true); v.setUint16(20, 1, true); v.setUint16(22, 2, true);
    v.setUint32(24, track.rate, true); v.setUint32(28, track.rate * 4, true); v.setUint16(32, 4, true); v.setUint16(34, 16, true);
    text(36, 'data'); v.setUint32(40, n * 4, true);
    var pcm = new Int16Array(bytes.buffer, 44, n * 2);
    var end = Math.min(n, audio.length - skip);
    for (var i = 0; i < end; ++i) {
      var l = left[skip + i], r = right[skip + i];
      pcm[2 * i] = l < -1 ? -32768 : l > 1 ? 32767 : Math.round(l * 32767);
      pcm[2 * i + 1] = r < -1 ? -32768 : r > 1 ? 32767 : Math.round(r * 32767);
    }
    return bytes;
  }
  get('music/list.json').then(function (list) {
    var tracks = JSON.parse(new TextDecoder().decode(list));
    FS.mkdirTree('/Assets/Res/Music');
    // The loading bar counts the music's bytes with the content's.
    var total = 0, done = 0;
    tracks.forEach(function (t) { total += t.bytes || 0; });
    var told = function () { if (Module.hsProgress) Module.hsProgress('music', done, total); };
    told();
    // Every download at once; one decode at a time keeps the memory of a single track.
    var chain = Promise.resolve();
    tracks.forEach(function (track) {
      var bytes = get('music/' + track.name + '.mp3').then(function (b) { done += track.bytes || 0; told(); return b; });
      bytes.catch(function () {});  // told where the chain reaches it
      chain = chain.then(function () { return bytes; })
        .then(function (b) { return decode(track, b); })
        .then(function (audio) { FS.writeFile('/Assets/Res/Music/' + track.name + '.wav', wav(track, audio), { canOwn: true }); })
        .catch(function (e) { console.warn('Music ' + track.name + ' did not arrive: ' + e); });
    });
    return chain;
  }).catch(function (e) {
    console.warn('The music list did not arrive: ' + e);
  }).then(function () { removeRunDependency('hs-music'); });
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
