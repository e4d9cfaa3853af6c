// The escape decoding of the terminal keyboard, from readings whose arrival a test scripts,
// and from the key sequences of real terminal descriptions read from a pipe.

#include "terminal/escape_decoder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "terminal/terminal_reader.h"
#include "terminal/terminfo.h"

namespace emecalc {
namespace {

using std::chrono::milliseconds;

// How long the reader waits, inside a key sequence, for the sequence's next byte.
constexpr milliseconds kEscapeDelay{25};

// Readings with their arrival times, handed out as the terminal's reader hands them out: a
// reading is there at once when it has arrived by the time the decoder looks, and inside a
// sequence when it arrives within the escape delay after the reading before it.
class ScriptedReadings : public ReadingSource {
 public:
  struct Arrival {
    int at_ms;
    Reading reading;
  };
  explicit ScriptedReadings(std::vector<Arrival> arrivals) : arrivals_(std::move(arrivals)) {}

  // The decoder looks at the keyboard at this time.
  void LookAt(int ms) {
    now_ = ms;
    last_taken_ = -1;
  }
  bool used_up() const { return next_ == arrivals_.size(); }
  int next_arrival() const { return arrivals_[next_].at_ms; }

  std::optional<Reading> Read() override {
    if (used_up()) return std::nullopt;
    const Arrival& arrival = arrivals_[next_];
    const int deadline = last_taken_ < 0
                             ? now_
                             : std::max(now_, last_taken_ + static_cast<int>(kEscapeDelay.count()));
    if (arrival.at_ms > deadline) return std::nullopt;
    last_taken_ = arrival.at_ms;
    ++next_;
    return arrival.reading;
  }

 private:
  std::vector<ScriptedReadings::Arrival> arrivals_;
  std::size_t next_ = 0;
  int now_ = 0;
  int last_taken_ = -1;
};

// Made-up codes of key sequences for the test's terminal.
constexpr int kCodeUp = 1001;
constexpr int kCodeDown = 1002;
constexpr int kCodeF1 = 1003;
constexpr int kCodeUnknown = 1004;
const KeyCodes kCodes = {
    {kCodeUp, ExtendedKey(72)}, {kCodeDown, ExtendedKey(80)}, {kCodeF1, ExtendedKey(59)}};

ScriptedReadings::Arrival Char(int at_ms, char32_t c) { return {at_ms, Reading{false, c}}; }
ScriptedReadings::Arrival Code(int at_ms, int code) {
  return {at_ms, Reading{true, static_cast<char32_t>(code)}};
}
// A text whose characters all arrive at once.
std::vector<ScriptedReadings::Arrival> Text(int at_ms, std::string_view text) {
  std::vector<ScriptedReadings::Arrival> arrivals;
  for (char c : text) arrivals.push_back(Char(at_ms, static_cast<unsigned char>(c)));
  return arrivals;
}
std::vector<ScriptedReadings::Arrival> Join(
    std::initializer_list<std::vector<ScriptedReadings::Arrival>> parts) {
  std::vector<ScriptedReadings::Arrival> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// Decodes the script, looking at the keyboard each time a reading arrives that was not taken.
DecodedKeys DecodeScript(std::vector<ScriptedReadings::Arrival> arrivals) {
  ScriptedReadings source(std::move(arrivals));
  DecodedKeys decoded;
  while (!source.used_up()) {
    source.LookAt(source.next_arrival());
    EXPECT_TRUE(DecodeWaitingReadings(source, kCodes, decoded));
  }
  return decoded;
}

constexpr Key kEsc = CharacterKey(27);
constexpr Key kUp = ExtendedKey(72);
constexpr Key kDown = ExtendedKey(80);
constexpr Key kO = CharacterKey('O');
constexpr Key kAltF1 = ExtendedKey(104);

TEST(EscapeDecoder, ScriptedReadings) {
  struct Case {
    const char* name;
    std::vector<ScriptedReadings::Arrival> readings;
    std::vector<Key> keys;
  };
  const Case cases[] = {
      {"Esc alone", {Char(0, 27)}, {kEsc}},
      {"Esc, then a letter after the escape delay",
       {Char(0, 27), Char(100, 'a')},
       {kEsc, CharacterKey('a')}},
      // However soon a character follows, an Esc before it is the Esc key: a terminal
      // multiplexer sends a held-back Esc together with the next key.
      {"Esc and a letter together", {Char(0, 27), Char(0, 'a')}, {kEsc, CharacterKey('a')}},
      {"Esc and a letter within the delay",
       {Char(0, 27), Char(20, 'A')},
       {kEsc, CharacterKey('A')}},
      {"Esc and digits together",
       Text(0,
            "\x1b"
            "500"),
       {kEsc, CharacterKey('5'), CharacterKey('0'), CharacterKey('0')}},
      {"Esc twice", {Char(0, 27), Char(0, 27)}, {kEsc, kEsc}},
      {"Esc twice, then a letter",
       Text(0,
            "\x1b\x1b"
            "a"),
       {kEsc, kEsc, CharacterKey('a')}},
      {"an unknown control sequence, then a digit", Text(0, "\x1b[200~5"), {CharacterKey('5')}},
      {"an unknown control sequence with parameters, then a digit",
       Text(0, "\x1b[1;9X7"),
       {CharacterKey('7')}},
      {"an unknown control sequence, then a digit typed later",
       Join({Text(0, "\x1b[99~"), {Char(200, '5')}}),
       {CharacterKey('5')}},
      {"a key inside a control sequence ends it and is kept",
       Join({Text(0, "\x1b[1"), {Code(0, kCodeDown)}}),
       {kDown}},
      {"Esc inside a control sequence ends it and is kept", Text(0, "\x1b[1\x1b"), {kEsc}},
      {"a character inside a control sequence ends it and is kept",
       Text(0, "\x1b[1\x01"),
       {CharacterKey(1)}},
      {"Esc [ alone is dropped", Text(0, "\x1b["), {}},
      {"Esc O alone is Esc and O", Text(0, "\x1bO"), {kEsc, kO}},
      {"Esc O, then a key: Esc, O and the key",
       Join({Text(0, "\x1bO"), {Code(0, kCodeUp)}}),
       {kEsc, kO, kUp}},
      {"Esc O, then Esc: Esc, O and Esc", Text(0, "\x1bO\x1b"), {kEsc, kO, kEsc}},
      {"Esc O, then a letter later: Esc, O and the letter",
       {Char(0, 27), Char(0, 'O'), Char(300, 'x')},
       {kEsc, kO, CharacterKey('x')}},
      {"an unknown Esc O sequence is dropped whole", Text(0, "\x1bOx5"), {CharacterKey('5')}},
      {"Esc before a function key: Alt with it", {Char(0, 27), Code(0, kCodeF1)}, {kAltF1}},
      {"Esc before a key without an Alt form: Esc and the key",
       {Char(0, 27), Code(0, kCodeUp)},
       {kEsc, kUp}},
      {"Esc before a character that is no letter: Esc and the character",
       Text(0, "\x1b!"),
       {kEsc, CharacterKey('!')}},
      {"a key code without a PC key is dropped",
       {Code(0, kCodeUnknown), Char(0, 'z')},
       {CharacterKey('z')}},
      {"a character of code page 437", {Char(0, U'\u00e9')}, {CharacterKey(130)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const DecodedKeys decoded = DecodeScript(c.readings);
    EXPECT_EQ(std::vector<Key>(decoded.keys.begin(), decoded.keys.end()), c.keys);
    EXPECT_EQ(decoded.unshown_characters, 0);
  }
}

TEST(EscapeDecoder, ACharacterTheScreenCannotHoldIsCountedForItsBeep) {
  const DecodedKeys decoded = DecodeScript({Char(0, U'\u4e00'), Char(0, 'a')});
  EXPECT_EQ(std::vector<Key>(decoded.keys.begin(), decoded.keys.end()),
            std::vector<Key>{CharacterKey('a')});
  EXPECT_EQ(decoded.unshown_characters, 1);
}

TEST(EscapeDecoder, NothingToReadIsNoReading) {
  ScriptedReadings source({});
  DecodedKeys decoded;
  EXPECT_FALSE(DecodeWaitingReadings(source, kCodes, decoded));
  EXPECT_TRUE(decoded.keys.empty());
}

// --- The key sequences of real terminal descriptions, read from a pipe ----------------------

// The PC key of each terminal key the keyboard decodes, from the PC BIOS keyboard tables
// (enhanced keyboard) and terminfo's naming of the modified keys: kUP3/kUP4 Alt, kUP5/kUP6
// Ctrl, kf13-24 Shift, kf25-48 Ctrl, kf49-63 Alt.
std::map<std::string, Key> ExpectedKeys() {
  std::map<std::string, Key> keys;
  struct Editing {
    const char* plain;
    const char* shifted;
    const char* stem;
    int scan, ctrl, alt;
  };
  const Editing editing[] = {
      {"kcuu1", "kri", "kUP", 72, 141, 152},   {"kcud1", "kind", "kDN", 80, 145, 160},
      {"kcub1", "kLFT", "kLFT", 75, 115, 155}, {"kcuf1", "kRIT", "kRIT", 77, 116, 157},
      {"khome", "kHOM", "kHOM", 71, 119, 151}, {"kend", "kEND", "kEND", 79, 117, 159},
      {"kpp", "kPRV", "kPRV", 73, 132, 153},   {"knp", "kNXT", "kNXT", 81, 118, 161},
      {"kich1", "kIC", "kIC", 82, 146, 162},   {"kdch1", "kDC", "kDC", 83, 147, 163},
  };
  auto scan = [](int code) { return ExtendedKey(static_cast<std::uint8_t>(code)); };
  for (const Editing& e : editing) {
    const std::string stem = e.stem;
    keys[e.plain] = scan(e.scan);
    keys[e.shifted] = scan(e.scan);
    keys[stem] = scan(e.scan);
    keys[stem + "3"] = keys[stem + "4"] = scan(e.alt);
    keys[stem + "5"] = keys[stem + "6"] = scan(e.ctrl);
  }
  // F1-F10: 59-68; Shift 84-93, Ctrl 94-103, Alt 104-113. F11, F12: 133, 134; Shift 135, 136;
  // Ctrl 137, 138; Alt 139, 140.
  const int f1_to_f10[] = {59, 84, 94, 94, 104, 104};
  const int f11[] = {133, 135, 137, 137, 139, 139};
  for (int n = 1; n <= 63; ++n) {
    const int group = (n - 1) / 12;
    const int key = (n - 1) % 12 + 1;
    keys["kf" + std::to_string(n)] =
        scan(key <= 10 ? f1_to_f10[group] + key - 1 : f11[group] + key - 11);
  }
  keys["kcbt"] = scan(15);
  keys["kent"] = CharacterKey(13);
  keys["kbs"] = CharacterKey(8);
  keys["ka1"] = scan(71);
  keys["ka3"] = scan(73);
  keys["kc1"] = scan(79);
  keys["kc3"] = scan(81);
  return keys;
}

// The reader of a terminal type's keys, reading from a pipe.
struct ReaderOnAPipe {
  explicit ReaderOnAPipe(const char* type) {
    EXPECT_EQ(pipe(fds), 0);
    int status = 0;
    loaded = LoadDescription(type, fds[0], status);
    if (loaded) reader.emplace(fds[0], LearnTerminalKeys(), static_cast<int>(kEscapeDelay.count()));
  }
  ~ReaderOnAPipe() {
    close(fds[0]);
    close(fds[1]);
  }
  void Type(std::string_view bytes) const {
    EXPECT_EQ(write(fds[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  std::vector<Key> Decode() {
    DecodedKeys decoded;
    reader->TakeWaitingBytes();
    DecodeWaitingReadings(*reader, reader->key_codes(), decoded);
    return {decoded.keys.begin(), decoded.keys.end()};
  }
  int fds[2] = {-1, -1};
  bool loaded = false;
  std::optional<TerminalReader> reader;
};

TEST(EscapeDecoder, EveryKeySequenceOfFourTerminalDescriptions) {
  const std::map<std::string, Key> expected = ExpectedKeys();
  for (const char* type : {"xterm-256color", "tmux-256color", "screen", "linux"}) {
    SCOPED_TRACE(type);
    ReaderOnAPipe keys(type);
    ASSERT_TRUE(keys.loaded);
    int sequences = 0;
    for (const auto& [capability, key] : expected) {
      const std::string sequence = Capability(capability.c_str());
      if (sequence.empty()) continue;
      SCOPED_TRACE(capability);
      ++sequences;
      keys.Type(sequence);
      EXPECT_EQ(keys.Decode(), std::vector<Key>{key});
    }
    // Each description defines at least the cursor keys, the editing keys and F1 to F12.
    EXPECT_GE(sequences, 22);
    // After all of them, a letter is still a letter.
    keys.Type("q");
    EXPECT_EQ(keys.Decode(), std::vector<Key>{CharacterKey('q')});
  }
}

// What terminals commonly send for Home, End and the cursor keys where their description says
// otherwise (PuTTY's default Home and End, rxvt's, the cursor keys in normal mode): the same
// PC keys, beside the description's own sequences. PC scan codes: Home 71, End 79, Up 72,
// Down 80, Right 77, Left 75.
TEST(EscapeDecoder, CommonAlternatesOfHomeEndAndTheCursorKeys) {
  struct Case {
    const char* bytes;
    int scan;
  };
  const Case cases[] = {
      {"\x1b[1~", 71}, {"\x1b[7~", 71}, {"\x1b[H", 71}, {"\x1b[4~", 79}, {"\x1b[8~", 79},
      {"\x1b[F", 79},  {"\x1b[A", 72},  {"\x1b[B", 80}, {"\x1b[C", 77},  {"\x1b[D", 75},
  };
  for (const char* type : {"xterm", "xterm-256color"}) {
    SCOPED_TRACE(type);
    ReaderOnAPipe keys(type);
    ASSERT_TRUE(keys.loaded);
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::PrintToString(std::string(c.bytes)));
      keys.Type(c.bytes);
      EXPECT_EQ(keys.Decode(), std::vector<Key>{ExtendedKey(static_cast<std::uint8_t>(c.scan))});
    }
    // The description's own keys keep their meaning: Shift-Home is still Home, F1 still F1.
    keys.Type(Capability("kHOM") + Capability("kf1") + "q");
    EXPECT_EQ(keys.Decode(),
              (std::vector<Key>{ExtendedKey(71), ExtendedKey(59), CharacterKey('q')}));
  }
}

TEST(EscapeDecoder, EscTimingThroughTheReader) {
  ReaderOnAPipe keys("xterm-256color");
  ASSERT_TRUE(keys.loaded);
  keys.Type("\x1b");
  EXPECT_EQ(keys.Decode(), std::vector<Key>{kEsc});  // read as it stands: the loop has waited
  std::this_thread::sleep_for(milliseconds(100));
  keys.Type("a");
  EXPECT_EQ(keys.Decode(), std::vector<Key>{CharacterKey('a')});
  keys.Type(
      "\x1b"
      "a");
  EXPECT_EQ(keys.Decode(), (std::vector<Key>{kEsc, CharacterKey('a')}));
  keys.Type("\x1b[200~5");
  EXPECT_EQ(keys.Decode(), std::vector<Key>{CharacterKey('5')});
}

}  // namespace
}  // namespace emecalc
