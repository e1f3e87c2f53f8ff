// Touch controls beside the picture: a d-pad (the keypad's eight directions,
// which are also the menu's pointer keys) and the keys of the game. They send
// the browser's own key events, so the game gets the same bytes as from a
// keyboard. Shown on touch screens; hidden once a keyboard is used, back at
// the next touch.
'use strict';

(function () {
  var body = document.body;
  // A touch shorter than this still reaches the game, which reads its keys
  // once a tick (55 ms).
  var SHORTEST_PRESS_MS = 100;

  function send(type, code) {
    window.dispatchEvent(new KeyboardEvent(type, { code: code, bubbles: true, cancelable: true }));
  }

  // One key, held by a touch: pressed at once, let go no sooner than
  // SHORTEST_PRESS_MS after it was pressed.
  function makeKey(code) {
    var down = false;
    var since = 0;
    var releaseTimer = 0;
    return {
      code: code,
      press: function () {
        window.clearTimeout(releaseTimer);
        releaseTimer = 0;
        if (down) return;
        down = true;
        since = performance.now();
        send('keydown', code);
      },
      release: function () {
        if (!down || releaseTimer) return;
        var left = SHORTEST_PRESS_MS - (performance.now() - since);
        var self = this;
        var up = function () {
          releaseTimer = 0;
          down = false;
          send('keyup', self.code);
        };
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
  var DIRECTIONS = ['Numpad6', 'Numpad3', 'Numpad2', 'Numpad1', 'Numpad4', 'Numpad7', 'Numpad8',
    'Numpad9'];
  var pad = document.getElementById('dpad');
  var padKeys = {};
  DIRECTIONS.forEach(function (code) {
    padKeys[code] = makeKey(code);
  });
  var held = null;
  var steer = {
    release: function () {
      if (held) held.release();
      held = null;
    },
  };
  function steerTo(event) {
    var box = pad.getBoundingClientRect();
    var dx = event.clientX - (box.left + box.width / 2);
    var dy = event.clientY - (box.top + box.height / 2);
    var key = null;
    if (Math.hypot(dx, dy) > box.width * 0.12) {
      var sector = Math.round(Math.atan2(dy, dx) / (Math.PI / 4));
      key = padKeys[DIRECTIONS[(sector + 8) % 8]];
    }
    if (key === held) return;
    if (held) held.release();
    held = key;
    if (key) key.press();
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
})();
