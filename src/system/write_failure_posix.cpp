#include "system/write_failure.h"

#include <unistd.h>

#include <csignal>

#include "runtime/program_exit.h"

#ifdef __EMSCRIPTEN__
// Built with Emscripten, the only program that writes is the node entry; its JavaScript ends
// node by SIGPIPE (src/web/node_library.js).
extern "C" void emecalc_node_end_by_broken_pipe();
#endif

namespace emecalc {

void EndByBrokenPipe() {
#ifdef __EMSCRIPTEN__
  emecalc_node_end_by_broken_pipe();  // node ignores SIGPIPE: raise alone would not end it
#endif
  std::signal(SIGPIPE, SIG_DFL);
  sigset_t pipe_signal;
  sigemptyset(&pipe_signal);
  sigaddset(&pipe_signal, SIGPIPE);
  sigprocmask(SIG_UNBLOCK, &pipe_signal, nullptr);
  raise(SIGPIPE);
  _exit(kExitOnBrokenPipe);  // only if the signal could not end the process
}

}  // namespace emecalc
