#include "commandline/batch_line.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "support/reference_text.h"

namespace emecalc {
namespace {

// The expected output line: written out, or the reference's line for a station solved for
// one of its values (worked out in the test, after the references' own start-up).
struct ReferenceLine {
  StationParameters station;
  // Number of the value to solve for, counted from 1 as in the input line: 1 is the transmit
  // power, 8 the bandwidth, 9 the signal-to-noise ratio.
  int unknown;
};

struct LineRow {
  std::string what;
  std::string line;
  // Given without the final newline, which the test adds. A field that could not be read or solved
  // is empty: with 5O as the eighth value the line ends in two commas, for the unread bandwidth
  // and the unsolved ratio.
  std::variant<std::string, ReferenceLine> output;
  // Empty when the line is solved or is copied through as a comment, blank line or header.
  std::string problem;
};

// Must be called from the test body, not while the table is built: the reference code has
// constants of its own that are set at start-up, and the order of start-up between source files is
// not fixed.
std::string ExpectedOutput(const LineRow& row) {
  if (const auto* text = std::get_if<std::string>(&row.output)) return *text;
  const auto& reference = std::get<ReferenceLine>(row.output);
  return ReferenceBatchLine(reference.station, reference.unknown);
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// LineRow. Without it a failing row would be shown as raw bytes instead of its name.
void PrintTo(const LineRow& row, std::ostream* os) { *os << row.what; }

class BatchLineTest : public testing::TestWithParam<LineRow> {};

// The CSV output of a line, and the problem that standard error tells.
TEST_P(BatchLineTest, WritesTheStationAndTellsItsProblem) {
  const LineRow& row = GetParam();
  std::string out = "before|";  // appended to, never replaced
  const BatchLine result = SolveBatchLine(row.line);
  AppendBatchLine(OutputFormat::Csv, 1, row.line, result, out);
  // The prefix shows that earlier output in the string survives the call, and the newline that
  // each line ends in exactly one line break, even for an empty input line.
  EXPECT_EQ(out, "before|" + ExpectedOutput(row) + "\n");
  // A solved index of 0 marks a station without a result. ProblemText is asked only then, so a row
  // with an empty problem also fails if its station could not be solved.
  const bool failed = result.kind == BatchLineKind::Station && result.record.solved == 0;
  EXPECT_EQ(failed ? ProblemText(result.record) : "", row.problem);
}

// The worked example's signal-to-noise ratio, 7.527573, was worked out by hand from the link
// equation; the other solved values come from the reference solver and writer.
StationParameters WorkedWith(int i, float value) {
  StationParameters v = WorkedExampleStation();
  // Changes a local copy, so rows do not affect one another. The index is the value's number:
  // WorkedWith(2, -3) sets the transmit feedline loss.
  v[static_cast<std::size_t>(i)] = value;
  return v;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, BatchLineTest,
    testing::Values(
        LineRow{"commas", "500,1,22,252,22,.5,.8,50,-1", "500,1,22,252,22,.5,.8,50,7.527573", ""},
        LineRow{"blanks", " 500 1\t22  252 22 .5 .8 50 -1 ", "500,1,22,252,22,.5,.8,50,7.527573",
                ""},
        LineRow{"a blank inside a comma field is the number's own",
                "1 000, 1 ,22,252,22,.5,.8,50,-1", ReferenceLine{WorkedWith(1, 1000), 9}, ""},
        LineRow{"number forms", "5E2,1D0,&H16,252!,&O26,.5,8E-1,50%,-1",
                "500,1,22,252,22,.5,.8,50,7.527573", ""},
        // Plain decimals are written back in the screens' form, however the line spells them.
        LineRow{"plain decimals spelt otherwise", "0500.00,+1.0,22.000,252,022,0.50,0.8,50.,-1",
                "500,1,22,252,22,.5,.8,50,7.527573", ""},
        LineRow{"seven digits", "500.0001,1,22,252,22,.5,.8,50,-1",
                ReferenceLine{WorkedWith(1, 500.0001f), 9}, ""},
        LineRow{"digits that a single does not keep", "500,1,22,252,22,.5,.8,50.000000001,-1",
                "500,1,22,252,22,.5,.8,50,7.527573", ""},
        LineRow{"a value beyond the singles' seventh digit", "500,1,22,252,22,.5,.8,8388608,-1",
                ReferenceLine{WorkedWith(8, 8388608.0f), 9}, ""},
        LineRow{"the transmit power solved back", "-1,1,22,252,22,.5,.8,50,7.527573",
                ReferenceLine{WorkedExampleStation(), 1}, ""},
        LineRow{"the bandwidth solved back", "500,1,22,252,22,.5,.8,-1,7.527573",
                ReferenceLine{WorkedExampleStation(), 8}, ""},
        LineRow{"the last negative is solved", "500,-3,22,252,22,.5,.8,50,-1",
                ReferenceLine{WorkedWith(2, -3), 9}, ""},
        LineRow{"a comment", "# call, power, ratio", "# call, power, ratio", ""},
        LineRow{"an indented comment", "  # 2 m", "  # 2 m", ""},
        LineRow{"an empty line", "", "", ""}, LineRow{"a blank line", " \t ", " \t ", ""},
        LineRow{"ln 0", "0,1,22,252,22,.5,.8,50,-1", "0,1,22,252,22,.5,.8,50,",
                "Illegal function call: logarithm of a transmit power of 0 W"},
        LineRow{"a failed solve keeps the known values' forms", "0.0,1.0,22,252,22,0.50,.8,50,-1",
                "0,1,22,252,22,.5,.8,50,",
                "Illegal function call: logarithm of a transmit power of 0 W"},
        LineRow{"division by zero", "500,1,22,252,22,.5,-1,0,7.5", "500,1,22,252,22,.5,,0,7.5",
                "Division by zero: receiver bandwidth of 0 Hz"},
        // P = (((1 - 22) + (252 - 22)) + N) + 366 = 385.462127685546875 dBW is stored.
        LineRow{"overflow on store", "-1,1,22,252,22,.5,.8,50,366", ",1,22,252,22,.5,.8,50,366",
                "Overflow: 10^(x/10) of a transmit power of 385.4621 dBW beyond the range"},
        LineRow{"no negative value", "500,1,22,252,22,.5,.8,50,7", "500,1,22,252,22,.5,.8,50,7",
                "none of the nine values is negative: nothing to solve"},
        LineRow{"a value that is not a number", "500,1,22,252,22,.5,.8,5O,-1",
                "500,1,22,252,22,.5,.8,,", "value 8 (5O) is not a number"},
        LineRow{"an overflow", "500,1,22,252,22,.5,.8,50,1E39", "500,1,22,252,22,.5,.8,50,",
                "value 9 (1E39): Overflow"},
        LineRow{"a type mismatch", "500.5%,1,22,252,22,.5,.8,50,-1", ",1,22,252,22,.5,.8,50,",
                "value 1 (500.5%): Type mismatch"},
        LineRow{"eight values", "500,1,22,252,22,.5,.8,-1", ",,,,,,,,", "9 values needed, 8 found"},
        LineRow{"ten values", "500 1 22 252 22 .5 .8 50 -1 0", ",,,,,,,,",
                "9 values needed, 10 found"},
        // One separator after the ninth value, as spreadsheets write a line, ends it.
        LineRow{"a comma at the end", "500,1,22,252,22,.5,.8,50,-1,",
                "500,1,22,252,22,.5,.8,50,7.527573", ""},
        LineRow{"a semicolon and a blank at the end", "500;1;22;252;22;.5;.8;50;-1; ",
                "500,1,22,252,22,.5,.8,50,7.527573", ""},
        LineRow{"two commas at the end", "500,1,22,252,22,.5,.8,50,-1,,", ",,,,,,,,",
                "9 values needed, 11 found"},
        LineRow{"a tenth value after the ninth", "500,1,22,252,22,.5,.8,50,-1,0", ",,,,,,,,",
                "9 values needed, 10 found"},
        // Numbers in double quotes, as spreadsheets write cells they hold as text.
        LineRow{"quoted numbers", "\"500\",\"1\",\"22\",\"252\",\"22\",\".5\",\".8\",\"50\",\"-1\"",
                "500,1,22,252,22,.5,.8,50,7.527573", ""},
        LineRow{"quoted numbers with blanks, semicolons",
                " \"500\" ;\" 1\";22;252;22;.5;.8;\"50 \";\"-1\"",
                "500,1,22,252,22,.5,.8,50,7.527573", ""},
        LineRow{"a quote that is not closed", "\"500,1,22,252,22,.5,.8,50,-1",
                ",1,22,252,22,.5,.8,50,", "value 1 (\"500) is not a number"},
        LineRow{"a quoted word", "500,1,22,252,22,.5,.8,\"x\",-1", "500,1,22,252,22,.5,.8,,",
                "value 8 (x) is not a number"},
        LineRow{"one word", "garbage", ",,,,,,,,", "9 values needed, 1 found"},
        // Semicolons, as spreadsheets write CSV where the comma is the decimal mark.
        LineRow{"semicolons", "500;1;22;252;22;.5;.8;50;-1", "500,1,22,252,22,.5,.8,50,7.527573",
                ""},
        LineRow{"semicolons with blanks inside the fields", " 1 000 ; 1;22 ;252;22;.5;.8;50;-1",
                ReferenceLine{WorkedWith(1, 1000), 9}, ""},
        LineRow{"a decimal comma", "500;1;22;252;22;0,5;.8;50;-1", "500,1,22,252,22,,.8,50,",
                "value 6 (0,5) has a decimal comma: write 0.5"},
        LineRow{"a decimal comma in the unknown", "500;1;22;252;22;.5;.8;50;-1,5",
                "500,1,22,252,22,.5,.8,50,", "value 9 (-1,5) has a decimal comma: write -1.5"},
        LineRow{"two commas in a field are no decimal comma", "500;1;22;252;22;1,0,5;.8;50;-1",
                "500,1,22,252,22,,.8,50,", "value 6 (1,0,5) is not a number"},
        LineRow{"semicolons and commas: nine fields at the semicolons",
                "500,1;22;252;22;.5;.8;50;-1", ",,,,,,,,", "9 values needed, 8 found"},
        // A header: nine names, none a number; copied in CSV, never a failure.
        LineRow{"the header of --header",
                "tx_power_w,tx_feedline_loss_db,tx_antenna_gain_dbi,path_loss_db,"
                "rx_antenna_gain_dbi,rx_feedline_loss_db,rx_noise_figure_db,rx_bandwidth_hz,snr_db",
                "tx_power_w,tx_feedline_loss_db,tx_antenna_gain_dbi,path_loss_db,"
                "rx_antenna_gain_dbi,rx_feedline_loss_db,rx_noise_figure_db,rx_bandwidth_hz,snr_db",
                ""},
        LineRow{"a spreadsheet's header with quotes and semicolons",
                "\"Power\";\"TX loss\";\"TX gain\";Path;RX gain;RX loss;NF;BW;SNR",
                "\"Power\";\"TX loss\";\"TX gain\";Path;RX gain;RX loss;NF;BW;SNR", ""},
        LineRow{"names with blanks between them", "P L1 G1 Lp G2 L2 NF B SNR",
                "P L1 G1 Lp G2 L2 NF B SNR", ""},
        // E and D alone read as 0, so a line holding one is a station, not a header.
        LineRow{"a name that reads as a number", "P,L1,G1,Lp,G2,L2,NF,E,SNR", ",,,,,,,0,",
                "value 1 (P) is not a number"},
        LineRow{"a number among names", "P,L1,G1,Lp,G2,L2,NF,B,-1", ",,,,,,,,",
                "value 1 (P) is not a number"},
        LineRow{"eight names", "P,L1,G1,Lp,G2,L2,NF,B", ",,,,,,,,", "9 values needed, 8 found"},
        LineRow{"a header with a semicolon at the end", "P;L1;G1;Lp;G2;L2;NF;B;SNR;",
                "P;L1;G1;Lp;G2;L2;NF;B;SNR;", ""},
        // Words that spell a missing number are values, not names: a row of them is a station
        // that cannot be read. One name among them makes a header.
        LineRow{"a row of NaN", "NaN,NaN,NaN,NaN,NaN,NaN,NaN,NaN,NaN", ",,,,,,,,",
                "value 1 (NaN) is not a number"},
        LineRow{"a row of NA and N/A", "NA NA na N/A NA NA nan NA \"NA\"", ",,,,,,,,",
                "value 1 (NA) is not a number"},
        LineRow{"infinities and nulls", "inf;Infinity;INF;null;NULL;None;NaN;NA;inf", ",,,,,,,,",
                "value 1 (inf) is not a number"},
        LineRow{"one name among missing numbers", "NaN,NaN,NaN,NaN,NaN,NaN,NaN,NaN,snr",
                "NaN,NaN,NaN,NaN,NaN,NaN,NaN,NaN,snr", ""}));

}  // namespace
}  // namespace emecalc
