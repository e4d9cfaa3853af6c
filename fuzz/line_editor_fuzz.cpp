// The line editor fed arbitrary key streams, twice: key by key through EditKey, checking the
// line, the edit position, the screen and the cursor after every key; then as whole entries
// through EditLine on scripted keys that arrive in batches (typed ahead at the console, or
// redirected input), checking every line it returns.
//
// Input: three bytes of set-up, then the keys. Set-up: the column (byte % 81 + 1, 81 being
// past the right edge) and the row (byte % 25 + 1) where the entry begins, and flags: bit 0
// keys from the console (else redirected input), bit 1 the key label line shown. Keys: a
// nonzero byte is that character key; a zero byte takes the next byte as the scan code of an
// extended key (a zero byte at the end is Ctrl-Break). The pair 0, 255 (no key the keyboard
// sends) starts the next batch of keys for EditLine.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/key.h"
#include "console/line_editor.h"
#include "console/screen_output.h"
#include "runtime/run_time_error.h"
#include "support/scripted_console.h"

namespace emecalc {
namespace {

constexpr std::uint8_t kBatchMarkerScan = 255;
constexpr std::size_t kSetUpBytes = 3;

struct Script {
  int start_row = 1;
  int start_column = 1;
  bool keys_are_console = false;
  bool key_label_line_shown = false;
  std::vector<std::vector<Key>> batches;  // never empty; batch markers removed
};

Script ReadScript(const std::uint8_t* data, std::size_t size) {
  Script script;
  script.start_column = data[0] % (kColumns + 1) + 1;
  script.start_row = data[1] % kRows + 1;
  script.keys_are_console = (data[2] & 1U) != 0;
  script.key_label_line_shown = (data[2] & 2U) != 0;
  if (script.key_label_line_shown) script.start_row = std::min(script.start_row, kScrollRows);
  script.batches.emplace_back();
  for (std::size_t i = kSetUpBytes; i < size; ++i) {
    if (data[i] != 0) {
      script.batches.back().push_back(CharacterKey(data[i]));
      continue;
    }
    const std::uint8_t scan = i + 1 < size ? data[++i] : 0;
    if (scan == kBatchMarkerScan) {
      script.batches.emplace_back();
    } else {
      script.batches.back().push_back(ExtendedKey(scan));
    }
  }
  return script;
}

[[noreturn]] void Fail(const char* what, std::size_t key_index) {
  std::fprintf(stderr, "line editor: %s (after key %zu)\n", what, key_index);
  std::abort();
}

// A console whose cursor stands where the script's entry begins.
struct FuzzConsole {
  explicit FuzzConsole(const Script& script) : keys(script.keys_are_console) {
    keys.Attach(console);
    console.state.cursor_row = script.start_row;
    console.state.cursor_column = script.start_column;
    console.state.key_label_line_shown = script.key_label_line_shown;
    DrawKeyLabelLine(console);
  }
  testing::ScriptedKeys keys;
  testing::RecordingDisplay display;
  Console console{{}, {}, display};
};

// The screen row of one of the line's screen rows, as the editor places them.
int LineScreenRow(const LineEditor& editor, int line_row) {
  return line_row == 0 ? editor.start_row : editor.next_row + line_row - 1;
}

// Everything the editor promises after each key: the line within its limit, the edit
// position within the line, the line as drawn on rows 1 to 24 (row 25 also carries the key
// label line) with the cells of longer earlier texts blanked, and the cursor in range.
void CheckEditor(const Console& console, const LineEditor& editor, std::size_t longest,
                 std::size_t key_index) {
  if (editor.line.size() > kMaxLineLength) Fail("line longer than 255 characters", key_index);
  if (editor.position > editor.line.size()) Fail("edit position beyond the line", key_index);
  if (editor.drawn != editor.line.size()) Fail("drawn length differs from the line", key_index);
  for (std::size_t i = 0; i < longest; ++i) {
    const int offset = editor.start_column - 1 + static_cast<int>(i);
    const int row = LineScreenRow(editor, offset / kColumns);
    if (row < 1 || row > kRows) Fail("line drawn outside the screen", key_index);
    if (row == kRows) continue;
    const std::uint8_t expected =
        i < editor.line.size() ? static_cast<std::uint8_t>(editor.line[i]) : ' ';
    const Cell& cell =
        console.state
            .screen[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(offset % kColumns)];
    if (cell.character != expected) Fail("screen differs from the line", key_index);
  }
  const ConsoleState& state = console.state;
  if (state.cursor_row < 1 || state.cursor_row > kRows || state.cursor_column < 1 ||
      state.cursor_column > kColumns + 1) {
    Fail("cursor outside the screen", key_index);
  }
}

// Key by key: a new entry after every Enter and every break, as line entry would begin one.
void EditKeyByKey(const Script& script) {
  FuzzConsole fuzz(script);
  Console& console = fuzz.console;
  LineEditor editor = BeginLine(console);
  std::size_t longest = 0;
  std::size_t key_index = 0;
  for (const std::vector<Key>& batch : script.batches) {
    for (const Key key : batch) {
      ++key_index;
      const EditStep step = EditKey(console, editor, key);
      if (step == EditStep::Break) {
        if (editor.position != editor.line.size()) Fail("break not at the end", key_index);
        if (console.state.cursor_visible) Fail("cursor shown after a break", key_index);
      }
      const bool entry_ended = step != EditStep::Editing;
      longest = std::max(longest, editor.line.size());
      CheckEditor(console, editor, longest, key_index);
      if (entry_ended) {
        NewLine(console);
        editor = BeginLine(console);
        longest = 0;
      }
    }
  }
}

// Whole entries until the keys run out, which ends the last one with "Input past end of file".
void EditWholeLines(const Script& script) {
  FuzzConsole fuzz(script);
  for (const std::vector<Key>& batch : script.batches) fuzz.keys.Later(batch);
  for (std::size_t entry = 1;; ++entry) {
    try {
      const std::string line = testing::Drive(fuzz.console, fuzz.keys, EditLine(fuzz.console));
      if (line.size() > kMaxLineLength) Fail("EditLine gave more than 255 characters", entry);
    } catch (const BreakRequested&) {
    } catch (const RunTimeFailure& failure) {
      if (failure.error != RunTimeError::InputPastEndOfFile) Fail("unexpected failure", entry);
      if (!fuzz.keys.exhausted()) Fail("end of input with keys left", entry);
      return;
    }
    if (fuzz.console.state.cursor_visible) Fail("cursor shown after the entry", entry);
    NewLine(fuzz.console);
  }
}

}  // namespace
}  // namespace emecalc

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < emecalc::kSetUpBytes) return -1;
  const emecalc::Script script = emecalc::ReadScript(data, size);
  emecalc::EditKeyByKey(script);
  emecalc::EditWholeLines(script);
  return 0;
}
