#include "linkbudget/failure_cause.h"

#include <gtest/gtest.h>

#include <string>

#include "commandline/station_output.h"
#include "linkbudget/station_solve.h"

namespace emecalc {
namespace {

// Every place where a solve can fail, met through a station that fails there: the place the
// solver reports (its formula's offset plus the operation's number: Add 0, Multiply 2,
// Divide 3, Ln 4, Exp 5, PowerOfTen 6, StoreSingle 7) and the message the command line makes
// of it. The causes are worked out by hand from the formulas and the values:
//   P = 10 log10(V1); Tr = 290 (10^(V7/10) - 1); Ts = 290 L - 230 + L Tr with L = 10^(V6/10);
//   N = 10 log10(k Ts V8), or from the decibel sum N = P - V2 + V3 - V4 + V5 - V9.
// A value of 10^(x/10) is beyond the extended range from x = 49321 or so, its product with 290
// from 49296; a value beyond 3.4E+38 cannot be stored.
struct CauseRow {
  const char* what;
  StationParameters station;
  ParameterIndex unknown;
  const char* location;
  const char* message;
};

void PrintTo(const CauseRow& row, std::ostream* os) { *os << row.what; }

class FailureCauseTest : public testing::TestWithParam<CauseRow> {};

TEST_P(FailureCauseTest, NamesTheOperationAndTheQuantity) {
  const CauseRow& row = GetParam();
  const StationSolution solution = SolveStationFor(row.station, row.unknown);
  ASSERT_TRUE(solution.failure.has_value());
  EXPECT_EQ(FormatLocation(ReportedLocation(*solution.failure)), row.location);
  EXPECT_EQ(ProblemText(RecordOf(solution)), row.message);
}

constexpr float kBig = 3E38f;  // shown as 3E+38

INSTANTIATE_TEST_SUITE_P(
    EverySite, FailureCauseTest,
    testing::Values(
        // S1: the logarithm of the transmit power, in every case but 1.
        CauseRow{"0 W",
                 {0, 0, 1, 22, 252, 22, .5f, .8f, 50, -1},
                 9,
                 "7F76:0164",
                 "Illegal function call: logarithm of a transmit power of 0 W"},
        CauseRow{"-5 W, noise figure unknown",
                 {0, -5, 1, 22, 252, 22, .5f, -1, 50, 7.5f},
                 7,
                 "7F76:0164",
                 "Illegal function call: logarithm of a transmit power of -5 W"},
        // S2: the receiver noise temperature from the noise figure.
        CauseRow{"10^(V7/10) beyond the extended range",
                 {0, 500, 1, 22, 252, 22, .5f, 50000, 50, -1},
                 9,
                 "7F76:0176",
                 "Overflow: 10^(x/10) of a receiver noise figure of 50000 dB beyond the range"},
        CauseRow{"290 times 10^(V7/10) beyond it",
                 {0, 500, 1, 22, 252, 22, .5f, 49300, 50, -1},
                 9,
                 "7F76:0172",
                 "Overflow: receiver noise temperature from a receiver noise figure of 49300 dB "
                 "beyond the range"},
        CauseRow{"Tr beyond single precision",
                 {0, 500, 1, 22, 252, 22, .5f, 361, 50, -1},
                 9,
                 "7F76:0177",
                 "Overflow: receiver noise temperature from a receiver noise figure of 361 dB "
                 "beyond the range"},
        // S3: the system noise temperature from the receive feedline loss.
        CauseRow{"10^(V6/10) beyond the extended range",
                 {0, 500, 1, 22, 252, 22, 50000, .8f, 50, -1},
                 9,
                 "7F76:0186",
                 "Overflow: 10^(x/10) of a receive feedline loss of 50000 dB beyond the range"},
        CauseRow{"290 L beyond it",
                 {0, 500, 1, 22, 252, 22, 49300, .8f, 50, -1},
                 9,
                 "7F76:0182",
                 "Overflow: system noise temperature from a receive feedline loss of 49300 dB and "
                 "a receiver noise figure of .8 dB beyond the range"},
        CauseRow{"290 L and L Tr each within it, their sum beyond",
                 {0, 500, 1, 22, 252, 22, 49295.5f, .8f, 50, -1},
                 9,
                 "7F76:0180",
                 "Overflow: system noise temperature from a receive feedline loss of 49295.5 dB "
                 "and a receiver noise figure of .8 dB beyond the range"},
        CauseRow{"Ts beyond single precision",
                 {0, 500, 1, 22, 252, 22, 360, .8f, 50, -1},
                 9,
                 "7F76:0187",
                 "Overflow: system noise temperature from a receive feedline loss of 360 dB and a "
                 "receiver noise figure of .8 dB beyond the range"},
        // S4: the logarithm of k Ts V8.
        CauseRow{"0 Hz, ratio unknown",
                 {0, 500, 1, 22, 252, 22, .5f, .8f, 0, -1},
                 9,
                 "7F76:0194",
                 "Illegal function call: logarithm of a noise power with a receiver bandwidth of "
                 "0 Hz"},
        CauseRow{"0 Hz, power unknown",
                 {0, -1, 1, 22, 252, 22, .5f, .8f, 0, 7.5f},
                 1,
                 "7F76:0194",
                 "Illegal function call: logarithm of a noise power with a receiver bandwidth of "
                 "0 Hz"},
        CauseRow{"a second negative, -3 Hz",
                 {0, 500, 1, 22, 252, 22, .5f, .8f, -3, -1},
                 9,
                 "7F76:0194",
                 "Illegal function call: logarithm of a noise power with a receiver bandwidth of "
                 "-3 Hz"},
        // L = 0.316: Ts = 91.7 - 230 + 0.316 x 58.7 is below zero.
        CauseRow{"a receive feedline loss of -5 dB",
                 {0, 500, 1, 22, 252, 22, -5, .8f, 50, -1},
                 9,
                 "7F76:0194",
                 "Illegal function call: logarithm of a noise power with a system noise "
                 "temperature of 0 K or below, from a receive feedline loss of -5 dB and a "
                 "receiver noise figure of .8 dB"},
        // S5: the noise power from the decibel sum, in cases 8, 7 and 6.
        CauseRow{"-3E+38 - 3E+38",
                 {0, 500, kBig, 22, kBig, 22, .5f, -1, 50, 7.5f},
                 7,
                 "7F76:01A7",
                 "Overflow: noise power from a decibel sum beyond the range"},
        // S6: Ts = 10^(N/10) / (k V8). With V1 = 1 W, P = 0 and N = V3 - V4 + V5 - V2 - V9.
        CauseRow{"0 Hz, noise figure unknown",
                 {0, 500, 1, 22, 252, 22, .5f, -1, 0, 7.5f},
                 7,
                 "7F76:01B3",
                 "Division by zero: receiver bandwidth of 0 Hz"},
        CauseRow{"0 Hz, receive feedline loss unknown",
                 {0, 500, 1, 22, 252, 22, -1, .8f, 0, 7.5f},
                 6,
                 "7F76:01B3",
                 "Division by zero: receiver bandwidth of 0 Hz"},
        // N = -50000 - 252 + 22 = -50230: 10^(N/10) is below the extended range, 0.
        CauseRow{"0 / 0",
                 {0, 1, 0, -50000, 252, 22, .5f, -1, 0, 0},
                 7,
                 "7F76:01B3",
                 "Overflow: 0 divided by a receiver bandwidth of 0 Hz"},
        CauseRow{"10^(N/10) beyond the extended range",
                 {0, 1, 0, 50000, 252, 22, .5f, -1, 50, 0},
                 7,
                 "7F76:01B6",
                 "Overflow: 10^(x/10) of a noise power of 49770 dBW beyond the range"},
        // 10^4920 is within the extended range; divided by k x 50 = 6.9E-22 it is not.
        CauseRow{"the quotient beyond the extended range",
                 {0, 1, 0, 49430, 252, 22, .5f, -1, 50, 0},
                 7,
                 "7F76:01B3",
                 "Overflow: system noise temperature from a noise power of 49200 dBW and a "
                 "receiver bandwidth of 50 Hz beyond the range"},
        CauseRow{"Ts beyond single precision",
                 {0, 1, 0, 1230, 252, 22, .5f, -1, 50, 0},
                 7,
                 "7F76:01B7",
                 "Overflow: system noise temperature from a noise power of 1000 dBW and a "
                 "receiver bandwidth of 50 Hz beyond the range"},
        // Case 9.
        CauseRow{"3E+38 + 3E+38",
                 {0, 500, 1, kBig, 252, kBig, .5f, .8f, 50, -1},
                 9,
                 "7F76:01C7",
                 "Overflow: signal-to-noise ratio from a decibel sum beyond the range"},
        // Case 8: V8 = 10^(N/10) / (k Ts).
        CauseRow{"10^(N/10) beyond the extended range, bandwidth unknown",
                 {0, 1, 0, 50000, 252, 22, .5f, .8f, -1, 0},
                 8,
                 "7F76:01D5",
                 "Overflow: 10^(x/10) of a noise power of 49770 dBW beyond the range"},
        CauseRow{"the bandwidth's quotient beyond the extended range",
                 {0, 1, 0, 49430, 252, 22, .5f, .8f, -1, 0},
                 8,
                 "7F76:01D3",
                 "Overflow: receiver bandwidth from a noise power of 49200 dBW beyond the range"},
        CauseRow{"V8 beyond single precision",
                 {0, 1, 0, 1230, 252, 22, .5f, .8f, -1, 0},
                 8,
                 "7F76:01D7",
                 "Overflow: receiver bandwidth from a noise power of 1000 dBW beyond the range"},
        // F = 0 makes Tr = -290, and Ts = (290 L - 230) - 290 L is 0 once 230 is lost beside
        // 290 L = 2.9E+38.
        CauseRow{"Ts of 0 K",
                 {0, 500, 1, 22, 252, 22, 360, -kBig, -1, 7.5f},
                 8,
                 "7F76:01D3",
                 "Division by zero: system noise temperature of 0 K, from a receive feedline loss "
                 "of 360 dB and a receiver noise figure of -3E+38 dB"},
        // Case 7: Tr = ((Ts - 60) - (290 L - 290)) / L, then V7 = 10 log10(Tr / 290 + 1).
        CauseRow{"10^(V6/10) beyond the extended range, noise figure unknown",
                 {0, 500, 1, 22, 252, 22, 50000, -1, 50, 7.5f},
                 7,
                 "7F76:01E6",
                 "Overflow: 10^(x/10) of a receive feedline loss of 50000 dB beyond the range"},
        CauseRow{"290 L beyond it, noise figure unknown",
                 {0, 500, 1, 22, 252, 22, 49300, -1, 50, 7.5f},
                 7,
                 "7F76:01E2",
                 "Overflow: receiver noise temperature from a receive feedline loss of 49300 dB "
                 "beyond the range"},
        CauseRow{"L of 0",
                 {0, 500, 1, 22, 252, 22, -kBig, -1, 50, 7.5f},
                 7,
                 "7F76:01E3",
                 "Division by zero: loss ratio of 0, from a receive feedline loss of -3E+38 dB"},
        CauseRow{"Tr beyond single precision: L = 1E-40",
                 {0, 500, 1, 22, 252, 22, -400, -1, 50, 7.5f},
                 7,
                 "7F76:01E7",
                 "Overflow: receiver noise temperature from a receive feedline loss of -400 dB "
                 "beyond the range"},
        // L = 1E+10: Tr = (Ts + 230) / L - 290 rounds to -290, and Tr / 290 + 1 is 0.
        CauseRow{"a noise factor of 0",
                 {0, 500, 1, 22, 252, 22, 100, -1, 50, 7.5f},
                 7,
                 "7F76:01F4",
                 "Illegal function call: logarithm of a noise factor of 0 or below, from a "
                 "receiver noise temperature of -290 K"},
        // 10^-4940 is within the extended range, but Ts + 230 divided by it is not.
        CauseRow{"Tr's quotient beyond the extended range",
                 {0, 500, 1, 22, 252, 22, -49400, -1, 50, 7.5f},
                 7,
                 "7F76:01E3",
                 "Overflow: receiver noise temperature from a receive feedline loss of -49400 dB "
                 "beyond the range"},
        // Case 6: V6 = 10 log10((Ts + 230) / (Tr + 290)). Values above the unknown may be below
        // zero only in a sweep, which keeps its unknown.
        // 10^(-100/10) x 290 = 2.9E-08 is lost beside 290: Tr = -290.
        CauseRow{"Tr + 290 of 0",
                 {0, 500, 1, 22, 252, 22, -1, -100, 50, 7.5f},
                 6,
                 "7F76:0203",
                 "Division by zero: receiver noise temperature of -290 K, from a receiver noise "
                 "figure of -100 dB"},
        // N = 0 - 0 + 252 - 252 + 0 - 0 = 0: Ts = 1 / (k x -1), far below -230 K.
        CauseRow{"a temperature ratio below zero",
                 {0, 1, 0, 252, 252, 0, -1, .8f, -1, 0},
                 6,
                 "7F76:0204",
                 "Illegal function call: logarithm of a noise temperature ratio of 0 or below, "
                 "from a receiver bandwidth of -1 Hz"},
        // Cases 5 to 2: a decibel sum beyond single precision.
        CauseRow{"receive antenna gain",
                 {0, 500, kBig, 22, 252, -1, .5f, .8f, 50, kBig},
                 5,
                 "7F76:0217",
                 "Overflow: receive antenna gain from a decibel sum beyond the range"},
        CauseRow{"path loss",
                 {0, 500, 1, kBig, -1, kBig, .5f, .8f, 50, 7.5f},
                 4,
                 "7F76:0227",
                 "Overflow: path loss from a decibel sum beyond the range"},
        CauseRow{"transmit antenna gain",
                 {0, 500, kBig, -1, kBig, 22, .5f, .8f, 50, 7.5f},
                 3,
                 "7F76:0237",
                 "Overflow: transmit antenna gain from a decibel sum beyond the range"},
        CauseRow{"transmit feedline loss",
                 {0, 500, -1, kBig, 252, kBig, .5f, .8f, 50, 7.5f},
                 2,
                 "7F76:0247",
                 "Overflow: transmit feedline loss from a decibel sum beyond the range"},
        // Case 1: P = ((V2 - V3) + (V4 - V5)) + N + V9, then V1 = 10^(P/10).
        CauseRow{"P beyond single precision",
                 {0, -1, kBig, 22, kBig, 22, .5f, .8f, 50, 7.5f},
                 1,
                 "7F76:0257",
                 "Overflow: transmit power in dBW from a decibel sum beyond the range"},
        CauseRow{"10^(P/10) beyond the extended range",
                 {0, -1, kBig, 22, 252, 22, .5f, .8f, 50, 7.5f},
                 1,
                 "7F76:0265",
                 "Overflow: 10^(x/10) of a transmit power of 3E+38 dBW beyond the range"},
        // P = (((1 - 22) + (252 - 22)) + N) + 366 = 385.462127685546875 dBW.
        CauseRow{"V1 beyond single precision",
                 {0, -1, 1, 22, 252, 22, .5f, .8f, 50, 366},
                 1,
                 "7F76:0267",
                 "Overflow: 10^(x/10) of a transmit power of 385.4621 dBW beyond the range"}));

}  // namespace
}  // namespace emecalc
