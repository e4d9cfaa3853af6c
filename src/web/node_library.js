// The node entry's side of its standard input. Reads of descriptor 0 from a pipe or a terminal
// wait without blocking node, so that SIGINT, SIGTERM and SIGHUP reach the program while it
// waits for input, as they reach the native one: the signal is raised in the program (its
// handler notes it), and the waiting read returns EINTR. The bytes read ahead of the program
// are kept here and handed out as it asks for them. Outside a wait the signals keep their
// default action, so that one arriving while a write is blocked ends node at once.
mergeInto(LibraryManager.library, {
  $emecalcInput: {
    bytes: null,     // read ahead and not yet taken
    taken: 0,
    ended: false,
    error: 0,        // the errno of a failed read, given to every later read
    waiting: false,  // a read of node is under way
    waiter: null,    // wakes the program's waiting read with what has come
    fromFile: null,  // standard input is a regular file: read at once, never waited for
  },
  fd_read__deps: ['$FS', '$SYSCALLS', '$Asyncify', '$ERRNO_CODES', '$emecalcInput', 'raise'],
  fd_read: function (fd, iov, iovcnt, pnum) {
    if (fd !== 0) {
      // Every other descriptor (the self-pipe of the signals) as Emscripten reads it.
      try {
        var stream = SYSCALLS.getStreamFromFD(fd);
        HEAP32[pnum >> 2] = SYSCALLS.doReadv(stream, iov, iovcnt);
        return 0;
      } catch (error) {
        if (!(error instanceof FS.ErrnoError)) throw error;
        return error.errno;
      }
    }
    var input = emecalcInput;
    var fs = require('fs');
    var errnoOf = function (error) {
      return ERRNO_CODES[error.code] || ERRNO_CODES.EIO;
    };
    // Copies what is read ahead into the program's buffer; the errno to return.
    var give = function () {
      var into = HEAP32[iov >> 2];
      var room = HEAP32[(iov + 4) >> 2];
      var count = 0;
      if (input.bytes !== null) {
        count = Math.min(room, input.bytes.length - input.taken);
        HEAPU8.set(input.bytes.subarray(input.taken, input.taken + count), into);
        input.taken += count;
        if (input.taken === input.bytes.length) input.bytes = null;
      }
      HEAP32[pnum >> 2] = count;
      return count === 0 && input.error !== 0 ? input.error : 0;
    };
    var store = function (error, buffer, got) {
      if (error) {
        input.error = errnoOf(error);
      } else if (got === 0) {
        input.ended = true;
      } else {
        input.bytes = buffer.subarray(0, got);
        input.taken = 0;
      }
    };
    if (Asyncify.state === Asyncify.State.Normal) {
      if (input.bytes !== null || input.ended || input.error !== 0) return give();
      if (input.fromFile === null) {
        try {
          input.fromFile = fs.fstatSync(0).isFile();
        } catch (error) {
          input.fromFile = false;
        }
      }
      if (input.fromFile) {
        var buffer = Buffer.alloc(4096);
        try {
          store(null, buffer, fs.readSync(0, buffer, 0, buffer.length, null));
        } catch (error) {
          store(error, null, 0);
        }
        return give();
      }
    }
    return Asyncify.handleSleep(function (wakeUp) {
      var woken = false;
      var signals = ['SIGINT', 'SIGTERM', 'SIGHUP'];
      var numbers = {SIGINT: 2, SIGTERM: 15, SIGHUP: 1};
      var release = function () {
        woken = true;
        input.waiter = null;
        signals.forEach(function (name) {
          process.removeListener(name, onSignal);
        });
      };
      var onSignal = function (name) {
        _raise(numbers[name]);
        if (woken) return;
        release();
        HEAP32[pnum >> 2] = 0;
        wakeUp(ERRNO_CODES.EINTR);
      };
      input.waiter = function () {
        if (woken) return;
        release();
        wakeUp(give());
      };
      signals.forEach(function (name) {
        process.on(name, onSignal);
      });
      // A read that a signal cut short is still under way: its bytes come to this wait.
      if (input.waiting) return;
      input.waiting = true;
      var buffer = Buffer.alloc(4096);
      fs.read(0, buffer, 0, buffer.length, null, function (error, got) {
        input.waiting = false;
        store(error, buffer, got);
        if (input.waiter !== null) input.waiter();
      });
    });
  },
  // A reader that has gone away ends node by SIGPIPE, as it ends the native program. Node
  // ignores SIGPIPE; a listener added and taken away again leaves the signal its default action.
  emecalc_node_end_by_broken_pipe: function () {
    var ignore = function () {};
    process.on('SIGPIPE', ignore);
    process.removeListener('SIGPIPE', ignore);
    process.kill(process.pid, 'SIGPIPE');
  },
});
