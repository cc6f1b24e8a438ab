// The pages' view object over the host that shows them: the program's window.external in the Windows
// browser control, or a test's window.kestruneHost. Calls go to the host with exactly the arguments the page
// passed, by member call (host objects of the Windows control have no apply); a call that fails gives
// undefined and leaves the page's script running.
// It also does for the page what the engine does for its markup: a root with window-frame="transparent" shows
// only the body's card, so each move gives the host the card's rounded rectangle as the window's shape; a
// left-button press on an element with role="window-caption" itself (not on an element inside it) starts the
// system's move of the window.
var view = (function () {
  var host = window.kestruneHost || window.external;

  function forward(name, args) {
    try {
      switch (args.length) {
        case 0:
          return host[name]();
        case 1:
          return host[name](args[0]);
        case 2:
          return host[name](args[0], args[1]);
        case 3:
          return host[name](args[0], args[1], args[2]);
        case 4:
          return host[name](args[0], args[1], args[2], args[3]);
        case 5:
          return host[name](args[0], args[1], args[2], args[3], args[4]);
        default:
          return undefined;
      }
    } catch (e) {
      return undefined;
    }
  }

  function call(name) {
    return function () {
      return forward(name, arguments);
    };
  }

  function pixels(text) {
    return Math.round(parseFloat(text) || 0);
  }

  // The card of a transparent frame: the body's border box inside its margins, in a client area of w x h.
  function giveShape(w, h) {
    if (document.documentElement.getAttribute('window-frame') !== 'transparent' || !document.body) {
      return;
    }
    var style = window.getComputedStyle(document.body);
    var left = pixels(style.marginLeft);
    var top = pixels(style.marginTop);
    forward('set_shape', [left, top, Math.max(0, w - left - pixels(style.marginRight)),
      Math.max(0, h - top - pixels(style.marginBottom)), pixels(style.borderTopLeftRadius)]);
  }

  document.addEventListener('mousedown', function (event) {
    var target = event.target;
    if (event.button === 0 && target && target.getAttribute && target.getAttribute('role') === 'window-caption') {
      event.preventDefault();
      forward('start_move', []);
    }
  }, false);

  return {
    // Script calls, answered by the program's script-call handler.
    on_load: call('on_load'),
    on_dismiss: call('on_dismiss'),
    did_toggle_autoswitch: call('did_toggle_autoswitch'),
    did_toggle_singleshift: call('did_toggle_singleshift'),
    report_analytics_event: call('report_analytics_event'),
    on_accept: call('on_accept'),
    on_decline: call('on_decline'),

    // Window operations, carried out by the host.
    move: function (x, y, w, h) {
      var moved = forward('move_window', [x, y, w, h]);
      giveShape(w, h);
      return moved;
    },
    show: function () {
      return forward('show_window', []);
    },
    close: function () {
      return forward('close_window', []);
    },
    set_topmost: function (on) {
      return forward('set_topmost', [on]);
    },
    open_address: function (address) {
      return forward('open_address', [address]);
    },

    // [x, y, w, h] of the work area ("#workarea") or of the whole screen ("#frame").
    screenBox: function (which) {
      var s = window.screen;
      return which === '#workarea' ? [0, 0, s.availWidth, s.availHeight] : [0, 0, s.width, s.height];
    }
  };
})();
