// The page's side of the calls in page_calls.h. Module.page is the object page.js hands to the
// module: it draws the screen and queues the keys.
mergeInto(LibraryManager.library, {
  emecalc_page_start: function (glyphs, solvedAttribute) {
    Module['page'].start(HEAPU32.subarray(glyphs >> 2, (glyphs >> 2) + 256), solvedAttribute);
  },
  emecalc_page_present: function (cells, row, column, cursor) {
    Module['page'].present(HEAPU8.subarray(cells, cells + 4000), row, column, cursor);
  },
  emecalc_page_bell: function () {
    Module['page'].bell();
  },
  emecalc_page_end: function () {
    Module['page'].end();
  },
  emecalc_page_key_waiting: function () {
    return Module['page'].keyWaiting() ? 1 : 0;
  },
  // A key already waiting is taken at once. Otherwise the program's stack is put aside and the
  // browser goes on until the page hands over the next key, which resumes the program where it
  // waited. While it resumes, this function is entered once more and must not take another key.
  emecalc_page_next_key__deps: ['$Asyncify'],
  emecalc_page_next_key: function () {
    var page = Module['page'];
    if (Asyncify.state === Asyncify.State.Normal && page.keyWaiting()) return page.takeKey();
    return Asyncify.handleSleep(function (wakeUp) {
      page.whenKey(wakeUp);
    });
  },
  emecalc_page_discard_keys: function () {
    Module['page'].discardKeys();
  },
});
