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
  int unknown;
};

struct LineRow {
  std::string what;
  std::string line;
  std::variant<std::string, ReferenceLine> output;
  std::string problem;
};

std::string ExpectedOutput(const LineRow& row) {
  if (const auto* text = std::get_if<std::string>(&row.output)) return *text;
  const auto& reference = std::get<ReferenceLine>(row.output);
  return ReferenceBatchLine(reference.station, reference.unknown);
}

void PrintTo(const LineRow& row, std::ostream* os) { *os << row.what; }

class BatchLineTest : public testing::TestWithParam<LineRow> {};

TEST_P(BatchLineTest, WritesTheStationAndTellsItsProblem) {
  const LineRow& row = GetParam();
  std::string out = "before|";  // appended to, never replaced
  const std::string problem = SolveBatchLine(row.line, out);
  EXPECT_EQ(out, "before|" + ExpectedOutput(row));
  EXPECT_EQ(problem, row.problem);
}

// The worked example's signal-to-noise ratio, 7.527573, was worked out by hand from the link
// equation; the other solved values come from the reference solver and writer.
StationParameters WorkedWith(int i, float value) {
  StationParameters v = WorkedExampleStation();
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
                "Illegal function call"},
        LineRow{"division by zero", "500,1,22,252,22,.5,-1,0,7.5", "500,1,22,252,22,.5,,0,7.5",
                "Division by zero"},
        LineRow{"overflow on store", "-1,1,22,252,22,.5,.8,50,366", ",1,22,252,22,.5,.8,50,366",
                "Overflow"},
        LineRow{"no negative value", "500,1,22,252,22,.5,.8,50,7", "500,1,22,252,22,.5,.8,50,7",
                "none of the nine values is negative: nothing to solve"},
        LineRow{"a value that is not a number", "500,1,22,252,22,.5,.8,5O,-1",
                "500,1,22,252,22,.5,.8,,", "value 8: not a number"},
        LineRow{"an overflow", "500,1,22,252,22,.5,.8,50,1E39", "500,1,22,252,22,.5,.8,50,",
                "value 9: Overflow"},
        LineRow{"a type mismatch", "500.5%,1,22,252,22,.5,.8,50,-1", ",1,22,252,22,.5,.8,50,",
                "value 1: Type mismatch"},
        LineRow{"eight values", "500,1,22,252,22,.5,.8,-1", ",,,,,,,,", "9 values needed, 8 found"},
        LineRow{"ten values", "500 1 22 252 22 .5 .8 50 -1 0", ",,,,,,,,",
                "9 values needed, 10 found"},
        LineRow{"a comma at the end", "500,1,22,252,22,.5,.8,50,-1,", ",,,,,,,,",
                "9 values needed, 10 found"},
        LineRow{"one word", "garbage", ",,,,,,,,", "9 values needed, 1 found"}));

TEST(BatchLineTest, EmptyStationHasNineColumns) {
  std::string out;
  AppendEmptyStation(out);
  EXPECT_EQ(out, ",,,,,,,,");
}

}  // namespace
}  // namespace emecalc
