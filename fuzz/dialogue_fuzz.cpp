// The whole dialogue fed arbitrary bytes as redirected input: it must always come to one of its
// three ends, without touching memory it does not own.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "dialogue/dialogue.h"
#include "support/scripted_console.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  emecalc::testing::ScriptedKeys keys(/*is_console=*/false);
  emecalc::testing::RecordingDisplay display(/*is_console=*/false);
  keys.Later(std::string(reinterpret_cast<const char*>(data), size));
  emecalc::Console console{{}, {}, display};
  const int status =
      emecalc::ExitStatus(emecalc::testing::Drive(console, keys, emecalc::RunDialogue(console)));
  if (status != 0 && status != 1 && status != 130) std::abort();
  if (display.ends != 1) std::abort();
  return 0;
}
