// The Moon's panel beside the screen: the station's locator, the frequency and the DX station's
// locator, kept in the browser's storage and applied as they are typed; the Moon's values for
// them now (the columns of the command line's --moon, worked out by the program itself), each
// second; the windows of the next 24 hours and a chart of the elevations over them. page.js
// hands the panel the program once it has started (startMoonPanel).
'use strict';

const startMoonPanel = (function () {
  const kStorage = 'emecalc-moon-';
  const kProblemDelay = 700; // ms without typing before a text that is not one is told
  const kSvg = 'http://www.w3.org/2000/svg';

  const panel = document.getElementById('moon');
  const button = document.getElementById('moon-button');
  const results = document.getElementById('moon-results');
  const hint = document.getElementById('moon-hint');
  const values = document.getElementById('moon-values');
  const windows = document.querySelector('#moon-windows tbody');
  const chart = document.getElementById('moon-chart');
  const chartDescription = document.getElementById('moon-chart-description');
  const legend = document.getElementById('moon-legend');
  const timeProblem = document.getElementById('moon-time-problem');
  // The inputs in the order of a request, each with the line that tells what is wrong with it.
  const inputs = ['locator', 'frequency', 'dx'].map((name) => ({
    name,
    field: document.getElementById('moon-' + name),
    problem: document.getElementById('moon-' + name + '-problem'),
    timer: 0,
  }));

  // --- Showing and hiding (where the panel does not stand beside the screen) ---------------

  function show(open) {
    panel.classList.toggle('open', open);
    button.setAttribute('aria-expanded', String(open));
  }
  [button, document.getElementById('moon-close')].forEach((control) => {
    control.addEventListener('mousedown', (event) => event.preventDefault());
  });
  button.addEventListener('click', () => show(!panel.classList.contains('open')));
  document.getElementById('moon-close').addEventListener('click', () => show(false));

  // --- The inputs ------------------------------------------------------------------------------

  function stored(name) {
    try {
      return localStorage.getItem(kStorage + name) || '';
    } catch (e) {
      return ''; // no storage here: the inputs start empty
    }
  }
  function store(name, text) {
    try {
      if (text) localStorage.setItem(kStorage + name, text);
      else localStorage.removeItem(kStorage + name);
    } catch (e) {
      // Not kept: the panel still works for this visit.
    }
  }
  const request = () => inputs.map((input) => input.field.value.trim() + '\n').join('');

  // A text that is not what it should be is marked at once, and told once typing has paused,
  // so that the message does not come and go with each character of a locator on its way.
  function showProblems(problems) {
    for (const input of inputs) {
      const message = problems.get(input.name) || '';
      input.field.setAttribute('aria-invalid', String(message !== ''));
      clearTimeout(input.timer);
      if (!message) input.problem.textContent = '';
      else if (message !== input.problem.textContent) {
        input.problem.textContent = '';
        input.timer = setTimeout(() => { input.problem.textContent = message; }, kProblemDelay);
      }
    }
    timeProblem.textContent = problems.get('time') || '';
  }

  // --- The program's answers -----------------------------------------------------------------

  let program = null;
  const encoder = new TextEncoder();
  const decoder = new TextDecoder();

  // Calls the program's emecalc_page_moon_NAME with the request and the time (whole seconds
  // since 1970): its answer as lines of tab-separated fields.
  function ask(name, seconds) {
    const bytes = encoder.encode(request());
    const room = program._emecalc_page_moon_room(bytes.length + 1);
    if (!room) return [];
    program.HEAPU8.set(bytes, room);
    program.HEAPU8[room + bytes.length] = 0;
    const answer = program['_emecalc_page_moon_' + name](room, seconds);
    program._emecalc_page_moon_release(room);
    if (!answer) return [];
    const heap = program.HEAPU8; // anew: the memory may have grown
    let end = answer;
    while (heap[end] !== 0) ++end;
    const text = decoder.decode(heap.subarray(answer, end));
    program._emecalc_page_moon_release(answer);
    return text.split('\n').filter((line) => line).map((line) => line.split('\t'));
  }

  function problemsOf(lines) {
    return new Map(lines.filter((line) => line[0] === 'problem')
      .map((line) => [line[1], line.slice(2).join('\t')]));
  }

  // --- The values now ------------------------------------------------------------------------

  function showValues(lines) {
    const shown = lines.filter((line) => line[0] === 'value');
    const pairs = values.children;
    if (pairs.length !== shown.length * 2 ||
        shown.some((line, i) => pairs[2 * i].textContent !== line[1])) {
      values.replaceChildren(...shown.flatMap(() => [document.createElement('dt'),
        document.createElement('dd')]));
      shown.forEach((line, i) => { pairs[2 * i].textContent = line[1]; });
    }
    shown.forEach((line, i) => {
      if (pairs[2 * i + 1].textContent !== line[2]) pairs[2 * i + 1].textContent = line[2];
    });
    return shown.length > 0;
  }

  // --- The next 24 hours ---------------------------------------------------------------------

  const kDays = ['Sun', 'Mon', 'Tue', 'Wed', 'Thu', 'Fri', 'Sat'];
  // A UTC text of the program (2027-01-04T09:57:38Z) as the table shows it: Mon 09:57:38.
  const shortTime = (text) => kDays[new Date(text).getUTCDay()] + ' ' + text.slice(11, 19);
  const minutesBetween = (from, to) => (Date.parse(to) - Date.parse(from)) / 60000;

  function timeCell(text, shown) {
    const cell = document.createElement('td');
    const time = document.createElement('time');
    time.dateTime = text;
    time.textContent = shown;
    cell.appendChild(time);
    return cell;
  }

  // Each window a row: its start ("now" when it is open already), its end and its length.
  function showWindows(from, spans, both) {
    const rows = spans.map(([start, end, seconds]) => {
      const row = document.createElement('tr');
      const length = Number(seconds);
      const hours = Math.floor(length / 3600);
      const minutes = String(Math.floor(length / 60) % 60).padStart(2, '0');
      const lengthCell = document.createElement('td');
      const lengthTime = document.createElement('time');
      lengthTime.dateTime = 'PT' + seconds + 'S';
      lengthTime.textContent = hours + ':' + minutes + ':' + String(length % 60).padStart(2, '0');
      lengthCell.appendChild(lengthTime);
      row.append(timeCell(start, start === from ? 'now' : shortTime(start)),
        timeCell(end, shortTime(end)), lengthCell);
      return row;
    });
    if (rows.length === 0) {
      const row = document.createElement('tr');
      const cell = document.createElement('td');
      cell.colSpan = 3;
      cell.textContent = both ? 'None: the Moon is not up at both stations at once.'
        : 'None: the Moon stays below the horizon.';
      row.appendChild(cell);
      rows.push(row);
    }
    windows.replaceChildren(...rows);
  }

  // The chart's plot, in the units of its viewBox: 24 hours across, -90 to 90 degrees up.
  const kPlot = { left: 34, right: 294, top: 8, bottom: 128 };
  const xOf = (minutes) => kPlot.left + (kPlot.right - kPlot.left) * minutes / 1440;
  const yOf = (degrees) => kPlot.top + (kPlot.bottom - kPlot.top) * (90 - degrees) / 180;
  const round = (value) => String(Math.round(value * 10) / 10);

  function svg(name, attributes, text) {
    const element = document.createElementNS(kSvg, name);
    for (const [key, value] of Object.entries(attributes)) element.setAttribute(key, value);
    if (text !== undefined) element.textContent = text;
    return element;
  }

  // A line of the chart's text alternative: a station's elevation now and at its highest.
  function describe(name, samples, from) {
    let highest = 0;
    samples.forEach((sample, i) => { if (sample.degrees > samples[highest].degrees) highest = i; });
    const when = new Date(Date.parse(from) + samples[highest].minutes * 60000).toISOString();
    const degrees = (value) => value.toFixed(1).replace('-', '\u2212') + '\u00b0';
    return `At ${name}: ${degrees(samples[0].degrees)} now, highest ${degrees(samples[highest].degrees)}` +
      ` at ${shortTime(when)} UTC.`;
  }

  function showChart(from, spans, samples, names) {
    const title = chart.querySelector('title');
    const parts = [];
    for (const [start, end] of spans) {
      const x = xOf(minutesBetween(from, start));
      parts.push(svg('rect', { class: 'window', x: round(x), y: kPlot.top,
        width: round(Math.max(0.5, xOf(minutesBetween(from, end)) - x)), height: kPlot.bottom - kPlot.top }));
    }
    for (const degrees of [90, 45, 0, -45, -90]) {
      parts.push(svg('line', { class: degrees === 0 ? 'horizon' : 'grid', x1: kPlot.left, x2: kPlot.right,
        y1: yOf(degrees), y2: yOf(degrees) }));
      parts.push(svg('text', { x: kPlot.left - 4, y: yOf(degrees) + 3.5, 'text-anchor': 'end' },
        String(degrees).replace('-', '\u2212') + '\u00b0'));
    }
    // The whole hours of UTC that are multiples of 6, each marked and named.
    const start = Date.parse(from);
    for (let at = Math.ceil(start / 21600000) * 21600000; at <= start + 86400000; at += 21600000) {
      const x = xOf((at - start) / 60000);
      parts.push(svg('line', { class: 'grid', x1: round(x), x2: round(x), y1: kPlot.top, y2: kPlot.bottom }));
      parts.push(svg('text', { x: round(x), y: kPlot.bottom + 13, 'text-anchor': 'middle' },
        new Date(at).toISOString().slice(11, 16)));
    }
    names.forEach((name, station) => {
      const points = samples.map((line) => round(xOf(Number(line[1]))) + ',' +
        round(yOf(Number(line[2 + station])))).join(' ');
      parts.push(svg('polyline', { class: station === 0 ? 'station' : 'dx', points }));
    });
    chart.replaceChildren(title, chartDescription, ...parts);
    const described = names.map((name, station) => describe(name, samples.map((line) => ({
      minutes: Number(line[1]), degrees: Number(line[2 + station]) })), from));
    chartDescription.textContent = `From ${shortTime(from)} UTC, every 10 minutes, from -90 to 90 degrees. ` +
      described.join(' ') + (spans.length ? ' Shaded: the windows in the table above.' : '');
    const key = (kind, text) => {
      const element = document.createElement('span');
      element.className = 'moon-key ' + kind;
      element.textContent = text;
      return element;
    };
    legend.replaceChildren(...names.map((name, station) => key(station === 0 ? 'station' : 'dx', name)),
      key('window', names.length > 1 ? 'both see it' : 'above the horizon'));
  }

  function showDay(lines) {
    const span = lines.find((line) => line[0] === 'span');
    if (!span) return;
    const from = span[1];
    const spans = lines.filter((line) => line[0] === 'window').map((line) => line.slice(1));
    const samples = lines.filter((line) => line[0] === 'elevation');
    const names = [inputs[0].field.value.trim()];
    if (samples.length && samples[0].length > 3) names.push(inputs[2].field.value.trim());
    showWindows(from, spans, names.length > 1);
    showChart(from, spans, samples, names);
  }

  // --- Each second ---------------------------------------------------------------------------

  let dayMinute = null; // the minute whose day is shown; null to show it afresh
  let timer = 0;

  function update() {
    clearTimeout(timer);
    const now = Date.now();
    const seconds = Math.floor(now / 1000);
    const lines = ask('values', seconds);
    showProblems(problemsOf(lines));
    const shown = showValues(lines);
    results.hidden = !shown;
    hint.hidden = shown || inputs[0].field.value.trim() !== '';
    const minute = Math.floor(seconds / 60);
    if (shown && minute !== dayMinute) {
      showDay(ask('day', seconds));
      dayMinute = minute;
    }
    // Just after the next whole second of the clock.
    timer = setTimeout(update, 1000 - (now % 1000) + 5);
  }

  for (const input of inputs) {
    input.field.value = stored(input.name);
    input.field.addEventListener('input', () => {
      store(input.name, input.field.value.trim());
      if (!program) return;
      dayMinute = null;
      update();
    });
    // Enter gives the keyboard back to the screen.
    input.field.addEventListener('keydown', (event) => {
      if (event.key !== 'Enter') return;
      event.preventDefault();
      document.getElementById('typing').focus({ preventScroll: true });
    });
  }

  return function start(started) {
    program = started;
    update();
  };
})();
