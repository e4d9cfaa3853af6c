// The page's side of the calls in page_calls.h. Module.page is the object page.js hands to the
// module: it draws the screen and turns the page's events into keys, which it hands to the
// program through emecalc_page_key.
mergeInto(LibraryManager.library, {
  emecalc_page_start: function (glyphs, solvedAttribute, keys) {
    Module['page'].start(HEAPU32.subarray(glyphs >> 2, (glyphs >> 2) + 256), solvedAttribute,
      UTF8ToString(keys));
  },
  emecalc_page_listen: function () {
    Module['page'].listen(function (packed, more) {
      _emecalc_page_key(packed, more ? 1 : 0);
    });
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
  emecalc_page_pause: function (milliseconds) {
    setTimeout(function () {
      _emecalc_page_pause_over();
    }, milliseconds);
  },
  emecalc_page_discard_keys: function () {
    Module['page'].discardKeys();
  },
});
