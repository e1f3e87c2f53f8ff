// The page around the game: what it prints goes on the text screen, the
// command word comes from the address (index.html?word=ZOTH), and the line
// under the screen says what is going on. The session is recorded as it is
// played; the button under the screen downloads the recording so far, for
// `vork --replay`.
'use strict';

var Module = (function () {
  var text = document.getElementById('console');
  var status = document.getElementById('status');
  var ended = false;
  var loading = '';
  var sound = '';

  function show() {
    if (!ended) status.textContent = loading || sound;
  }

  function commandWord() {
    var word = new URLSearchParams(window.location.search).get('word');
    return word ? [word] : [];
  }

  return {
    canvas: document.getElementById('screen'),
    arguments: commandWord(),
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
      sound = state === 'suspended' ? 'Press a key or click to turn the sound on.' : '';
      show();
    },
    onGameEnd: function (exitCode) {
      ended = true;
      status.textContent = exitCode === 0
        ? 'The game has ended. Reload the page to play again.'
        : 'The game has stopped (exit code ' + exitCode + '). Reload the page to try again.';
    },
    onAbort: function (what) {
      ended = true;
      status.textContent = 'The game has stopped: ' + what;
    },
  };
})();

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
  Module.arguments = ['--replay', REPLAY_PATH];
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
