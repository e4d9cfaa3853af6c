// What a user feels of the program on a terminal, measured on a pseudo-terminal through the
// end-to-end harness: start-up time, bytes sent for the screens and for a typed character,
// processor time while the program waits for a key, and peak memory. Each figure is the
// median of repeated runs; the table goes to standard output, progress to standard error.
//
//   terminal_bench [--runs N] [--idle-seconds S] [--wire-runs N] [--wire-only]
//                  [--start-runs N] [--start-only] [--program PATH] [--dump DIR]
//
// --dump writes the bytes the program sent for each screen of the first run into DIR, for a
// look at what went over the wire.

#include <sys/types.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "expected_screens.h"
#include "pty_terminal.h"
#include "screen_minimum.h"

namespace emecalc::bench {
namespace {

using Clock = std::chrono::steady_clock;
using e2e::PtyOptions;
using e2e::PtyProgram;

// The program's screen, at the terminal's top left.
constexpr int kRows = 25;
// The cases of PrintWireTable that start on a larger terminal are resized to these two values, so
// they must match the size the screen checks count rows for.
constexpr int kColumns = 80;

// ---- Running the program ----------------------------------------------------------------

[[noreturn]] void Fail(const std::string& what) { throw std::runtime_error(what); }

// Turns a wait that ran out into an exception. It unwinds through Main to main, so one failed step
// ends the whole benchmark with status 1 instead of leaving a figure out of the medians.
void Expect(bool holds, const std::string& what) {
  if (!holds) Fail(what);
}

// Compares whole rows with the expected text, so it suits WaitFor as a condition to ask again and
// again: it stays false while the screen is half drawn. The pause prompt is checked last.
bool ShowsIntroduction(const PtyProgram& program) {
  for (std::size_t line = 0; line < e2e::kIntroduction.size(); ++line) {
    std::string_view text = e2e::kIntroduction[line];
    // The comparison is exact, and one blank at the end of an expected line is not part of what
    // RowText must return for it.
    if (text.ends_with(' ')) text.remove_suffix(1);
    // Screen rows count from 1 and the array from 0: kIntroduction[0] belongs to row 1.
    if (program.RowText(static_cast<int>(line) + 1) != text) return false;
  }
  for (int i = 1; i <= 9; ++i) {
    // The row must hold the label and nothing after it. A label followed by a value fails here,
    // which keeps a results screen from passing as the introduction.
    if (program.RowText(e2e::LabelRow(i)) !=
        e2e::Indented(e2e::kLabels[static_cast<std::size_t>(i - 1)], e2e::kLabelColumn))
      return false;
  }
  // The results screen has the same prompt on the same row, so the nine label rows have to tell
  // the two screens apart.
  return program.RowText(22) == e2e::Indented(e2e::kPausePrompt, e2e::kLabelColumn);
}

// The same nine rows as in the introduction, but each label must now be followed directly by its
// result from the worked example. One different digit keeps the condition false until the wait
// gives up.
bool ShowsResults(const PtyProgram& program) {
  for (int i = 1; i <= 9; ++i) {
    const auto index = static_cast<std::size_t>(i - 1);
    const std::string line =
        std::string(e2e::kLabels[index]) + std::string(e2e::kWorkedExampleResults[index]);
    // Label and result are joined before the indent is added, so the result has to start in the
    // column right after the label's text.
    if (program.RowText(e2e::LabelRow(i)) != e2e::Indented(line, e2e::kLabelColumn)) return false;
  }
  return program.RowText(22) == e2e::Indented(e2e::kPausePrompt, e2e::kLabelColumn);
}

// The processor time the process has used so far (user and system), from its CPU clock.
std::chrono::nanoseconds ProcessorTime(pid_t pid) {
  // The clock belongs to the other process, so the benchmark's own work is not in it. The second
  // call runs only when the first has returned 0, so the clock id is never used unset. The process
  // must still exist.
  clockid_t clock{};
  timespec used{};
  if (clock_getcpuclockid(pid, &clock) != 0 || clock_gettime(clock, &used) != 0)
    Fail("cannot read the processor time of process " + std::to_string(pid));
  // Seconds and the nanosecond remainder are added up: 2 s and 5,000,000 ns give 2,005,000,000 ns.
  return std::chrono::seconds(used.tv_sec) + std::chrono::nanoseconds(used.tv_nsec);
}

// The process's peak resident memory so far (VmHWM), in kB.
long PeakResidentKb(pid_t pid) {
  // The kernel's text file about the process, one "name: value" a line. The figure has to be read
  // while the process is alive, which is why MeasureRun asks for it before answering the closing
  // question.
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    // The name with its colon is 6 characters long, so the number is read from the seventh on;
    // strtol skips the blanks before it and stops at the unit.
    if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  }
  // Reached when no line matched, and also when the file could not be opened, since getline then
  // fails at once. Fail does not return, so no return value is needed here.
  Fail("no VmHWM for process " + std::to_string(pid));
}

// Does nothing without a folder, so callers need not ask whether --dump was given. The folder must
// exist already: opening the stream creates the file, not the directory.
void Dump(const std::optional<std::string>& folder, const std::string& name,
          std::string_view bytes) {
  if (!folder) return;
  // Binary mode keeps the escape sequences and line ends as they were sent. The stream is a
  // temporary, so the file is closed at the end of this statement.
  std::ofstream(*folder + "/" + name, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The figures of one run of the worked example, from start to the closing question.
struct RunFigures {
  // Wall-clock time from just before the program is started until the harness has seen the full
  // introduction.
  double start_ms = 0;
  double start_processor_ms = 0;  // of which the program's own processor time
  std::size_t introduction_bytes = 0;
  ScreenMinimum introduction_minimum;
  // The characters of all nine entries in the order typed; Main pools them over the runs before
  // taking the median.
  std::vector<std::size_t> character_bytes;  // one for each typed character of the entries
  std::size_t results_bytes = 0;
  ScreenMinimum results_minimum;
  long peak_resident_kb = 0;
};

// The worked example typed one character at a time, each echo waited for.
RunFigures MeasureRun(const std::optional<std::string>& dump) {
  RunFigures figures;
  // Taken before the constructor, so that launching the program is part of the start-up time.
  const auto started = Clock::now();
  PtyProgram program;
  Expect(program.WaitFor([&] { return ShowsIntroduction(program); }),
         "the introduction screen did not appear");
  // Read before the wait for the program to become idle; after it, the figure would include time
  // the user no longer sees as start-up.
  figures.start_ms = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
  figures.start_processor_ms =
      std::chrono::duration<double, std::milli>(ProcessorTime(program.pid())).count();
  Expect(program.WaitUntilWaitingForKey(), "the program did not wait at the introduction");
  // The counter runs from the start of the program, so here it is the introduction's figure
  // without a subtraction. The wait before it lets bytes sent after the last visible cell be
  // counted too.
  figures.introduction_bytes = program.output_bytes();
  // The program starts on a fresh terminal, so the minimum starts from the default colours as
  // well.
  figures.introduction_minimum = MinimalScreenBytes(program, Pen{});
  Dump(dump, "introduction.bytes", program.output());

  program.Type(" ");
  // The question mark and its blank stand in the two columns before the entry, so their arrival
  // shows that the first entry is open.
  Expect(program.WaitForText(e2e::LabelRow(1), e2e::EntryColumn(1) - 2, "? "),
         "the entry screen did not appear");
  Expect(program.WaitUntilWaitingForKey(), "the program did not wait in the first entry");
  for (int i = 1; i <= 9; ++i) {
    const std::string_view entry = e2e::kWorkedExampleEntries[static_cast<std::size_t>(i - 1)];
    for (std::size_t k = 0; k < entry.size(); ++k) {
      // Each character is charged with the growth of the counter from here until the program waits
      // again.
      const std::size_t before = program.output_bytes();
      program.Type(entry.substr(k, 1));
      // The whole entry so far is compared, not just the new character: for an entry of three
      // characters the checks are for the first one, then two, then all three.
      Expect(program.WaitForText(e2e::LabelRow(i), e2e::EntryColumn(i), entry.substr(0, k + 1)),
             "a typed character was not echoed");
      // The echo can be on the screen before the program has finished sending, for instance a last
      // cursor motion. Reading the counter without this wait could push those bytes into the next
      // character's figure.
      Expect(program.WaitUntilWaitingForKey(), "the program did not wait after a character");
      figures.character_bytes.push_back(program.output_bytes() - before);
      // One sample is enough for a look at the wire: the first character of the first entry. The
      // byte count taken before typing serves as the offset into the output.
      if (i == 1 && k == 0) Dump(dump, "character.bytes", program.output().substr(before));
    }
    // Used after the ninth entry only, where Enter brings up the results; the other Enters are not
    // measured.
    const std::size_t before = program.output_bytes();
    program.Type("\r");
    // Enter after entry i opens entry i + 1, whose label is kLabels[i] because the array counts
    // from 0: after the first entry, row LabelRow(2) must show kLabels[1].
    if (i < 9) {
      Expect(program.WaitForText(e2e::LabelRow(i + 1), e2e::kLabelColumn,
                                 e2e::kLabels[static_cast<std::size_t>(i)]),
             "the next entry did not appear");
      Expect(program.WaitUntilWaitingForKey(), "the program did not wait in an entry");
      continue;
    }
    Expect(program.WaitFor([&] { return ShowsResults(program); }),
           "the results screen did not appear");
    Expect(program.WaitUntilWaitingForKey(), "the program did not wait at the results");
    figures.results_bytes = program.output_bytes() - before;
    Dump(dump, "results.bytes", program.output().substr(before));
  }
  // The entry screen's pen: light cyan on red, as the introduction's text.
  figures.results_minimum = MinimalScreenBytes(program, Pen{14, 1, false});

  program.Type(" ");
  Expect(program.WaitForText(12, 27, e2e::kClosingQuestion), "the closing question did not appear");
  Expect(program.WaitUntilWaitingForKey(), "the program did not wait at the closing question");
  // Peak memory never falls, so reading it at the last screen covers the whole run, and the
  // process is still there to be asked.
  figures.peak_resident_kb = PeakResidentKb(program.pid());
  program.Type("n\r");
  Expect(program.WaitForExit() == 0, "the program did not end normally");
  return figures;
}

// Processor time of each of several programs while each waits idle_seconds at the
// introduction's pause and then idle_seconds in the first line entry; in ms.
std::vector<double> MeasureIdle(int programs, int idle_seconds) {
  std::vector<std::unique_ptr<PtyProgram>> running;
  for (int p = 0; p < programs; ++p) running.push_back(std::make_unique<PtyProgram>());
  // Keeps reading what the programs send (nothing, normally) while they wait.
  auto idle = [&] {
    // The end is checked between rounds of about 100 ms, so a wait may last slightly longer than
    // idle_seconds.
    const auto until = Clock::now() + std::chrono::seconds(idle_seconds);
    while (Clock::now() < until) {
      for (auto& program : running)
        program->WaitFor([] { return false; }, std::chrono::milliseconds(0));
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  };
  std::vector<std::chrono::nanoseconds> used(running.size(), std::chrono::nanoseconds(0));
  // All programs wait through the same idle period, so eight of them take no longer than one. The
  // difference of two clock readings leaves out what each used earlier, and += adds the second
  // wait to the first.
  auto measure = [&] {
    std::vector<std::chrono::nanoseconds> before;
    for (auto& program : running) before.push_back(ProcessorTime(program->pid()));
    idle();
    for (std::size_t p = 0; p < running.size(); ++p)
      used[p] += ProcessorTime(running[p]->pid()) - before[p];
  };
  // Every program must have settled before the clocks are read, or the end of its start-up would
  // be counted as idling.
  for (auto& program : running) {
    Expect(program->WaitFor([&] { return ShowsIntroduction(*program); }) &&
               program->WaitUntilWaitingForKey(),
           "the program did not wait at the introduction");
  }
  measure();
  // The blank and the drawing of the entry screen fall between the two measurements and are in
  // neither.
  for (auto& program : running) {
    program->Type(" ");
    Expect(program->WaitForText(e2e::LabelRow(1), e2e::EntryColumn(1) - 2, "? ") &&
               program->WaitUntilWaitingForKey(),
           "the program did not wait in the first entry");
  }
  measure();
  std::vector<double> milliseconds;
  for (auto& program : running) {
    // The size before the push is the index of the current program: the first reads used[0], the
    // second used[1].
    milliseconds.push_back(
        std::chrono::duration<double, std::milli>(used[milliseconds.size()]).count());
    // The clocks have been read, so nothing is lost by ending the program without its closing
    // question.
    program->Signal(SIGKILL);
  }
  return milliseconds;
}

// ---- Bytes on every size and colour depth -----------------------------------------------

// One terminal the wire figures are taken on.
struct WireCase {
  // Handed to the program's pseudo-terminal as its terminal type; the wire member has to describe
  // the same terminal, since the minimum is worked out from it.
  std::string term;
  int rows = 25;
  int columns = 80;
  bool resized_to_screen = false;  // started at rows x columns, then resized to 80 x 25
  // Both abilities are on by default. A case for a terminal without them must switch them off, or
  // its minimum would be lower than that terminal can reach.
  WireTerminal wire;
};

// The bytes of one run on a terminal: the three screens with their minimums, a typed
// character at the end of the line, an insert in mid-line and a Backspace in mid-line.
struct WireFigures {
  // In a resized case this holds the redraw after the resize, not the first drawing.
  std::size_t introduction_bytes = 0;
  ScreenMinimum introduction_minimum;
  std::size_t entry_bytes = 0;
  ScreenMinimum entry_minimum;
  std::vector<std::size_t> character_bytes;
  std::size_t insert_bytes = 0;
  std::size_t backspace_bytes = 0;
  std::size_t results_bytes = 0;
  ScreenMinimum results_minimum;
};

// Bytes sent from the moment before the step until the program waits again.
template <typename Step, typename Shown>
std::size_t BytesOf(PtyProgram& program, Step step, Shown shown, const char* what) {
  // The order matters: the counter is read before the step and again only once the result is shown
  // and the program waits, so the figure covers the complete answer.
  const std::size_t before = program.output_bytes();
  step();
  // The condition should become true through the step alone. If it already held before, this wait
  // would end at once and only the wait for a key would be left to cover the answer.
  Expect(program.WaitFor(shown), std::string(what) + " did not appear");
  Expect(program.WaitUntilWaitingForKey(), std::string("the program did not wait after ") + what);
  return program.output_bytes() - before;
}

// One run on one terminal: introduction, entry screen, three typed characters, an insert and a
// Backspace, the other eight entries, results. Each minimum is taken directly after its screen has
// settled, because MinimalScreenBytes reads what the emulator shows at that moment.
WireFigures MeasureWire(const WireCase& c) {
  PtyOptions options;
  options.term = c.term;
  options.rows = c.rows;
  options.columns = c.columns;
  PtyProgram program(options);
  WireFigures figures;
  Expect(program.WaitFor([&] { return ShowsIntroduction(program); }),
         "the introduction screen did not appear");
  Expect(program.WaitUntilWaitingForKey(), "the program did not wait at the introduction");
  figures.introduction_bytes = program.output_bytes();
  // The introduction already stood on the screen before the resize, so its text alone proves
  // nothing. The condition therefore also asks for new output, and the figure of the first drawing
  // is replaced by that of the redraw.
  if (c.resized_to_screen) {
    const std::size_t before = program.output_bytes();
    figures.introduction_bytes = BytesOf(
        program, [&] { program.Resize(kRows, kColumns); },
        [&] { return program.output_bytes() > before && ShowsIntroduction(program); },
        "the introduction after the resize");
  }
  figures.introduction_minimum = MinimalScreenBytes(program, Pen{}, c.wire);

  const int row = e2e::LabelRow(1);
  const int column = e2e::EntryColumn(1);
  figures.entry_bytes = BytesOf(
      program, [&] { program.Type(" "); }, [&] { return program.Text(row, column - 2, 2) == "? "; },
      "the entry screen");
  figures.entry_minimum = MinimalScreenBytes(program, Pen{}, c.wire);
  // Three characters, so that the edits below have two cells to the right of the cursor to move.
  const std::string_view typed = "500";
  for (std::size_t k = 0; k < typed.size(); ++k) {
    figures.character_bytes.push_back(BytesOf(
        program, [&] { program.Type(typed.substr(k, 1)); },
        [&] {
          return program.Text(row, column, static_cast<int>(k + 1)) == typed.substr(0, k + 1);
        },
        "a typed character"));
  }
  // 5|00 in insert mode: 7 makes 57|00; Backspace makes 5|00 again. Three cells change each time.
  program.Press(VTERM_KEY_LEFT);
  program.Press(VTERM_KEY_LEFT);
  program.Type("\x12");  // Ctrl-R: insert mode, which every terminal can type
  // Typing 500 leaves the cursor at column + 3, and two Lefts bring it to column + 1. Waiting for
  // that here keeps the bytes of the motions out of the insert's figure.
  Expect(program.WaitFor([&] { return program.Cursor().column == column + 1; }) &&
             program.WaitUntilWaitingForKey(),
         "the cursor did not reach the second character");
  figures.insert_bytes = BytesOf(
      program, [&] { program.Type("7"); },
      [&] {
        // Text and cursor are both checked: the four cells can be right while the cursor is still
        // on its way back to the place after the 7.
        return program.Text(row, column, 4) == "5700" && program.Cursor().column == column + 2;
      },
      "an inserted character");
  figures.backspace_bytes = BytesOf(
      program, [&] { program.Press(VTERM_KEY_BACKSPACE); },
      [&] {
        // The blank in the expected text is the fourth cell, which held the last 0 of 5700 and
        // must have been cleared.
        return program.Text(row, column, 4) == "500 " && program.Cursor().column == column + 1;
      },
      "a Backspace");
  // The entry reads 500 again after the Backspace, so the run goes on with the value first typed;
  // ShowsResults later compares all nine rows with the worked example.
  program.Press(VTERM_KEY_ENTER);
  for (int i = 2; i <= 9; ++i) {
    Expect(program.WaitForText(e2e::LabelRow(i), e2e::EntryColumn(i) - 2, "? "),
           "the next entry did not appear");
    // These entries are typed whole, since the figures for single characters come from the first
    // entry.
    program.Type(e2e::kWorkedExampleEntries[static_cast<std::size_t>(i - 1)]);
    Expect(program.WaitForText(e2e::LabelRow(i), e2e::EntryColumn(i),
                               e2e::kWorkedExampleEntries[static_cast<std::size_t>(i - 1)]),
           "an entry was not echoed");
    Expect(program.WaitUntilWaitingForKey(), "the program did not wait in an entry");
    // The Enter of the ninth entry is held back: BytesOf sends it below, so that its answer is
    // counted as the results screen.
    if (i < 9) program.Press(VTERM_KEY_ENTER);
  }
  figures.results_bytes = BytesOf(
      program, [&] { program.Press(VTERM_KEY_ENTER); }, [&] { return ShowsResults(program); },
      "the results screen");
  figures.results_minimum = MinimalScreenBytes(program, Pen{}, c.wire);
  // No closing question here: the program is killed and its exit status ignored, as the run has
  // all its figures.
  program.Signal(SIGKILL);
  program.WaitForExit();
  return figures;
}

// Takes its own copy, so sorting leaves the caller's order alone. No values give 0; an even count
// gives the mean of the middle two, worked out in double: 3, 5, 8, 10 give 6.5 even for
// whole-number types.
template <typename T>
double Median(std::vector<T> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  if (values.size() % 2 == 1) return static_cast<double>(values[middle]);
  return (static_cast<double>(values[middle - 1]) + static_cast<double>(values[middle])) / 2;
}

// The format must hold exactly one conversion, for a double; text around it is allowed, as in
// "%.2f ms / ". The result is cut at 63 characters.
std::string Format(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// One table row of four cells. The verdict is only printed: a missed budget does not change the
// exit status.
void Row(const std::string& figure, const std::string& measured, const std::string& budget,
         bool met) {
  std::printf("| %s | %s | %s | %s |\n", figure.c_str(), measured.c_str(), budget.c_str(),
              met ? "met" : "MISSED");
}

// The share of the sequences is what the text leaves of the minimum. With 1250 bytes sent, a
// minimum of 1000 and 800 of text, the row shows 200 of sequences and 1.25 x, which is met. The
// unrounded ratio decides, so 1.304 prints as 1.30 and still misses.
void ScreenRow(const std::string& name, double bytes, double minimum_text, double minimum) {
  const double ratio = bytes / minimum;
  Row("bytes sent for the whole " + name + " screen",
      Format("%.0f", bytes) + " (minimum " + Format("%.0f", minimum) + ": " +
          Format("%.0f", minimum_text) + " of text, " + Format("%.0f", minimum - minimum_text) +
          " of sequences; " + Format("%.2f", ratio) + " x)",
      "<= 1.3 x minimum", ratio <= 1.3);
}

// The wire figures of every terminal: each screen against its minimum (<= 1.3 x), a typed
// character (<= 12), an insert and a Backspace in mid-line (<= 1.5 x the three cells that change
// plus one CUP to the edit position, 8 bytes there: 12).
void PrintWireTable(int runs) {
  // Three cases for each terminal: exactly the size of the screen, a larger terminal, and a larger
  // one resized to the screen's size. Rows come before columns here, while the printed table gives
  // columns first. Empty braces keep both abilities of WireTerminal; the screen cases switch both
  // off.
  const std::vector<WireCase> cases = {
      {"xterm-256color", 25, 80, false, {}},
      {"xterm-256color", 40, 120, false, {}},
      {"xterm-256color", 30, 100, true, {}},
      {"xterm", 25, 80, false, {}},
      {"xterm", 40, 120, false, {}},
      {"xterm", 30, 100, true, {}},
      {"screen", 25, 80, false, {false, false}},
      {"screen", 40, 120, false, {false, false}},
      {"screen", 30, 100, true, {false, false}},
      {"linux", 25, 80, false, {}},
      {"linux", 40, 120, false, {}},
      {"linux", 30, 100, true, {}},
  };
  // 1.5 * 3 + 8 is 12.5: an edit of 12 bytes meets the budget and one of 13 misses it.
  constexpr double kEditBudget = 1.5 * 3 + 8;
  std::printf(
      "\n| TERM | size | introduction | entry screen | results | character | insert | "
      "Backspace | |\n|---|---|---|---|---|---|---|---|---|\n");
  for (const WireCase& c : cases) {
    std::fprintf(stderr, "bytes on %s, %d x %d%s\n", c.term.c_str(), c.columns, c.rows,
                 c.resized_to_screen ? ", resized to 80 x 25" : "");
    std::vector<WireFigures> all;
    for (int run = 0; run < runs; ++run) all.push_back(MeasureWire(c));
    // The field is a function that picks one figure from a run, so the same code serves plain
    // counts and the totals of minimums.
    auto median_of = [&](auto field) {
      std::vector<double> values;
      for (const WireFigures& figures : all) values.push_back(static_cast<double>(field(figures)));
      return Median(values);
    };
    bool met = true;
    // Besides making the cell's text it lowers met when the screen is over 1.3 times its minimum,
    // so all three calls must come before the row is printed. Sent 1300 against 1000 reads "1300 /
    // 1000 = 1.30".
    auto screen = [&](auto bytes, auto minimum) {
      const double sent = median_of(bytes);
      const double least = median_of(minimum);
      met = met && sent <= 1.3 * least;
      return Format("%.0f", sent) + " / " + Format("%.0f", least) + " = " +
             Format("%.2f", sent / least);
    };
    const std::string introduction =
        screen([](const WireFigures& f) { return f.introduction_bytes; },
               [](const WireFigures& f) { return f.introduction_minimum.total(); });
    const std::string entry = screen([](const WireFigures& f) { return f.entry_bytes; },
                                     [](const WireFigures& f) { return f.entry_minimum.total(); });
    const std::string results =
        screen([](const WireFigures& f) { return f.results_bytes; },
               [](const WireFigures& f) { return f.results_minimum.total(); });
    std::vector<std::size_t> characters;
    for (const WireFigures& figures : all)
      characters.insert(characters.end(), figures.character_bytes.begin(),
                        figures.character_bytes.end());
    // The largest character of all runs, not the median: a single one above 12 bytes makes the row
    // miss. The list is not empty, as there is at least one run and each gives three characters.
    const double character =
        static_cast<double>(*std::max_element(characters.begin(), characters.end()));
    const double insert = median_of([](const WireFigures& f) { return f.insert_bytes; });
    const double backspace = median_of([](const WireFigures& f) { return f.backspace_bytes; });
    met = met && character <= 12 && insert <= kEditBudget && backspace <= kEditBudget;
    std::printf("| %s | %d x %d%s | %s | %s | %s | %.0f | %.0f | %.0f | %s |\n", c.term.c_str(),
                c.columns, c.rows, c.resized_to_screen ? " to 80 x 25" : "", introduction.c_str(),
                entry.c_str(), results.c_str(), character, insert, backspace,
                met ? "met" : "MISSED");
  }
}

// The time from the start of a program on the pseudo-terminal to the full introduction
// screen, in milliseconds; the program is then ended.
double StartUpMs(const std::string& path) {
  PtyOptions options;
  options.program = path;
  // The clock starts after the options are filled in and right before the launch, the same way for
  // both programs compared.
  const auto started = Clock::now();
  PtyProgram program(options);
  Expect(program.WaitFor([&] { return ShowsIntroduction(program); }),
         "the introduction screen did not appear: " + path);
  // Read before the program is ended, so that killing it and waiting for its exit stay out of the
  // figure. That wait also keeps this program from running alongside the next one timed.
  const double ms = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
  program.Signal(SIGKILL);
  program.WaitForExit();
  return ms;
}

// Start-up to the introduction, the program's against the minimal C program of
// bench/curses_introduction.c, in runs that take turns: the medians and their ratio.
void PrintStartUpAgainstCurses(int runs, const std::string& program) {
  // Taking turns spreads slow changes in the machine's load over both lists. The other program has
  // to draw the same introduction, as StartUpMs accepts nothing else.
  std::vector<double> ours;
  std::vector<double> peer;
  for (int run = 0; run < runs; ++run) {
    ours.push_back(StartUpMs(program));
    peer.push_back(StartUpMs(EMECALC_CURSES_INTRODUCTION));
  }
  // A ratio of medians, not a median of ratios: 11 ms against 10 ms gives 1.10, within the budget.
  const double ratio = Median(ours) / Median(peer);
  Row("start-up to the introduction against a minimal C ncurses program",
      Format("%.2f ms / ", Median(ours)) + Format("%.2f ms = ", Median(peer)) +
          Format("%.2f", ratio),
      "<= 1.15", ratio <= 1.15);
}

// Returns 0 when the measurements were made, whatever the verdicts in the table, and 2 for
// arguments it does not accept; failures during a run leave as exceptions.
int Main(int argc, char** argv) {
  int runs = 11;
  int idle_seconds = 10;
  int wire_runs = 3;
  int start_runs = 41;
  bool wire_only = false;
  bool start_only = false;
  std::string program = e2e::ProgramPath();
  std::optional<std::string> dump;
  for (int a = 1; a < argc; ++a) {
    const std::string_view argument = argv[a];
    // An option with a value matches only when another argument follows, which ++a then takes. A
    // trailing --runs without its number therefore ends in the usage message.
    if (argument == "--runs" && a + 1 < argc) {
      runs = std::atoi(argv[++a]);
    } else if (argument == "--idle-seconds" && a + 1 < argc) {
      idle_seconds = std::atoi(argv[++a]);
    } else if (argument == "--wire-only") {
      wire_only = true;
    } else if (argument == "--wire-runs" && a + 1 < argc) {
      wire_runs = std::atoi(argv[++a]);
    } else if (argument == "--start-only") {
      start_only = true;
    } else if (argument == "--program" && a + 1 < argc) {
      program = argv[++a];  // another build of the program, for the start-up comparison
    } else if (argument == "--start-runs" && a + 1 < argc) {
      start_runs = std::atoi(argv[++a]);
    } else if (argument == "--dump" && a + 1 < argc) {
      dump = argv[++a];
    } else {
      std::fprintf(
          stderr,
          "usage: %s [--runs N] [--idle-seconds S] [--wire-runs N] [--wire-only] [--start-runs N] "
          "[--start-only] [--program PATH] [--dump DIR]\n",
          argv[0]);
      return 2;
    }
  }
  // atoi gives 0 for text that is not a number, so such a value is refused here too. At least one
  // run is also what the medians and the largest character further down depend on.
  if (runs < 1 || idle_seconds < 1 || wire_runs < 1 || start_runs < 1) return 2;
  // Checked first, so it wins when both --start-only and --wire-only are given.
  if (start_only) {
    PrintStartUpAgainstCurses(start_runs, program);
    return 0;
  }
  if (wire_only) {
    PrintWireTable(wire_runs);
    return 0;
  }

  std::vector<RunFigures> all;
  for (int run = 0; run < runs; ++run) {
    std::fprintf(stderr, "run %d of %d\n", run + 1, runs);
    // Dumping in the first run alone keeps later runs from writing over its files.
    all.push_back(MeasureRun(run == 0 ? dump : std::nullopt));
  }
  // With the default of 11 runs, 8 programs wait together.
  const int idle_programs = std::min(runs, 8);
  std::fprintf(stderr, "waiting %d s at a pause and %d s in line entry, %d programs at once\n",
               idle_seconds, idle_seconds, idle_programs);
  const std::vector<double> idle_ms = MeasureIdle(idle_programs, idle_seconds);

  auto median_of = [&](auto field) {
    std::vector<double> values;
    for (const RunFigures& figures : all) values.push_back(static_cast<double>(field(figures)));
    return Median(values);
  };
  std::vector<std::size_t> characters;
  for (const RunFigures& figures : all)
    characters.insert(characters.end(), figures.character_bytes.begin(),
                      figures.character_bytes.end());

  const double start_ms = median_of([](const RunFigures& f) { return f.start_ms; });
  const double processor_ms = median_of([](const RunFigures& f) { return f.start_processor_ms; });
  Row("time from start to the full introduction screen",
      Format("%.1f ms", start_ms) + " (processor time " + Format("%.1f ms", processor_ms) + ")",
      "<= 15 ms", start_ms <= 15);
  PrintStartUpAgainstCurses(start_runs, program);
  ScreenRow("introduction", median_of([](const RunFigures& f) { return f.introduction_bytes; }),
            median_of([](const RunFigures& f) { return f.introduction_minimum.text; }),
            median_of([](const RunFigures& f) { return f.introduction_minimum.total(); }));
  // The median decides the verdict and the largest is shown beside it for information; the wire
  // table is stricter and judges by the largest.
  const double character = Median(characters);
  Row("bytes sent for one typed character of an entry",
      Format("%.0f", character) + " (largest " +
          Format("%.0f",
                 static_cast<double>(*std::max_element(characters.begin(), characters.end()))) +
          ")",
      "<= 12", character <= 12);
  ScreenRow("results", median_of([](const RunFigures& f) { return f.results_bytes; }),
            median_of([](const RunFigures& f) { return f.results_minimum.text; }),
            median_of([](const RunFigures& f) { return f.results_minimum.total(); }));
  // Each value is the sum of a program's two waits, so the budget of 20 ms covers both together.
  const double idle = Median(idle_ms);
  Row("processor time while waiting " + std::to_string(idle_seconds) + " s at a pause and " +
          std::to_string(idle_seconds) + " s in line entry",
      Format("%.3f ms", idle), "<= 20 ms in all", idle <= 20);
  // VmHWM is in kB, so the limit of 6 MB stands for 6144 kB.
  const double peak_mb = median_of([](const RunFigures& f) { return f.peak_resident_kb; }) / 1024;
  Row("peak resident memory (VmHWM)", Format("%.2f MB", peak_mb), "<= 6 MB", peak_mb <= 6);
  PrintWireTable(wire_runs);
  return 0;
}

}  // namespace
}  // namespace emecalc::bench

// Everything thrown by Fail ends here. The message goes to standard error, apart from the table
// rows already printed, and status 1 tells a failed measurement from the 2 of wrong arguments.
int main(int argc, char** argv) {
  try {
    return emecalc::bench::Main(argc, argv);
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "\nterminal_bench: %s\n", failure.what());
    return 1;
  }
}
