// The page around the program: draws its 80 by 25 screen as text and tells a screen reader what
// it shows, turns the keyboard's events, the on-screen keyboard's input and pastes into PC key
// codes for it, shows the list of keys, and starts it (from a web server, or from the disk),
// handing it to the Moon's panel (moon.js) once it runs.
'use strict';

(function () {
  const kRows = 25;
  const kColumns = 80;

  const screen = document.getElementById('screen');
  const cursor = document.createElement('div');
  const typing = document.getElementById('typing');
  const status = document.getElementById('status');
  const ended = document.getElementById('ended');
  const said = document.getElementById('said');
  const help = document.getElementById('help');
  const helpButton = document.getElementById('help-button');

  // --- The screen ---------------------------------------------------------------------------

  const rows = [];
  for (let r = 0; r < kRows; ++r) {
    const row = document.createElement('div');
    row.className = 'row';
    rows.push(row);
  }
  cursor.id = 'cursor';
  cursor.hidden = true;
  screen.replaceChildren(...rows, cursor);
  const shown = new Uint8Array(kRows * kColumns * 2); // cells as last drawn
  let drawnOnce = false;
  let glyphs = [];               // the text of each character code
  const codeOfGlyph = new Map(); // typed characters of the code page's upper half
  let solvedAttribute = -1;      // the attribute of the results line of the solved value

  const keyTable = new Map();    // the keyboard's keys by name: character code | scan code << 8

  function start(glyphTable, solved, keys) {
    glyphs = Array.from(glyphTable, (point) => String.fromCodePoint(point));
    for (let code = 128; code < 256; ++code) codeOfGlyph.set(glyphs[code], code);
    solvedAttribute = solved;
    for (const line of keys.split('\n')) {
      const [name, code, scan] = line.split(' ');
      if (name) keyTable.set(name, Number(code) | (Number(scan) << 8));
    }
  }

  // One row as runs of cells of the same attribute; characters outside printable ASCII sit in
  // cells of their own width, so that a symbol from another font cannot shift the columns.
  function drawRow(r, cells) {
    const row = rows[r];
    const runs = document.createDocumentFragment();
    let c = 0;
    while (c < kColumns) {
      const attribute = cells[(r * kColumns + c) * 2 + 1];
      // The solved value is marked for a screen reader too, not only by its blinking.
      const solved = attribute === solvedAttribute;
      const run = document.createElement(solved ? 'mark' : 'span');
      if (solved) run.setAttribute('aria-description', 'solved value');
      run.className = 'f' + (attribute & 15) + ' b' + ((attribute >> 4) & 7) +
        (attribute & 128 ? ' k' : '');
      let text = '';
      for (; c < kColumns && cells[(r * kColumns + c) * 2 + 1] === attribute; ++c) {
        const code = cells[(r * kColumns + c) * 2];
        if (code >= 32 && code < 127) {
          text += String.fromCharCode(code);
          continue;
        }
        if (text) run.appendChild(document.createTextNode(text));
        text = '';
        const glyph = document.createElement('span');
        glyph.className = 'g';
        glyph.textContent = glyphs[code] || ' ';
        run.appendChild(glyph);
      }
      if (text) run.appendChild(document.createTextNode(text));
      runs.appendChild(run);
    }
    row.replaceChildren(runs);
  }

  // --- What a screen reader hears -----------------------------------------------------------

  // Each new text on the screen goes into a live region, one entry per change: the rows that
  // changed, top to bottom, the solved value named as such. Typing and editing on the cursor's
  // row is left out (the screen reader echoes the keys itself); a change elsewhere, or the
  // cursor on a new row (a new prompt), is said.
  let saidCursorRow = 0; // the cursor's row at the last change, 0 while it was hidden
  function rowSaid(r, cells) {
    let text = '';
    let solved = false;
    for (let c = 0; c < kColumns; ++c) {
      const code = cells[(r * kColumns + c) * 2];
      if (cells[(r * kColumns + c) * 2 + 1] === solvedAttribute && code !== 32) solved = true;
      text += code >= 32 && code < 127 ? String.fromCharCode(code) : (glyphs[code] || ' ');
    }
    text = text.trim().replace(/ {2,}/g, ' ');
    return solved && text ? 'Solved: ' + text : text;
  }

  function say(text) {
    if (!text) return;
    const entry = document.createElement('p');
    entry.textContent = text;
    said.appendChild(entry);
    while (said.childElementCount > 12) said.firstElementChild.remove();
  }

  function sayChanges(changed, cells, cursorRow) {
    if (changed.length === 0) return;
    const typing = cursorRow !== 0 && cursorRow === saidCursorRow &&
      changed.every((r) => r === cursorRow - 1);
    saidCursorRow = cursorRow;
    if (typing) return;
    say(changed.map((r) => rowSaid(r, cells)).filter((text) => text).join('\n'));
  }

  function present(cells, cursorRow, cursorColumn, cursorShape) {
    const changed = [];
    for (let r = 0; r < kRows; ++r) {
      const from = r * kColumns * 2;
      let same = drawnOnce;
      for (let i = from; same && i < from + kColumns * 2; ++i) same = cells[i] === shown[i];
      if (same) continue;
      shown.set(cells.subarray(from, from + kColumns * 2), from);
      drawRow(r, cells);
      changed.push(r);
    }
    sayChanges(changed, cells, cursorShape === 0 ? 0 : cursorRow);
    if (!drawnOnce) whenFirstDrawn();
    drawnOnce = true;
    if (cursorShape === 0) {
      cursor.hidden = true;
      return;
    }
    const attribute = cells[((cursorRow - 1) * kColumns + cursorColumn - 1) * 2 + 1];
    cursor.className = (cursorShape === 2 ? 'lower-half' : 'underline') + ' f' + (attribute & 15);
    cursor.style.setProperty('--row', String(cursorRow - 1));
    cursor.style.setProperty('--column', String(cursorColumn - 1));
    cursor.hidden = false;
    // Restart the cursor's blinking where it moved, so that it is seen at once.
    cursor.getAnimations().forEach((blink) => { blink.currentTime = 0; });
  }

  let audio = null;
  function bell() {
    screen.classList.remove('bell');
    void screen.offsetWidth; // start the flash afresh
    screen.classList.add('bell');
    try {
      audio = audio || new AudioContext();
      const tone = audio.createOscillator();
      const volume = audio.createGain();
      tone.frequency.value = 800;
      volume.gain.value = 0.04;
      tone.connect(volume).connect(audio.destination);
      tone.start();
      tone.stop(audio.currentTime + 0.08);
    } catch (e) {
      // No sound here: the flash alone is the bell.
    }
  }

  let running = true;
  function end() {
    running = false;
    cursor.hidden = true;
    document.getElementById('keys').hidden = true;
    ended.hidden = false;
    say('The program has ended. To start it again, reload the page.');
    document.getElementById('again').focus();
  }

  // --- Keys ---------------------------------------------------------------------------------

  let giveKey = null;     // hands a key to the program, once it listens
  const early = [];       // keys typed before the program listens: character | scan << 8
  let discardedAt = -1;   // events of keys pressed before this time are dropped

  // The keys of one event (a key, or the text of a paste) go to the program together: it queues
  // them all, then takes them as it goes on, as keys typed ahead.
  function putKeys(keys) {
    if (!running || keys.length === 0) return;
    if (giveKey === null) {
      early.push(...keys);
      return;
    }
    keys.forEach((key, i) => giveKey(key, i + 1 < keys.length));
  }

  const page = {
    start,
    present,
    bell,
    end,
    listen: (give) => {
      giveKey = give;
      putKeys(early.splice(0));
    },
    discardKeys: () => {
      discardedAt = performance.now();
    },
  };

  const character = (code) => code;
  // A key of the program's table by its name ("Up", "Ctrl-F1", "Alt-Q", "Enter"), or undefined.
  const named = (name) => keyTable.get(name);

  // The table's names of the cursor and editing keys.
  const kMovementKeys = {
    Home: 'Home', ArrowUp: 'Up', PageUp: 'PageUp', ArrowLeft: 'Left', ArrowRight: 'Right',
    End: 'End', ArrowDown: 'Down', PageDown: 'PageDown', Insert: 'Insert', Delete: 'Delete',
  };
  // Ctrl with the punctuation keys that give control codes, by the table's names.
  const kCtrlPunctuation = {
    BracketLeft: '[', Backslash: '\\', BracketRight: ']', Digit6: '6', Minus: '-', Digit2: '2',
  };
  // Alt with the top row's 1 to 9, 0, minus and equals.
  const kTopRow = {
    Digit1: '1', Digit2: '2', Digit3: '3', Digit4: '4', Digit5: '5', Digit6: '6', Digit7: '7',
    Digit8: '8', Digit9: '9', Digit0: '0', Minus: '-', Equal: '=',
  };

  // A function key with its modifier, Alt before Ctrl before Shift.
  function functionKey(n, event) {
    const modifier = event.altKey ? 'Alt-' : event.ctrlKey ? 'Ctrl-' : event.shiftKey ? 'Shift-' : '';
    return named(modifier + 'F' + n);
  }

  // The code of a typed character: printable ASCII as it is, the code page's other characters
  // as their codes from 128 up; null for a character the code page lacks.
  function codeOfCharacter(text) {
    const point = text.codePointAt(0);
    if (point >= 32 && point < 127) return point;
    const code = codeOfGlyph.get(text);
    return code === undefined ? null : code;
  }

  // The PC key of a keydown event, or null for one the page leaves to the browser.
  function keyOfEvent(event) {
    const altGraph = event.getModifierState && event.getModifierState('AltGraph');
    const ctrl = event.ctrlKey && !altGraph;
    const alt = event.altKey && !altGraph;
    if (event.metaKey) return null;
    const key = event.key;
    if (key === 'Cancel' || (ctrl && key === 'Pause')) return named('Ctrl-Break');
    if (key in kMovementKeys) return named((alt ? 'Alt-' : ctrl ? 'Ctrl-' : '') + kMovementKeys[key]);
    const f = /^F([1-9]|1[0-2])$/.exec(key);
    if (f) return functionKey(Number(f[1]), event);
    switch (key) {
      case 'Enter': return named(ctrl ? 'Ctrl-Enter' : 'Enter');
      case 'Escape': return named('Esc');
      case 'Backspace': return named(ctrl ? 'Ctrl-Backspace' : 'Backspace');
      case 'Tab': return named(event.shiftKey ? 'Shift-Tab' : 'Tab');
      case 'PrintScreen': return ctrl ? named('Ctrl-PrtSc') : null;
      default: break;
    }
    if (alt) {
      if (/^Key[A-Z]$/.test(event.code)) return named('Alt-' + event.code.charAt(3));
      if (event.code in kTopRow) return named('Alt-' + kTopRow[event.code]);
      return null;
    }
    if (ctrl) {
      // Ctrl-V is the browser's paste, which types the pasted text; Ctrl-C copies while text
      // of the screen is selected, and is the break key otherwise.
      if (/^[vV]$/.test(key)) return null;
      if (/^[cC]$/.test(key) && !window.getSelection().isCollapsed) return null;
      if (/^[a-zA-Z]$/.test(key)) return named('Ctrl-' + key.toUpperCase());
      if (/^Key[A-Z]$/.test(event.code)) return named('Ctrl-' + event.code.charAt(3));
      if (event.code in kCtrlPunctuation) return named('Ctrl-' + kCtrlPunctuation[event.code]);
      return null;
    }
    if ([...key].length === 1) {
      const code = codeOfCharacter(key);
      return code === null ? undefined : character(code);
    }
    return null;
  }

  // --- The list of keys ----------------------------------------------------------------------

  // F1 (which the program does not use) shows and hides it; the screen keeps the keyboard.
  function showHelp(show) {
    help.hidden = !show;
    helpButton.setAttribute('aria-expanded', String(show));
    say(show ? 'The list of keys is shown; F1 hides it.' : 'The list of keys is hidden.');
  }
  const toggleHelp = () => showHelp(help.hidden);
  [helpButton, document.getElementById('help-close')].forEach((button) => {
    button.addEventListener('mousedown', (event) => event.preventDefault());
  });
  helpButton.addEventListener('click', toggleHelp);
  document.getElementById('help-close').addEventListener('click', () => showHelp(false));

  // Keys pressed on a link or button of the page are the browser's; elsewhere the program's.
  const kPageControls = 'a, button, input, select, summary';
  document.addEventListener('keydown', (event) => {
    if (event.key === 'F1' && !event.altKey && !event.ctrlKey && !event.shiftKey &&
        !event.metaKey) {
      event.preventDefault();
      toggleHelp();
      return;
    }
    if (!running) return;
    if (event.target instanceof Element && event.target.closest(kPageControls)) return;
    const key = keyOfEvent(event);
    if (key === null) return; // the browser's, or the on-screen keyboard's input event
    event.preventDefault();
    if (key === undefined || event.timeStamp < discardedAt) return;
    putKeys([key]);
  });

  // Text as typed keys: each line end (CR LF, CR or LF) is one Enter, a tab is Tab, and
  // characters the code page lacks are left out.
  function keysOfText(text) {
    const keys = [];
    for (const piece of text.replace(/\r\n?/g, '\n')) {
      if (piece === '\n') keys.push(named('Enter'));
      else if (piece === '\t') keys.push(named('Tab'));
      else {
        const code = codeOfCharacter(piece);
        if (code !== null) keys.push(character(code));
      }
    }
    return keys;
  }

  document.addEventListener('paste', (event) => {
    if (event.target instanceof Element && event.target.closest('input')) return; // the field's
    event.preventDefault();
    putKeys(keysOfText(event.clipboardData.getData('text/plain')));
  });

  // The on-screen keyboard of a phone or tablet types into a hidden text field: what arrives
  // there becomes keys, and the field is emptied again. A blank stays in it so that Backspace
  // has something to delete.
  const kFieldRest = ' ';
  typing.value = kFieldRest;
  typing.addEventListener('input', (event) => {
    if (event.isComposing) return;
    if (event.inputType === 'deleteContentBackward') putKeys([named('Backspace')]);
    else if (event.inputType === 'insertLineBreak') putKeys([named('Enter')]);
    else if (event.data) putKeys(keysOfText(event.data));
    typing.value = kFieldRest;
  });
  typing.addEventListener('compositionend', (event) => {
    putKeys(keysOfText(event.data || ''));
    typing.value = kFieldRest;
  });

  // A click or tap on the screen gives it the keyboard (and on a touch device brings up the
  // on-screen one), unless it was the end of selecting text to copy.
  screen.addEventListener('click', () => {
    if (window.getSelection().isCollapsed) typing.focus({ preventScroll: true });
  });

  // The row of keys below the screen, for keys a touch keyboard lacks or a browser keeps.
  document.querySelectorAll('#keys button').forEach((button) => {
    button.addEventListener('mousedown', (event) => event.preventDefault());
    button.addEventListener('click', () => {
      putKeys([named(button.dataset.key)]);
    });
  });

  document.getElementById('again').addEventListener('click', () => window.location.reload());

  // --- Size ---------------------------------------------------------------------------------

  // The screen fills the room the title and the buttons leave, as far as its 80 by 25
  // proportions allow: beside them in a window much wider than high, else between them. Its
  // width and height (and its dark frame, 0.5em each side) grow with its font size, so one
  // measurement at the present size gives the scale. Below 10 px in an upright window, a line
  // suggests turning the phone.
  const about = document.getElementById('about');
  const below = document.getElementById('below');
  const turn = document.getElementById('turn');
  const sideBySide = window.matchMedia('(min-aspect-ratio: 17/9)');
  const kReadable = 10;
  function sizeFor(room) {
    const size = parseFloat(getComputedStyle(screen).fontSize);
    const shown = screen.getBoundingClientRect();
    const frame = 1.3 * size;
    const scale = Math.min(room.width / (shown.width + frame), room.height / (shown.height + frame));
    return Math.max(4, Math.floor(size * scale * 10) / 10);
  }
  // The width inside the page's padding, which leaves room for the Moon's panel where it stands
  // beside the screen.
  function room() {
    const page = document.documentElement;
    const padding = 16;
    const style = getComputedStyle(page.querySelector('main'));
    const width = page.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
    if (sideBySide.matches) {
      const side = Math.max(about.getBoundingClientRect().width, below.getBoundingClientRect().width);
      return { width: width - side - 20, height: page.clientHeight - padding };
    }
    const around = about.getBoundingClientRect().height + below.getBoundingClientRect().height +
      (turn.hidden ? 0 : turn.getBoundingClientRect().height);
    return { width, height: page.clientHeight - around - padding };
  }
  function fit() {
    turn.hidden = true;
    let size = sizeFor(room());
    const upright = document.documentElement.clientHeight > document.documentElement.clientWidth;
    if (size < kReadable && upright) {
      turn.hidden = false;
      size = sizeFor(room());
    }
    screen.style.fontSize = size + 'px';
  }
  window.addEventListener('resize', fit);
  fit();

  // --- Offline ------------------------------------------------------------------------------

  // Served over http(s), the page is an app a browser can install (its manifest is named here,
  // as a browser refuses to read it from the disk), and a service worker keeps its files for use
  // without a network; it is registered once the first screen stands, so that it does not slow
  // the start.
  if (location.protocol !== 'file:') {
    const manifest = document.createElement('link');
    manifest.rel = 'manifest';
    manifest.href = 'manifest.webmanifest';
    document.head.appendChild(manifest);
  }
  function whenFirstDrawn() {
    if (location.protocol === 'file:' || !('serviceWorker' in navigator)) return;
    navigator.serviceWorker.register('service-worker.js').catch(() => {
      // Without it the page still works; it just needs the network next time.
    });
  }

  // Opened from the disk, the browser fetches no .wasm: the program comes instead from a script
  // that holds its bytes.
  function programBytes() {
    if (location.protocol !== 'file:') return Promise.resolve(null);
    return new Promise((resolve, reject) => {
      const script = document.createElement('script');
      script.src = 'emecalc-wasm.js';
      script.onload = () => {
        const text = window.emecalcWasm; // two lower-case hex digits a byte
        const digit = (at) => {
          const code = text.charCodeAt(at);
          return code <= 57 ? code - 48 : code - 87;
        };
        const bytes = new Uint8Array(text.length / 2);
        for (let i = 0; i < bytes.length; ++i) bytes[i] = (digit(2 * i) << 4) | digit(2 * i + 1);
        delete window.emecalcWasm;
        resolve(bytes);
      };
      script.onerror = () => reject(new Error('emecalc-wasm.js is missing'));
      document.head.appendChild(script);
    });
  }

  // --- Start --------------------------------------------------------------------------------

  typing.focus({ preventScroll: true });
  programBytes().then((bytes) => createEmecalc(bytes ? { page: page, wasmBinary: bytes } : { page: page }))
    .then((program) => startMoonPanel(program), (error) => {
      status.textContent = 'The program could not be started: ' + error + '.';
    });
})();
