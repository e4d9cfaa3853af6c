/*
 * Checks the exact text a station record becomes as CSV, JSON and plain text, after first checking
 * the strict JSON parser that the later tests lean on. Three builders make the records, each of
 * the last two starting from the one before it, and a table pairs them with the formats and the
 * expected bytes. Two more tests change a single field, a number or the error text, and parse the
 * JSON line back instead of comparing it whole.
 */
#include "commandline/station_output.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/strict_json.h"

namespace emecalc {
namespace {

// The checker the JSON tests rely on: it must take JSON and refuse everything else.
TEST(StrictJsonTest, TakesJsonAndRefusesWhatIsNot) {
  // The last text has white space around the object and a raw two-byte UTF-8 letter; both must be
  // taken.
  for (const char* good :
       {"{}", "{\"a\": 0.5}", "{\"a\": -0.5, \"b\": 1E+20, \"c\": 1.5E-07}", "{\"a\": 0}",
        "{\"a\": [1, {\"b\": null}], \"c\": true, \"d\": \"\\u00e9\\n\\\"\"}",
        " {\"a\": \"\xc3\xa9\"}\n"})
    EXPECT_TRUE(StrictJson::ParseObject(good).has_value()) << good;
  // Besides broken grammar, the list has bytes no JSON string may hold: a raw control byte, FF,
  // the overlong pair C0 AF, and ED A0 80, which encodes a surrogate. A bare array is refused too,
  // as only an object counts here.
  for (const char* bad : {"",
                          "{",
                          "{\"a\": .5}",
                          "{\"a\": -.5}",
                          "{\"a\": 01}",
                          "{\"a\": 1.}",
                          "{\"a\": 1E}",
                          "{\"a\": +1}",
                          "{\"a\": 1,}",
                          "{\"a\" 1}",
                          "{a: 1}",
                          "{\"a\": \"\x01\"}",
                          "{\"a\": \"\xff\"}",
                          "{\"a\": \"\xc0\xaf\"}",
                          "{\"a\": \"\xed\xa0\x80\"}",
                          "{\"a\": \"\\x\"}",
                          "{\"a\": 1} x",
                          "{\"a\": 1}{}",
                          "[1]",
                          "{\"a\": nan}",
                          "{\"a\": 1.#INF}",
                          "{\"a\": \"x}"})
    EXPECT_FALSE(StrictJson::ParseObject(bad).has_value()) << bad;
}

// Quantities are numbered 1 to 9, so slot 0 belongs to none of them and is hidden again after the
// fill. solved holds the number of the computed quantity: 9 is what JSON names snr_db and the text
// marks with (solved).
StationRecord Worked() {
  StationRecord record;
  record.values = {0, 500, 1, 22, 252, 22, .5f, .8f, 50, 7.527573f};
  record.shown.fill(true);
  record.shown[0] = false;
  record.solved = 9;
  return record;
}

// solved is 0 because nothing was found. Slot 9 still holds 7.527573 but is hidden, so the rows
// built from this record also show that the shown flags, not the values, decide what is written.
StationRecord LogOfZero() {
  StationRecord record = Worked();
  record.values[1] = 0;
  record.shown[9] = false;
  record.solved = 0;
  record.error = "Illegal function call";
  record.cause = "logarithm of a transmit power of 0 W";
  return record;
}

// With slot 8 hidden as well, CSV ends in two empty fields, while JSON and text leave the quantity
// out altogether. The cleared cause must also vanish: no cause member in JSON, no second colon in
// the text.
StationRecord UnreadValue() {
  StationRecord record = LogOfZero();
  record.shown[8] = false;
  record.error = "value 8 (5O) is not a number";
  record.cause.clear();
  return record;
}

struct FormatRow {
  const char* what;
  StationRecord record;
  OutputFormat format;
  std::string output;
};

// GoogleTest finds this overload through the type's namespace and prints the short label instead
// of the raw bytes of the row.
void PrintTo(const FormatRow& row, std::ostream* os) { *os << row.what; }

class StationFormatTest : public testing::TestWithParam<FormatRow> {};

TEST_P(StationFormatTest, WritesTheStation) {
  // The text already in out must survive, which shows that a station is appended and not assigned.
  // The 7 is the line number: JSON has it in each row of the table, the text only in front of an
  // error, CSV not at all.
  std::string out = "before|";
  AppendStation(GetParam().format, 7, GetParam().record, out);
  EXPECT_EQ(out, "before|" + GetParam().output);
}

// Numbers below 1 have no 0 before the point here (.5), unlike in JSON (0.5). The empty line at
// the end separates one station from the next.
const std::string kWorkedText =
    "Transmit Station Power (watts) 500\n"
    "Transmit Feedline Loss (db) 1\n"
    "Transmit Antenna Gain (dbi) 22\n"
    "Path Loss (251.5 - 253.5) 252\n"
    "Receive Antenna Gain (dbi) 22\n"
    "Receive Feedline Loss (db) .5\n"
    "Receiver Noise Figure (db) .8\n"
    "Receiver Bandwidth (Hz) 50\n"
    "Signal to Noise Ratio (db) 7.527573 (solved)\n"
    "\n";

// Each CSV row keeps its eight commas whatever is hidden, so the fields stay under their header
// names. A failed station shows in CSV only by its empty fields, as the error itself is not
// written there.
INSTANTIATE_TEST_SUITE_P(
    Formats, StationFormatTest,
    testing::Values(
        FormatRow{"solved, csv", Worked(), OutputFormat::Csv,
                  "500,1,22,252,22,.5,.8,50,7.527573\n"},
        FormatRow{"failed, csv", LogOfZero(), OutputFormat::Csv, "0,1,22,252,22,.5,.8,50,\n"},
        FormatRow{"unread, csv", UnreadValue(), OutputFormat::Csv, "0,1,22,252,22,.5,.8,,\n"},
        FormatRow{"solved, json", Worked(), OutputFormat::Json,
                  "{\"line\": 7, \"solved\": \"snr_db\", \"tx_power_w\": 500, "
                  "\"tx_feedline_loss_db\": 1, \"tx_antenna_gain_dbi\": 22, \"path_loss_db\": 252, "
                  "\"rx_antenna_gain_dbi\": 22, \"rx_feedline_loss_db\": 0.5, "
                  "\"rx_noise_figure_db\": 0.8, \"rx_bandwidth_hz\": 50, \"snr_db\": 7.527573}\n"},
        FormatRow{
            "failed, json", LogOfZero(), OutputFormat::Json,
            "{\"line\": 7, \"error\": \"Illegal function call\", \"cause\": \"logarithm of a "
            "transmit power of 0 W\", \"tx_power_w\": 0, \"tx_feedline_loss_db\": 1, "
            "\"tx_antenna_gain_dbi\": 22, \"path_loss_db\": 252, \"rx_antenna_gain_dbi\": 22, "
            "\"rx_feedline_loss_db\": 0.5, \"rx_noise_figure_db\": 0.8, "
            "\"rx_bandwidth_hz\": 50}\n"},
        FormatRow{"unread, json", UnreadValue(), OutputFormat::Json,
                  "{\"line\": 7, \"error\": \"value 8 (5O) is not a number\", \"tx_power_w\": 0, "
                  "\"tx_feedline_loss_db\": 1, \"tx_antenna_gain_dbi\": 22, \"path_loss_db\": 252, "
                  "\"rx_antenna_gain_dbi\": 22, \"rx_feedline_loss_db\": 0.5, "
                  "\"rx_noise_figure_db\": 0.8}\n"},
        FormatRow{"solved, text", Worked(), OutputFormat::Text, kWorkedText},
        FormatRow{"failed, text", LogOfZero(), OutputFormat::Text,
                  "7: Illegal function call: logarithm of a transmit power of 0 W\n"
                  "Transmit Station Power (watts) 0\n"
                  "Transmit Feedline Loss (db) 1\n"
                  "Transmit Antenna Gain (dbi) 22\n"
                  "Path Loss (251.5 - 253.5) 252\n"
                  "Receive Antenna Gain (dbi) 22\n"
                  "Receive Feedline Loss (db) .5\n"
                  "Receiver Noise Figure (db) .8\n"
                  "Receiver Bandwidth (Hz) 50\n"
                  "\n"},
        FormatRow{"unread, text", UnreadValue(), OutputFormat::Text,
                  "7: value 8 (5O) is not a number\n"
                  "Transmit Station Power (watts) 0\n"
                  "Transmit Feedline Loss (db) 1\n"
                  "Transmit Antenna Gain (dbi) 22\n"
                  "Path Loss (251.5 - 253.5) 252\n"
                  "Receive Antenna Gain (dbi) 22\n"
                  "Receive Feedline Loss (db) .5\n"
                  "Receiver Noise Figure (db) .8\n"
                  "\n"}));

TEST(StationOutputTest, HeaderHasTheNineNames) {
  std::string out;
  // The header comes without a line end, while a CSV station brings its own.
  AppendHeaderLine(out);
  EXPECT_EQ(out,
            "tx_power_w,tx_feedline_loss_db,tx_antenna_gain_dbi,path_loss_db,rx_antenna_gain_dbi,"
            "rx_feedline_loss_db,rx_noise_figure_db,rx_bandwidth_hz,snr_db");
}

// The digits of the screens, with the 0 that JSON needs before a point; each line strict JSON
// whose numbers read back as the values.
TEST(StationOutputTest, JsonNumbersAreTheScreensDigits) {
  struct NumberRow {
    float value;
    const char* json;
  };
  for (const NumberRow& row :
       {NumberRow{.5f, "0.5"}, NumberRow{-.5f, "-0.5"}, NumberRow{1E20f, "1E+20"},
        NumberRow{-1.5E-7f, "-1.5E-07"}, NumberRow{0, "0"}, NumberRow{-.01f, "-0.01"},
        NumberRow{1.38E-23f, "1.38E-23"}, NumberRow{12.5f, "12.5"}}) {
    StationRecord record = Worked();
    // Only the formatting is under test: solved stays 9 and the other values stay as they were,
    // though they no longer fit together as a solution.
    record.values[2] = row.value;
    std::string line;
    AppendStation(OutputFormat::Json, 1, record, line);
    ASSERT_EQ(line.back(), '\n');
    const auto members = StrictJson::ParseObject(line.substr(0, line.size() - 1));
    ASSERT_TRUE(members.has_value()) << line;
    // Eleven members are line, solved and the nine quantities.
    ASSERT_EQ(members->size(), 11U);
    const JsonMember& member = (*members)[3];  // line, solved, tx_power_w, then this
    EXPECT_EQ(member.name, "tx_feedline_loss_db");
    EXPECT_FALSE(member.is_string);
    EXPECT_EQ(member.value, row.json);
    // strtof and not strtod: a float such as 1.38E-23f equals its digits only once they are
    // rounded to single precision.
    EXPECT_EQ(std::strtof(member.value.c_str(), nullptr), row.value) << row.json;
  }
}

// An error may quote a field of the file, which may hold anything: quotes, backslashes, control
// characters, bytes that are not UTF-8. The line stays strict JSON and keeps what is UTF-8.
TEST(StationOutputTest, JsonStringsStayJsonWhateverTheyHold) {
  StationRecord record = UnreadValue();
  // The length counts bytes, not letters: the nine of "value 8 (" and the eighteen up to the final
  // x.
  record.error = std::string("value 8 (\"a\\b\tc\x01\x7f\xff\xc3\xa9\xe2\x82\xac\xc3) x", 27);
  std::string line;
  AppendStation(OutputFormat::Json, 3, record, line);
  const auto members = StrictJson::ParseObject(line);
  ASSERT_TRUE(members.has_value()) << line;
  EXPECT_EQ((*members)[1].name, "error");
  // FF and the lone C3 each become EF BF BD, the replacement character U+FFFD. The parenthesis
  // after the lone C3 must stay, since it is no continuation byte and so not part of the broken
  // sequence.
  EXPECT_EQ((*members)[1].value,
            "value 8 (\"a\\b\tc\x01\x7f\xef\xbf\xbd\xc3\xa9\xe2\x82\xac\xef\xbf\xbd) x");
}

}  // namespace
}  // namespace emecalc
