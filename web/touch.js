// Touch controls beside the picture: a d-pad (the keypad's eight directions,
// which are also the menu's pointer keys) and the keys of the game. They send
// the browser's own key events, so the game gets the same bytes as from a
// keyboard. Shown on touch screens; hidden once a keyboard is used, back at
// the next touch. D and C (the stick's steering and centring) show only
// while a gamepad is there.
'use strict';

(function () {
  var body = document.body;
  // A touch shorter than this still reaches the game in a round, which reads
  // its keys once a tick (55 ms).
  var SHORTEST_PRESS_MS = 100;

  function send(type, code) {
    window.dispatchEvent(new KeyboardEvent(type, { code: code, bubbles: true, cancelable: true }));
  }

  // Keys let go as soon as the game has read them in one pass (below), and
  // the touches that count the passes they are held for.
  var afterPass = [];
  var counting = [];
  var onGamePass = Module.onGamePass;
  var onGameWait = Module.onGameWait;
  Module.onGameWait = function () {
    if (onGameWait) onGameWait();
    counting.slice().forEach(function (count) { count(); });
  };
  Module.onGamePass = function () {
    if (onGamePass) onGamePass();
    if (afterPass.length === 0) return;
    var due = afterPass;
    afterPass = [];
    // After the game's own turn: the release arrives in the next pass.
    Promise.resolve().then(function () {
      due.forEach(function (up) { up(); });
    });
  };

  // One key, held by a touch: pressed at once. While the game reads passes
  // (the title menu), a tap is held for exactly one pass, so that it moves
  // the menu's pointer one entry, however long the finger takes to lift (a
  // player's tap lasts about a tenth of a second, seven passes); a touch
  // still held after HOLD_TO_RUN_PASSES passes (about 0.4 s) presses the key
  // again and holds it, so that the pointer runs. Counted in passes, not
  // time, so that a busy machine does not turn a tap into a run. Elsewhere
  // (a round reads its keys once a tick) a touch holds its key no less than
  // SHORTEST_PRESS_MS.
  var HOLD_TO_RUN_PASSES = 30;
  function makeKey(code) {
    var down = false;
    var since = 0;
    var releaseTimer = 0;
    var waiting = false; // let go after the game's next pass
    var passesHeld = 0;
    function up() {
      releaseTimer = 0;
      waiting = false;
      down = false;
      send('keyup', code);
    }
    function stopWaiting() {
      if (!waiting) return;
      afterPass = afterPass.filter(function (f) { return f !== up; });
      waiting = false;
    }
    function stopCounting() {
      counting = counting.filter(function (f) { return f !== count; });
    }
    // At the end of each of the game's waits while a touch from the menu is
    // held: long enough held, or the game has left the menu (a round begun
    // by this key, which reads it once a tick), the key is held again until
    // the finger lifts.
    function count() {
      if (Module.vorkReadsPasses && ++passesHeld < HOLD_TO_RUN_PASSES) return;
      hold();
    }
    // Holds the key from now on; false when it was held already.
    function hold() {
      stopCounting();
      stopWaiting();
      if (down) return false;
      down = true;
      since = performance.now();
      send('keydown', code);
      return true;
    }
    return {
      code: code,
      press: function () {
        window.clearTimeout(releaseTimer);
        releaseTimer = 0;
        if (!hold()) return;
        if (Module.vorkReadsPasses) {
          // The press arrives at the end of the game's wait; once the pass
          // that read it has ended, the release comes at the end of the
          // next wait.
          waiting = true;
          afterPass.push(up);
          passesHeld = 0;
          counting.push(count);
        }
      },
      release: function () {
        stopCounting();
        if (!down || releaseTimer || waiting) return;
        if (Module.vorkReadsPasses) {
          up();
          return;
        }
        var left = SHORTEST_PRESS_MS - (performance.now() - since);
        if (left > 0) releaseTimer = window.setTimeout(up, left);
        else up();
      },
    };
  }

  function holdWhileTouched(element, key, onMove) {
    element.addEventListener('pointerdown', function (event) {
      event.preventDefault();
      if (element.setPointerCapture) element.setPointerCapture(event.pointerId);
      element.classList.add('held');
      (onMove || key.press)(event);
    });
    if (onMove) element.addEventListener('pointermove', function (event) {
      if (element.classList.contains('held')) onMove(event);
    });
    ['pointerup', 'pointercancel', 'lostpointercapture'].forEach(function (type) {
      element.addEventListener(type, function () {
        element.classList.remove('held');
        key.release();
      });
    });
  }

  var buttons = document.querySelectorAll('#keys button');
  for (var i = 0; i < buttons.length; i++) {
    holdWhileTouched(buttons[i], makeKey(buttons[i].dataset.code));
  }

  // The d-pad: the direction from its centre, in eight sectors, none near it.
  // A diagonal holds its two keys, as two fingers on the keypad would (a
  // round steers by keypad 8, 2, 4 and 6 alone).
  var DIRECTIONS = [['Numpad6'], ['Numpad6', 'Numpad2'], ['Numpad2'], ['Numpad2', 'Numpad4'],
    ['Numpad4'], ['Numpad4', 'Numpad8'], ['Numpad8'], ['Numpad8', 'Numpad6']];
  var pad = document.getElementById('dpad');
  var padKeys = {};
  ['Numpad2', 'Numpad4', 'Numpad6', 'Numpad8'].forEach(function (code) {
    padKeys[code] = makeKey(code);
  });
  var held = [];
  function holdKeys(codes) {
    held.forEach(function (code) {
      if (codes.indexOf(code) < 0) padKeys[code].release();
    });
    codes.forEach(function (code) {
      if (held.indexOf(code) < 0) padKeys[code].press();
    });
    held = codes;
  }
  var steer = {
    release: function () {
      holdKeys([]);
    },
  };
  function steerTo(event) {
    var box = pad.getBoundingClientRect();
    var dx = event.clientX - (box.left + box.width / 2);
    var dy = event.clientY - (box.top + box.height / 2);
    var codes = [];
    if (Math.hypot(dx, dy) > box.width * 0.12) {
      var sector = Math.round(Math.atan2(dy, dx) / (Math.PI / 4));
      codes = DIRECTIONS[(sector + 8) % 8];
    }
    holdKeys(codes);
  }
  holdWhileTouched(pad, steer, steerTo);

  // Shown on touch screens, hidden when a keyboard is used.
  if (window.matchMedia && window.matchMedia('(pointer: coarse)').matches) body.classList.add('touch');
  window.addEventListener('touchstart', function () {
    body.classList.add('touch');
  }, { capture: true, passive: true });
  window.addEventListener('keydown', function (event) {
    if (event.isTrusted) body.classList.remove('touch');
  }, true);

  // D and C are for a gamepad's stick: shown while one is there.
  function padThere() {
    var pads = navigator.getGamepads ? navigator.getGamepads() : [];
    for (var i = 0; i < pads.length; i++) if (pads[i] && pads[i].connected) return true;
    return false;
  }
  function showPadKeys() {
    body.classList.toggle('gamepad', padThere());
  }
  window.addEventListener('gamepadconnected', showPadKeys);
  window.addEventListener('gamepaddisconnected', showPadKeys);
  showPadKeys();
})();
