// The page around the game: the start screen, which waits for the gesture
// that browsers ask for before they play sound; what the game prints goes
// on the text screen; the command word comes from the address
// (index.html?word=ZOTH); the line under the screen says what is going on.
// index.html?autostart starts the game without waiting (tests, kiosks): its
// sound then comes on with the first key or click. The session is recorded
// as it is played; the button under the screen downloads the recording so
// far, for `vork --replay`. Once the page has been visited, the service
// worker (service-worker.js) keeps its files, so that it plays offline.
'use strict';

var Module = (function () {
  var self = {};
  var params = new URLSearchParams(window.location.search);
  var autostart = params.has('autostart');
  var text = document.getElementById('console');
  var status = document.getElementById('status');
  var ended = false;
  var loading = '';
  var sound = '';
  var hint = '';
  var begun = false; // the gesture came (or autostart)
  var audioReady = false; // the audio context and its worklet, or the lack of them
  var runtimeReady = false;
  var started = false;

  var PROMPT = 'Press a key, click, tap or press a gamepad button';
  var ASK_SOUND = 'Press a key or click to turn the sound on.';
  var NO_AUDIO = 'This browser gives the page no sound: the game plays silent.';
  var NO_DEVICE = 'The browser has no sound device to play through: the game plays silent.';
  var noDevice = false;
  var padNote = '';
  var settingsNote = '';
  function show() {
    if (ended) return;
    var line = loading || hint || sound;
    if (padNote) line = line ? line + ' ' + padNote : padNote;
    if (settingsNote) line = line ? line + ' ' + settingsNote : settingsNote;
    status.textContent = line || (begun ? '' : PROMPT);
  }

  // Browsers load the game's files only from a server, never from file://.
  var unserved = window.location.protocol === 'file:';
  if (unserved) {
    ended = true;
    status.textContent = 'This page must be served over HTTP to play (browsers do not load ' +
      'the game from a file): for example, in its folder, python3 -m http.server 8000, ' +
      'then open http://127.0.0.1:8000/';
    document.body.classList.add('unserved');
  }

  function commandWord() {
    var word = params.get('word');
    return word ? [word] : [];
  }

  // --- the picture's place: 4:3, centred, in blocks of 4 x 3 whole CSS
  // pixels (the browser draws a canvas on whole CSS pixels; on a screen of
  // 2 or 3 device pixels to one, these are whole device pixels as well), so
  // that every pixel of the 320 x 200 picture covers whole screen pixels.
  var stage = document.getElementById('stage');
  var pictures = document.querySelectorAll('#stage .picture');
  function fit() {
    var box = stage.getBoundingClientRect();
    var k = Math.max(1, Math.floor(Math.min(box.width / 4, box.height / 3)));
    var left = Math.round(box.left + (box.width - 4 * k) / 2) - box.left;
    var top = Math.round(box.top + (box.height - 3 * k) / 2) - box.top;
    stage.style.setProperty('--width', 4 * k + 'px');
    for (var i = 0; i < pictures.length; i++) {
      var s = pictures[i].style;
      s.left = left + 'px';
      s.top = top + 'px';
      s.width = 4 * k + 'px';
      s.height = 3 * k + 'px';
    }
  }
  if (window.ResizeObserver) new ResizeObserver(fit).observe(stage);
  window.addEventListener('resize', fit);
  fit();

  // --- the start screen
  var startScreen = document.getElementById('start');

  function prepareAudio() {
    var Context = window.AudioContext || window.webkitAudioContext;
    var context = null;
    if (Context) {
      try {
        context = new Context({ sampleRate: 44100, latencyHint: 'interactive' });
      } catch (e) {
        context = null;
      }
    }
    self.vorkAudioContext = context;
    if (!context) {
      sound = NO_AUDIO;
      show();
      audioReady = true;
      return;
    }
    if (context.state === 'suspended') context.resume().catch(function () {});
    watchForNoDevice(context);
    if (!context.audioWorklet) {
      audioReady = true;
      return;
    }
    context.audioWorklet.addModule('speaker-worklet.js').then(
      function () {
        self.vorkWorkletReady = true;
      },
      function (error) {
        console.warn('The speaker worklet did not load (' + error + '): sound by ScriptProcessor');
      }).then(function () {
      audioReady = true;
      startWhenReady();
    });
  }

  // A browser with no sound device to play through (Firefox without one)
  // keeps the context suspended after the player's gesture: its resume never
  // settles. Said after a while, instead of asking for the gesture that came.
  function watchForNoDevice(context) {
    var timer = 0;
    function check() {
      timer = 0;
      if (context.state !== 'suspended' || document.hidden) return;
      noDevice = true;
      sound = NO_DEVICE;
      show();
    }
    ['keydown', 'mousedown', 'pointerup', 'touchend'].forEach(function (type) {
      window.addEventListener(type, function (event) {
        if (!event.isTrusted || timer || noDevice || context.state !== 'suspended') return;
        if (navigator.userActivation && !navigator.userActivation.isActive) return;
        timer = window.setTimeout(check, 3000);
      }, true);
    });
    // The context made in answer to the start screen's gesture.
    if (navigator.userActivation && navigator.userActivation.isActive) timer = window.setTimeout(check, 3000);
  }

  function startWhenReady() {
    if (started || !begun || !audioReady || !runtimeReady) return;
    started = true;
    stopListening();
    document.body.classList.add('started');
    // A recording chosen to be played sets its own arguments (below).
    self.callMain(self.vorkArguments || commandWord());
  }

  function begin() {
    if (begun) return;
    begun = true;
    hint = '';
    show();
    prepareAudio();
    startWhenReady();
  }

  // A gesture the browser counts as one: Esc and the modifier keys alone do
  // not, and would leave the sound off.
  function activated(event) {
    if (navigator.userActivation) return navigator.userActivation.isActive;
    return !(event.type === 'keydown' &&
             /^(Escape|Shift|Control|Alt|AltGraph|Meta|OS|CapsLock|NumLock|ScrollLock)$/.test(event.key));
  }

  function onGesture(event) {
    // The touch controls' own key events are no gesture; their touch is.
    if (begun || !event.isTrusted) return;
    if (event.type === 'keydown') event.preventDefault();
    if (activated(event)) {
      begin();
    } else {
      hint = 'The browser turns the sound on with a key other than Esc, Shift, Ctrl or Alt.';
      show();
    }
  }

  var gestures = ['keydown', 'mousedown', 'pointerup', 'touchend'];
  var padWatch = 0;
  // A gamepad shows itself to the page when one of its buttons is pressed;
  // that press starts the game, and the pad is there when the game looks
  // for a joystick. (Browsers do not count it as a gesture for sound.)
  function watchPads() {
    padWatch = window.requestAnimationFrame(watchPads);
    var pads = navigator.getGamepads ? navigator.getGamepads() : [];
    for (var i = 0; i < pads.length; i++) {
      var pad = pads[i];
      if (!pad || !pad.connected) continue;
      for (var b = 0; b < pad.buttons.length; b++) {
        if (pad.buttons[b].pressed) {
          begin();
          return;
        }
      }
    }
  }
  function stopListening() {
    gestures.forEach(function (type) {
      window.removeEventListener(type, onGesture, true);
    });
    window.cancelAnimationFrame(padWatch);
  }

  if (autostart) {
    begun = true;
    prepareAudio();
  } else {
    show();
    gestures.forEach(function (type) {
      window.addEventListener(type, onGesture, true);
    });
    padWatch = window.requestAnimationFrame(watchPads);
  }

  // A gamepad that shows itself after the game has looked for a joystick
  // steers only once the player centres it (C in a round, then Space).
  window.addEventListener('gamepadconnected', function () {
    if (!started || text.textContent.indexOf('Joystick Detected') >= 0) return;
    padNote = 'A gamepad is here: in a round, press C (or tap Centre), centre its stick and ' +
      'press Space to steer with it.';
    show();
  });

  // --- the settings: the desktop's "name = value" text, kept in
  // localStorage under one key. The program reads it (as /vork.ini) and
  // writes it back through vorkStoreSettings; a browser that keeps nothing
  // (no localStorage, or private mode refusing it) leaves the defaults.
  var SETTINGS_KEY = 'vork.ini';
  function storage() {
    try {
      var s = window.localStorage;
      s.getItem(SETTINGS_KEY);
      return s;
    } catch (e) {
      return null;
    }
  }
  function loadSettings() {
    var s = storage();
    self.vorkSettingsStore = 0;
    if (!s) return;
    var kept = s.getItem(SETTINGS_KEY);
    self.vorkSettingsStore = kept === null ? 1 : 2;
    if (kept !== null) self.FS.writeFile('/vork.ini', kept);
  }
  function storeSettings(settingsText) {
    var s = storage();
    if (!s) return false;
    try {
      s.setItem(SETTINGS_KEY, settingsText);
      return true;
    } catch (e) {
      return false;
    }
  }

  // --- the touch controls' side: a right-handed player's d-pad is on the
  // left, a left-handed player's on the right.
  var hand = document.getElementById('hand');
  function showHand(leftHanded) {
    document.body.classList.toggle('left-handed', leftHanded);
    hand.setAttribute('aria-pressed', leftHanded ? 'true' : 'false');
    hand.textContent = leftHanded ? 'D-pad on the right (left-handed)' : 'D-pad on the left (right-handed)';
  }
  hand.addEventListener('click', function (event) {
    // The keys after this click are the game's, not the button's.
    event.currentTarget.blur();
    if (!runtimeReady) return;
    var leftHanded = !document.body.classList.contains('left-handed');
    showHand(leftHanded);
    self._vork_keep_touch_side(leftHanded ? 1 : 0);
  });

  return Object.assign(self, {
    canvas: document.getElementById('screen'),
    noInitialRun: true,
    preRun: [loadSettings],
    vorkStoreSettings: storeSettings,
    onSettingsNote: function (note) {
      settingsNote = note;
      show();
    },
    onRuntimeInitialized: function () {
      runtimeReady = true;
      showHand(self._vork_touch_left_handed() === 1);
      startWhenReady();
    },
    print: function (line) {
      text.textContent += line + '\n';
    },
    printErr: function (line) {
      console.warn(line);
    },
    setStatus: function (what) {
      loading = what;
      show();
    },
    onAudioState: function (state) {
      if (state === 'running') noDevice = false;
      sound = state === 'suspended' ? (noDevice ? NO_DEVICE : ASK_SOUND) : '';
      show();
    },
    onGameEnd: function (exitCode) {
      ended = true;
      document.body.classList.add('ended');
      status.textContent = exitCode === 0
        ? 'The game has ended.'
        : 'The game has stopped (exit code ' + exitCode + ').';
    },
    onAbort: function (what) {
      if (unserved) return;
      ended = true;
      status.textContent = 'The game has stopped: ' + what;
    },
  });
})();

// After the game has ended: the page again, from its start screen.
document.getElementById('again').addEventListener('click', function () {
  window.location.reload();
});

if ('serviceWorker' in navigator && /^https?:$/.test(window.location.protocol)) {
  navigator.serviceWorker.register('service-worker.js').catch(function (error) {
    console.warn('The page will not play offline: ' + error);
  });
}

document.getElementById('download').addEventListener('click', function (event) {
  // The keys after this click are the game's, not the button's.
  event.currentTarget.blur();
  var bytes;
  try {
    bytes = Module.FS.readFile('/session.vrp');
  } catch (e) {
    document.getElementById('status').textContent = 'There is no recording yet.';
    return;
  }
  var link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
  link.download = 'vork-session.vrp';
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(function () { URL.revokeObjectURL(link.href); }, 10000);
});

// Playing a recording: the chosen file is kept in sessionStorage and the page
// reloads; the reloaded page puts it into the game's file system and starts
// the game with --replay. The recording is played once: a further reload
// plays the game again. The program's message, if the file cannot be played,
// goes under the screen.
var REPLAY_KEY = 'vork-replay';
var REPLAY_PATH = '/replay.vrp';

document.getElementById('replay-file').addEventListener('change', function (event) {
  var file = event.currentTarget.files[0];
  if (!file) return;
  file.arrayBuffer().then(function (buffer) {
    var bytes = new Uint8Array(buffer);
    var text = '';
    for (var i = 0; i < bytes.length; i += 0x8000) {
      text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    }
    try {
      sessionStorage.setItem(REPLAY_KEY, btoa(text));
    } catch (e) {
      document.getElementById('status').textContent = 'That recording is too large for the page.';
      return;
    }
    window.location.reload();
  });
});

(function () {
  var kept = sessionStorage.getItem(REPLAY_KEY);
  if (kept === null) return;
  sessionStorage.removeItem(REPLAY_KEY);
  var bytes = Uint8Array.from(atob(kept), function (c) { return c.charCodeAt(0); });
  Module.vorkArguments = ['--replay', REPLAY_PATH];
  Module.preRun = (Module.preRun || []).concat(function () {
    Module.FS.writeFile(REPLAY_PATH, bytes);
  });
  var lastError = '';
  var printErr = Module.printErr;
  Module.printErr = function (line) {
    lastError = line;
    printErr(line);
  };
  var onGameEnd = Module.onGameEnd;
  Module.onGameEnd = function (exitCode) {
    onGameEnd(exitCode);
    if (exitCode !== 0) {
      document.getElementById('status').textContent =
        'The recording cannot be played: ' + lastError;
    }
  };
})();
