/*
 * Checks that a --sweep argument of the form NAME=FROM:TO:STEP turns into a run of exact decimal
 * values. ParseSweep fills a Sweep with the quantity and the count, and SweepValueText then gives
 * the text of value k, counted from 0. One table compares complete lists of values and another the
 * exact wording of refusals. Two separate tests cover a long run through zero and the largest
 * count allowed.
 */
#include "commandline/sweep.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace emecalc {
namespace {

// The problem a reading found, or the empty text when it found none.
std::string Problem(const UsageCheck& check) { return check ? check->problem : std::string(); }

// The list has as many entries as the sweep's count, so a wrong count fails the comparison just as
// a wrong value does.
std::vector<std::string> Values(const Sweep& sweep) {
  std::vector<std::string> texts;
  for (long k = 0; k < sweep.count; ++k) texts.push_back(SweepValueText(sweep, k));
  return texts;
}

struct SweepRow {
  std::string argument;
  ParameterIndex quantity;
  std::vector<std::string> values;  // written out by hand
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// SweepRow. A failing case then shows its argument instead of raw bytes.
void PrintTo(const SweepRow& row, std::ostream* os) { *os << row.argument; }

class SweepValuesTest : public testing::TestWithParam<SweepRow> {};

TEST_P(SweepValuesTest, StepsExactlyInDecimal) {
  Sweep sweep;
  // An assertion, not an expectation, so that a refused argument ends the case before its values
  // are asked for.
  ASSERT_EQ(Problem(ParseSweep(GetParam().argument, sweep)), "");
  EXPECT_EQ(sweep.quantity, GetParam().quantity);
  EXPECT_EQ(Values(sweep), GetParam().values);
}

// The rows also fix the form of the text. 1E7 comes out as 1E+07, yet 1000000 and 10000005 stay
// written in full; 0.0000001 stays plain and 0.00000001 becomes 1E-08. In the path loss row a
// third step of 0.7 would reach 253.6, past 253.5, so three values remain.
INSTANTIATE_TEST_SUITE_P(
    Sweeps, SweepValuesTest,
    testing::Values(
        SweepRow{"tx_power_w=100:1500:100",
                 1,
                 {"100", "200", "300", "400", "500", "600", "700", "800", "900", "1000", "1100",
                  "1200", "1300", "1400", "1500"}},
        // 0.1 + 0.1 + 0.1 is 0.3 here, as on paper.
        SweepRow{"snr_db=0.1:0.3:0.1", 9, {"0.1", "0.2", "0.3"}},
        SweepRow{"9=0:1:0.25", 9, {"0", "0.25", "0.5", "0.75", "1"}},
        // TO is left out when a step does not land on it.
        SweepRow{"path_loss_db=251.5:253.5:0.7", 4, {"251.5", "252.2", "252.9"}},
        SweepRow{"4=253:252:-0.5", 4, {"253", "252.5", "252"}},
        SweepRow{"rx_noise_figure_db=1:-1:-1", 7, {"1", "0", "-1"}},
        SweepRow{"rx_bandwidth_hz=2.5:2.5:1", 8, {"2.5"}},
        SweepRow{"rx_bandwidth_hz=+.5:1.:.25", 8, {"0.5", "0.75", "1"}},
        SweepRow{"1=1E30:3e30:1E30", 1, {"1E+30", "2E+30", "3E+30"}},
        SweepRow{"1=0.0000001:0.0000003:0.0000001", 1, {"0.0000001", "0.0000002", "0.0000003"}},
        SweepRow{"1=0.00000001:0.00000003:0.00000001", 1, {"1E-08", "2E-08", "3E-08"}},
        SweepRow{"1=2.5E-9:2.5E-9:1", 1, {"2.5E-09"}},
        SweepRow{"1=1000000:3000000:1000000", 1, {"1000000", "2000000", "3000000"}},
        SweepRow{"1=1E7:3E7:1E7", 1, {"1E+07", "2E+07", "3E+07"}},
        SweepRow{"1=10000005:10000007:1", 1, {"10000005", "10000006", "10000007"}},
        SweepRow{"1=1.5E3:1.7E3:1E2", 1, {"1500", "1600", "1700"}},
        SweepRow{"2=-0.05:0.05:0.05", 2, {"-0.05", "0", "0.05"}},
        // Zeros after the last significant digit are no digits of their own; D is an exponent
        // as in the entry.
        SweepRow{"1=1.000000000000000000:3.0000000000000000000:1.00000000000000000000",
                 1,
                 {"1", "2", "3"}},
        SweepRow{"1=10000000000000000000:10000000000000000000:1E19", 1, {"1E+19"}},
        SweepRow{"1=000000000000000000002.5:2.50:1", 1, {"2.5"}},
        SweepRow{"1=1D3:2d3:5D+2", 1, {"1000", "1500", "2000"}},
        SweepRow{"1=25d-1:2.5:1", 1, {"2.5"}},
        SweepRow{"rx_feedline_loss_db=0.123456789012345678:0.123456789012345679:"
                 "0.000000000000000001",
                 6,
                 {"0.123456789012345678", "0.123456789012345679"}}));

// Ten thousand and one steps of 0.001 from -5: value k is (k - 5000) thousandths, written out
// here digit by digit.
TEST(SweepTest, ThousandthsFromMinusFiveToFive) {
  Sweep sweep;
  ASSERT_EQ(Problem(ParseSweep("snr_db=-5:5:0.001", sweep)), "");
  ASSERT_EQ(sweep.count, 10001);
  for (long k = 0; k < sweep.count; ++k) {
    const long thousandths = k - 5000;
    const long magnitude = thousandths < 0 ? -thousandths : thousandths;
    // Adding 1000 and dropping the leading 1 keeps the zeros in front: a magnitude of 50 gives
    // "1050", then "050", and the loop below trims it to "05".
    std::string fraction = std::to_string(1000 + magnitude % 1000).substr(1);
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    // The sign is written separately because the whole part is 0 between -1 and 0 and would lose
    // it. For k = 4950 the thousandths are -50 and the text is "-0.05"; for k = 5000 it is a plain
    // "0".
    const std::string expected = (thousandths < 0 ? "-" : "") + std::to_string(magnitude / 1000) +
                                 (fraction.empty() ? "" : "." + fraction);
    ASSERT_EQ(SweepValueText(sweep, k), expected) << "value " << k;
  }
}

TEST(SweepTest, AMillionStepsAndNoMore) {
  Sweep sweep;
  EXPECT_EQ(Problem(ParseSweep("tx_power_w=1:1000000:1", sweep)), "");
  // Both ends count, so 1 to 1000000 in steps of 1 is exactly 1000000 values. The limit applies to
  // this count, and the largest index is one less.
  EXPECT_EQ(sweep.count, 1000000);
  EXPECT_EQ(SweepValueText(sweep, 999999), "1000000");
  EXPECT_EQ(Problem(ParseSweep("tx_power_w=1:1000001:1", sweep)),
            "--sweep tx_power_w: more than 1000000 steps");
}

struct ProblemRow {
  std::string argument;
  std::string problem;
};

void PrintTo(const ProblemRow& row, std::ostream* os) { *os << row.argument; }

class SweepProblemTest : public testing::TestWithParam<ProblemRow> {};

TEST_P(SweepProblemTest, NamesTheProblem) {
  Sweep sweep;
  EXPECT_EQ(Problem(ParseSweep(GetParam().argument, sweep)), GetParam().problem);
}

// Messages give the quantity's name even when the argument used its number, so 1=1:2 is reported
// under tx_power_w. Nineteen significant digits are refused, while the accepted rows above include
// numbers with eighteen. From 1E30 to 1E31 in steps of 0.5 would also be far more than a million
// values, but the difference in scale is what gets reported.
INSTANTIATE_TEST_SUITE_P(
    Problems, SweepProblemTest,
    testing::Values(
        ProblemRow{"tx_power_w=1:2:0", "--sweep tx_power_w: the step is 0"},
        ProblemRow{"tx_power_w=1:2:-0.0", "--sweep tx_power_w: the step is 0"},
        ProblemRow{"tx_power_w=2:1:1", "--sweep tx_power_w: no value from 2 to 1 in steps of 1"},
        ProblemRow{"tx_power_w=1:2:-1", "--sweep tx_power_w: no value from 1 to 2 in steps of -1"},
        ProblemRow{"tx_power_w=0:1:0.0000001", "--sweep tx_power_w: more than 1000000 steps"},
        ProblemRow{"power=1:2:1",
                   "--sweep: no quantity 'power' (a name such as tx_power_w, or 1 to 9)"},
        ProblemRow{"0=1:2:1", "--sweep: no quantity '0' (a name such as tx_power_w, or 1 to 9)"},
        ProblemRow{"10=1:2:1", "--sweep: no quantity '10' (a name such as tx_power_w, or 1 to 9)"},
        ProblemRow{"tx_power_w", "--sweep takes NAME=FROM:TO:STEP, not 'tx_power_w'"},
        ProblemRow{"1=1:2", "--sweep tx_power_w: '1:2' is not FROM:TO:STEP"},
        ProblemRow{"1=1:2:3:4", "--sweep tx_power_w: '1:2:3:4' is not FROM:TO:STEP"},
        ProblemRow{"1=1:2:x", "--sweep tx_power_w: 'x' is not a decimal number"},
        ProblemRow{"1=:2:1", "--sweep tx_power_w: '' is not a decimal number"},
        ProblemRow{"1=0,5:2:1", "--sweep tx_power_w: '0,5' is not a decimal number"},
        ProblemRow{"1=&HFF:300:1", "--sweep tx_power_w: '&HFF' is not a decimal number"},
        ProblemRow{"1=1E:2:1", "--sweep tx_power_w: '1E' is not a decimal number"},
        ProblemRow{"1=1234567890123456789:1234567890123456790:1",
                   "--sweep tx_power_w: '1234567890123456789' is not a decimal number"},
        ProblemRow{"1=1.0000000000000000001:2:1",
                   "--sweep tx_power_w: '1.0000000000000000001' is not a decimal number"},
        ProblemRow{"1=1D:2:1", "--sweep tx_power_w: '1D' is not a decimal number"},
        ProblemRow{"1=1E30:1E31:0.5",
                   "--sweep tx_power_w: the numbers are too far apart in scale to step exactly"},
        ProblemRow{"1=1E38:1E39:1E38",
                   "--sweep tx_power_w: the value 1E+39 is beyond the range: Overflow"}));

}  // namespace
}  // namespace emecalc
