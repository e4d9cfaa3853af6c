// The node entry's side of its standard input (emecalc_node_read in web_node_main.cpp). Reads of
// descriptor 0 go through node's own asynchronous read, so that node's event loop goes on while
// the program waits for input: each piece read is handed to the program (emecalc_node_input),
// and SIGINT, SIGTERM and SIGHUP reach it meanwhile as they reach the native one: the signal is
// raised in the program (its handler notes it) and a turn of the program takes it
// (emecalc_node_signal). Only while the program waits for input are the signals listened for:
// otherwise they keep their default action, so that one arriving while a write is blocked ends
// node at once.
mergeInto(LibraryManager.library, {
  $emecalcInput: {
    reading: false,   // a read of node is under way
    listening: null,  // the listener of the signals, while the program waits
  },
  emecalc_node_read__deps: ['$emecalcInput', '$ERRNO_CODES', 'raise'],
  emecalc_node_read: function (into, room) {
    var input = emecalcInput;
    var fs = require('fs');
    var signals = ['SIGINT', 'SIGTERM', 'SIGHUP'];
    var numbers = {SIGINT: 2, SIGTERM: 15, SIGHUP: 1};
    var stopListening = function () {
      if (input.listening === null) return;
      var listener = input.listening;
      input.listening = null;
      signals.forEach(function (name) {
        process.removeListener(name, listener);
      });
    };
    if (input.listening === null) {
      input.listening = function (name) {
        stopListening();
        _raise(numbers[name]);
        _emecalc_node_signal();
      };
      signals.forEach(function (name) {
        process.on(name, input.listening);
      });
    }
    // A read that a signal's turn found still under way brings its bytes to this wait.
    if (input.reading) return;
    input.reading = true;
    var buffer = Buffer.alloc(room);
    fs.read(0, buffer, 0, room, null, function (error, got) {
      input.reading = false;
      stopListening();
      if (error) {
        _emecalc_node_input(-(ERRNO_CODES[error.code] || ERRNO_CODES.EIO));
        return;
      }
      HEAPU8.set(buffer.subarray(0, got), into);
      _emecalc_node_input(got);
    });
  },
  // Node puts /dev/null, opened for reading and writing, in the place of a standard descriptor
  // that is closed when it starts, so a closed standard output looks open to the program. It
  // is told by that: /dev/null's device, and the access mode of node's open (Linux says it in
  // /proc/self/fdinfo; a shell's redirection to /dev/null opens it for writing only). Where
  // that cannot be read, the output counts as open. Only 1<>/dev/null would look the same.
  emecalc_node_output_closed: function () {
    var fs = require('fs');
    try {
      var output = fs.fstatSync(1);
      if (!output.isCharacterDevice() || output.rdev !== fs.statSync('/dev/null').rdev) return 0;
      var flags = /^flags:\s*([0-7]+)/m.exec(fs.readFileSync('/proc/self/fdinfo/1', 'utf8'));
      return flags !== null && (parseInt(flags[1], 8) & 3) === 2 ? 1 : 0;
    } catch (error) {
      return 0;
    }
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
