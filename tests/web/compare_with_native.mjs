// The web build's core against the native program: both are fed the same bytes on standard
// input, and their transcripts, error output and exit statuses must be identical. The
// sessions are those of the dialogue and end-to-end tests and the fuzzer's seeds, then random
// sessions from a fixed seed.
//
// Usage: node compare_with_native.mjs NATIVE_PROGRAM NODE_ENTRY.js [RANDOM_SESSIONS]
import { execFileSync, spawn } from 'node:child_process';
import { closeSync, constants, mkdtempSync, openSync, readdirSync, readFileSync, readSync } from 'node:fs';
import { availableParallelism, tmpdir } from 'node:os';
import { join } from 'node:path';
import test from 'node:test';
import assert from 'node:assert/strict';
import { generator } from './seeded_random.mjs';

const [native, nodeEntry, randomCount = '2000'] = process.argv.slice(2);
const nativeProgram = native;
if (!native || !nodeEntry) {
  console.error('usage: compare_with_native.mjs NATIVE_PROGRAM NODE_ENTRY.js [RANDOM_SESSIONS]');
  process.exit(2);
}
const here = new URL('.', import.meta.url).pathname;

const worked = ['500', '1', '22', '252', '22', '.5', '.8', '50', '-1'];
const lines = (entries, end = '\n') => entries.map((entry) => entry + end).join('');

// The dialogue tests' sessions as the bytes a file would hold.
const kFixedSessions = {
  'worked example, Unix line ends': '\n' + lines(worked) + '\nn\n',
  'worked example, DOS line ends': '\r\n' + lines(worked, '\r\n') + 'n\r\n',
  'worked example after a byte-order mark': '\xef\xbb\xbf\r\n' + lines(worked, '\r\n') + 'n\r\n',
  'the start of a byte-order mark only': '\xef\xbb\n' + lines(worked) + '\nn\n',
  'key label line shown': '\n\x14' + lines(worked) + '\nn\n',
  'input ends during an entry': '\n500\n1\n22',
  'input ends at the closing question': '\n' + lines(worked),
  'no input at all': '',
  'first run without a negative value': ' ' + lines([...worked.slice(0, 8), '7']) + ' n\n',
  'later run without a negative value':
    ' ' + lines(worked) + ' y\n' + lines([...worked.slice(0, 8), '99']) + ' n\n',
  'typed ahead during the introduction': '12' + lines(['0', ...worked.slice(1)]) + ' n\n',
  'a rejected entry': ' ' + lines(['500', '1', '22x', ...worked.slice(2)]) + ' n\n',
  'overflow and type mismatch': ' 1E39\n&HFFFFF%\n"a",b\n' + lines(worked) + ' n\n',
  '0 W: the fatal report': ' ' + lines(['0', ...worked.slice(1)]) + 'x',
  'Ctrl-C in an entry': ' ' + lines(['500', '1']) + '2\x03',
  'Ctrl-C as the pause key': '\x03' + lines(worked) + '\x03n\n',
  'the longest line and one more': ' ' + '1'.repeat(256) + '\n' + lines(worked.slice(1)) + ' n\n',
  'editing keys': ' 5x\x1b500\r1\x08\x081\n\t22\x1d\x1d\x1c\n' + lines(worked.slice(3)) + ' n\n',
  ...Object.fromEntries(ANSWERS()),
};
function* ANSWERS() {
  for (const answer of ['y', 'Y', 'yes', 'n', 'N', '']) {
    const again = answer === 'y' || answer === 'Y' ? lines(worked) + ' n\n' : '';
    yield [`closing answer "${answer}"`, ' ' + lines(worked) + ' ' + answer + '\n' + again];
  }
}


// One entry: mostly numbers a station could have, sometimes the edges of the number forms,
// wrong forms, editing keys and odd bytes.
function randomEntry(g, index) {
  const near = () => {
    // A value near the worked example's, so that most sessions reach the results screen.
    const value = Number(worked[index]) * (0.25 + 1.5 * g.next());
    return value.toPrecision(1 + g.below(7));
  };
  const edges = [
    () => '-1',
    () => (g.next() * 1000).toFixed(g.below(4)),
    () => String(Math.round((g.next() - 0.5) * 2e6)),
    () => (g.next() * 10 ** (g.below(80) - 40)).toExponential(g.below(8)).replace('e', g.pick(['E', 'D', 'e'])),
    () => g.pick(['0', '.', '-0', '1E38', '3.402823E+38', '3.5E38', '1E-45', '1E-46', '&H7FFF',
      '&HFFFF', '&O777', '1#', '1!', '2.5%', '1,2', '"7"', '12 x', 'abc', '', '   ', '1e', '+']),
    () => g.pick(['250', '252', '253.5']) + g.pick(['', '.', '0']),
  ];
  const roll = g.next();
  let text = roll < 0.45 ? String(worked[index]) : roll < 0.7 ? near() : g.pick(edges)();
  if (g.next() < 0.15) {
    // Editing keys and stray bytes in the middle of the line.
    const at = g.below(text.length + 1);
    const extra = g.pick(['\x1b', '\x08', '\t', '\x1d', '\x1c', '\x0b', '\x0e', '\x05', '\x12',
      '\x15', '\x02', '\x06', '\x14', '\x00', '\x7f', '\xe9', '\xff', '\x01', '\x07', ' ']);
    text = text.slice(0, at) + extra + text.slice(at);
  }
  return text;
}

function randomSession(seed) {
  const g = generator(seed);
  const end = g.pick(['\n', '\r\n', '\r']);
  let bytes = g.pick([' ', '\n', 'x', '\x03', '\r\n']);
  const runs = 1 + (g.next() < 0.25 ? 1 : 0) + (g.next() < 0.05 ? 1 : 0);
  for (let run = 0; run < runs; ++run) {
    for (let i = 0; i < 9; ++i) bytes += randomEntry(g, i) + end;
    bytes += g.pick([' ', '\n', 'q', '\x03']);
    bytes += (run + 1 < runs ? g.pick(['y', 'Y']) : g.pick(['n', 'N', '', 'yes', 'y'])) + end;
  }
  if (g.next() < 0.1) bytes = bytes.slice(0, g.below(bytes.length));  // input ends early
  if (g.next() < 0.03) bytes += '\x03';
  return Buffer.from(bytes, 'latin1');
}

function run(command, args, input) {
  return new Promise((resolve, reject) => {
    const child = spawn(command, args, { stdio: ['pipe', 'pipe', 'pipe'] });
    const out = [];
    const err = [];
    child.stdout.on('data', (chunk) => out.push(chunk));
    child.stderr.on('data', (chunk) => err.push(chunk));
    child.on('error', reject);
    child.on('close', (status, signal) =>
      resolve({ status, signal, out: Buffer.concat(out), err: Buffer.concat(err).toString() }));
    child.stdin.on('error', () => {});  // a program that ends before reading everything
    child.stdin.end(input);
  });
}

async function compare(input) {
  const [a, b] = await Promise.all([
    run(native, [], input),
    run(process.execPath, [nodeEntry], input),
  ]);
  return { native: a, web: b };
}

function describe(input) {
  return JSON.stringify(input.toString('latin1'));
}

function assertSame(result, input) {
  assert.equal(result.web.err, result.native.err, `error output for ${describe(input)}`);
  assert.equal(result.web.status, result.native.status, `exit status for ${describe(input)}`);
  assert.ok(result.web.out.equals(result.native.out),
    `transcript for ${describe(input)}:\n--- native\n${result.native.out}\n--- web\n${result.web.out}`);
}

test('the dialogue tests\' sessions', async (t) => {
  for (const [name, text] of Object.entries(kFixedSessions)) {
    await t.test(name, async () => {
      const input = Buffer.from(text, 'latin1');
      const result = await compare(input);
      assert.ok(result.native.out.length > 0 || text === '', 'the native program wrote a transcript');
      assertSame(result, input);
    });
  }
});

test('the fuzzer\'s seed sessions', async (t) => {
  const folder = join(here, '..', '..', 'fuzz', 'corpus', 'dialogue');
  for (const name of readdirSync(folder)) {
    await t.test(name, async () => {
      const input = readFileSync(join(folder, name));
      assertSame(await compare(input), input);
    });
  }
});

test(`${randomCount} random sessions`, async () => {
  const count = Number(randomCount);
  const statuses = new Map();
  let nextSeed = 0;
  let mismatch = null;
  const worker = async () => {
    while (nextSeed < count && !mismatch) {
      const input = randomSession(nextSeed++);
      const result = await compare(input);
      try {
        assertSame(result, input);
      } catch (error) {
        mismatch = mismatch || error;
      }
      statuses.set(result.native.status, (statuses.get(result.native.status) || 0) + 1);
    }
  };
  await Promise.all(Array.from({ length: Math.max(1, availableParallelism()) }, worker));
  if (mismatch) throw mismatch;
  // The sessions reach every end of the program, or the comparison proves less than it seems.
  console.log('exit statuses of the random sessions:', Object.fromEntries(statuses));
  for (const status of [0, 1, 130]) assert.ok(statuses.get(status) > 0, `some session ends with status ${status}`);
});

// The ends from outside, each with both programs: an output that cannot be written or whose
// reader has gone, a folder as standard input, and the signals that arrive while the program
// waits for more of a pipe's input. Both must give the same transcript, error output and
// status (a death by a signal counts as that signal).
function runEnd(command, args, setup) {
  return new Promise((resolve, reject) => {
    const opened = [];
    const open = (path, flags) => {
      const fd = openSync(path, flags);
      opened.push(fd);
      return fd;
    };
    const stdin = setup.stdin === 'folder' ? open('.', 'r') : 'pipe';
    // A reader that does not read (emecalc < runs > fifo): a FIFO whose reading end is read only
    // once the program has ended, so that its writes block.
    let stalled = -1;
    let stdout = setup.stdout === 'full' ? open('/dev/full', 'w') : 'pipe';
    if (setup.stdout === 'stalled') {
      const fifo = join(mkdtempSync(join(tmpdir(), 'emecalc-fifo-')), 'out');
      execFileSync('mkfifo', [fifo]);
      stalled = openSync(fifo, constants.O_RDONLY | constants.O_NONBLOCK);
      stdout = open(fifo, 'w');
    }
    // A closed standard output: the shell closes it before it starts the program.
    const child = setup.stdout === 'closed'
      ? spawn('sh', ['-c', 'exec "$0" "$@" >&-', command, ...args], { stdio: [stdin, 'ignore', 'pipe'] })
      : spawn(command, args, { stdio: [stdin, stdout, 'pipe'] });
    opened.forEach((fd) => closeSync(fd));
    const out = [];
    const err = [];
    if (setup.stdout === 'gone') child.stdout.destroy();
    else if (child.stdout) child.stdout.on('data', (chunk) => out.push(chunk));
    child.stderr.on('data', (chunk) => err.push(chunk));
    child.on('error', reject);
    child.on('close', (status, signal) => {
      if (stalled >= 0) {
        const piece = Buffer.alloc(65536);
        for (let got; (got = readSync(stalled, piece)) > 0;) out.push(Buffer.from(piece.subarray(0, got)));
        closeSync(stalled);
      }
      resolve({ status, signal, out: Buffer.concat(out), err: Buffer.concat(err).toString() });
    });
    if (child.stdin) {
      child.stdin.on('error', () => {});
      if (setup.signal && setup.stdout === 'stalled') {
        // All of the input, then the signal while a write of the transcript is blocked; a
        // program that goes on waiting is killed in the end, which fails the comparison.
        child.stdin.end(setup.input);
        setTimeout(() => child.kill(setup.signal), 700);
        const patience = setTimeout(() => child.kill('SIGKILL'), 5000);
        child.on('exit', () => clearTimeout(patience));
      } else if (setup.signal) {
        // Part of an entry, then the signal while the program waits for the rest.
        child.stdin.write(setup.input);
        setTimeout(() => child.kill(setup.signal), 700);
        setTimeout(() => child.stdin.end(), 1500);
      } else {
        child.stdin.end(setup.input);
      }
    }
  });
}

test('the ends from outside', async (t) => {
  const worked = Buffer.from(kFixedSessions['worked example, Unix line ends'], 'latin1');
  const cases = {
    'standard output /dev/full': { stdout: 'full', input: worked },
    'a reader that has gone': { stdout: 'gone', input: Buffer.from('\n'.repeat(5000) + lines(['500']).repeat(3000)) },
    'a folder as standard input': { stdin: 'folder' },
    'standard output closed': { stdout: 'closed', input: worked },
    'SIGTERM in an entry': { input: Buffer.from('\n500\n1\n2'), signal: 'SIGTERM' },
    'SIGHUP in an entry': { input: Buffer.from('\n500\n1\n2'), signal: 'SIGHUP' },
    'SIGINT in an entry': { input: Buffer.from('\n500\n1\n2'), signal: 'SIGINT' },
    'SIGTERM at a pause': { input: Buffer.from(''), signal: 'SIGTERM' },
    'SIGINT at a pause': { input: Buffer.from(''), signal: 'SIGINT' },
    'SIGINT while a write is blocked': {
      stdout: 'stalled', signal: 'SIGINT', input: Buffer.from('\n' + worked.toString('latin1').slice(1).replace(/n\n$/, 'y\n').repeat(2000)),
    },
  };
  // All at once: the signal cases each wait for their moment.
  const results = await Promise.all(Object.values(cases).map((setup) =>
    Promise.all([runEnd(nativeProgram, [], setup), runEnd(process.execPath, [nodeEntry], setup)])));
  for (const [index, name] of Object.keys(cases).entries()) {
    await t.test(name, () => {
      const [native, web] = results[index];
      assert.equal(web.err, native.err, 'error output');
      assert.equal(web.signal, native.signal, 'the signal that ended it');
      assert.equal(web.status, native.status, 'exit status');
      if (cases[name].stdout === 'stalled') {
        // Each wrote as much as its pipe took before the signal: the same transcript so far.
        const [shorter, longer] = web.out.length < native.out.length ? [web.out, native.out] : [native.out, web.out];
        assert.ok(shorter.length > 60000, 'the pipe was full');
        assert.ok(longer.subarray(0, shorter.length).equals(shorter), 'the same transcript so far');
        return;
      }
      assert.ok(web.out.equals(native.out),
        `transcript:\n--- native\n${native.out}\n--- web\n${web.out}`);
    });
  }
});
