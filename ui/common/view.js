// The pages' view object over the host that shows them: the program's window.external in the Windows
// browser control, or a test's window.kestruneHost. Calls go to the host with exactly the arguments the page
// passed, by member call (host objects of the Windows control have no apply); a call that fails gives
// undefined and leaves the page's script running.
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
      return forward('move_window', [x, y, w, h]);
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
