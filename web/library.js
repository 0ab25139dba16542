// Functions the browser build takes from the page: some in place of the toolchain's own, some its own.
mergeInto(LibraryManager.library, {
  // The canvas renders at the device's pixel ratio, capped (Module.formshiftMaxPixelRatio, 2 by
  // default) so a 3x phone does not draw 9x the pixels of a 1x screen.
  emscripten_get_device_pixel_ratio: function () {
    var ratio = (typeof devicePixelRatio == 'number' && devicePixelRatio) || 1.0;
    return Math.min(ratio, Module['formshiftMaxPixelRatio'] || 2);
  },
  // The run has ended with this exit code (app/runner_web.cpp): see web/pre.js.
  formshift_page_ended: function (code) {
    if (Module['formshiftEnded']) Module['formshiftEnded'](code);
  },
});
