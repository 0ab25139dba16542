// Runs before the game's code starts, inside the build's module: the command line from the page's
// address, the persistent user files, sound on the first touch, and the page's view of the game.

// "?mission=1&level=1&autoplay&seconds=300" -> --mission 1 --level 1 --autoplay --seconds 300.
// The game's option parser checks every option as it does on the desktop.
Module['arguments'] = (function () {
  var args = [];
  new URLSearchParams(location.search).forEach(function (value, key) {
    if (!/^[a-z][a-z0-9-]*$/.test(key)) return;
    args.push('--' + key);
    if (value !== '') args.push(value);
  });
  return args;
})();

// The user data directory (/user, see engine/platform/user_dirs_web.cpp) is the page's persistent
// storage: loaded before main() runs, copied back after every settings write.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  FS.mkdir('/user');
  FS.mount(IDBFS, {}, '/user');
  addRunDependency('formshift-user-files');
  FS.syncfs(true, function (error) {
    if (error) console.warn('formshift: the stored settings could not be read', error);
    removeRunDependency('formshift-user-files');
  });
});
var formshiftSync = { running: false, again: false };
Module['formshiftSyncUserFiles'] = function () {
  if (formshiftSync.running) {
    formshiftSync.again = true;
    return;
  }
  formshiftSync.running = true;
  FS.syncfs(false, function (error) {
    formshiftSync.running = false;
    if (error) console.warn('formshift: the settings could not be stored', error);
    if (formshiftSync.again) {
      formshiftSync.again = false;
      Module['formshiftSyncUserFiles']();
    }
  });
};

// The run's exit code once it has ended (the player left through the menu, --seconds ran out,
// or it could not start); null while it runs.
var formshiftExitCode = null;

function formshiftAudioContext() {
  return typeof AL !== 'undefined' && AL.currentCtx && AL.currentCtx.audioCtx;
}

// Browsers keep sound off until the player touches the page: resume it on the first gesture
// that counts as one (a touch that ends, a click, a key).
['touchend', 'pointerup', 'click', 'keydown'].forEach(function (type) {
  window.addEventListener(type, function () {
    var audio = formshiftAudioContext();
    if (audio && audio.state === 'suspended') audio.resume();
  }, true);
});

// The run has ended (runner_web.cpp): no frame runs any more, so the sound context is closed for
// good (a suspended one would come back with the next touch) and the page shows its end screen
// instead of the last frame.
Module['formshiftEnded'] = function (code) {
  formshiftExitCode = code;
  var audio = formshiftAudioContext();
  if (audio && audio.state !== 'closed') audio.close();
  if (Module['formshiftShowEnd']) Module['formshiftShowEnd'](code);
};

// What the page (and its tests) can ask of the game.
window.formshift = {
  // The run report, as --report writes it, at any moment (null before the game started).
  report: function () {
    if (!runtimeInitialized) return null;
    return JSON.parse(UTF8ToString(_formshift_report()));
  },
  // Average milliseconds of the game's frame steps since the last call, {frames, step, draw}
  // (draw: the part spent issuing the drawing); each call starts a new measurement.
  frameCpuMs: function () {
    return runtimeInitialized ? JSON.parse(UTF8ToString(_formshift_frame_cpu_ms(1))) : null;
  },
  // How long a headless run (?headless) took in milliseconds, 0 until it has finished.
  headlessMs: function () {
    return runtimeInitialized ? _formshift_headless_ms() : 0;
  },
  // Where the UI element of that name is, in page (CSS) pixels, or null when none is shown.
  uiRect: function (name) {
    if (!runtimeInitialized) return null;
    var rect = JSON.parse(UTF8ToString(ccall('formshift_ui_rect', 'number', ['string'], [name])));
    if (!rect) return null;
    var canvas = Module['canvas'];
    var scale = canvas.clientWidth / canvas.width;
    return { x: rect.x * scale, y: rect.y * scale, width: rect.width * scale,
             height: rect.height * scale };
  },
  // True while no copy of the user files to persistent storage is pending.
  userFilesStored: function () {
    return !formshiftSync.running && !formshiftSync.again;
  },
  // The sound context's state: "suspended" until the first touch, "running", "closed" once the
  // run has ended, or "none".
  audioState: function () {
    var audio = formshiftAudioContext();
    return audio ? audio.state : 'none';
  },
  // The run's exit code once it has ended, null while it runs.
  exitCode: function () {
    return formshiftExitCode;
  },
};
