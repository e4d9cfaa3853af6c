#include "astronomy/radio_path.h"

#include <gtest/gtest.h>

#include <cmath>

namespace emecalc {
namespace {

// Worked out by hand from L = 10 log10((4π)^3 D^4 / (λ^2 σ)), σ = 0.065 π (1737.4 km)^2.
TEST(RadioPath, EchoPathLossFollowsTheRadarEquation) {
  const struct {
    double frequency_mhz, distance_km, loss_db, within_db;
  } cases[] = {
      {432, 382942, 261.58, 0.005},    // the radar equation as written above
      {432, 382942, 261.5, 0.1},       // the published value, with slightly other constants
      {144, 356500, 250.8, 0.05},      // 2 m at perigee
      {144, 406700, 253.1, 0.05},      // and at apogee
      {1296, 384400, 271.185, 0.005},  // 23 cm at the mean distance
  };
  for (const auto& c : cases)
    EXPECT_NEAR(EchoPathLossDb(c.frequency_mhz, c.distance_km), c.loss_db, c.within_db)
        << c.frequency_mhz << " MHz at " << c.distance_km << " km";
  // 20 dB a decade of frequency, 40 dB a decade of distance.
  EXPECT_NEAR(EchoPathLossDb(1440, 380000) - EchoPathLossDb(144, 380000), 20.0, 1e-9);
  EXPECT_NEAR(EchoPathLossDb(144, 3800000) - EchoPathLossDb(144, 380000), 40.0, 1e-9);
}

// The whole range of positive frequencies gives finite values: 20 dB a decade throughout.
TEST(RadioPath, NoFrequencyOverflows) {
  for (const double f : {1e-300, 1e-6, 1e6, 1e300}) {
    EXPECT_NEAR(EchoPathLossDb(f, 384400) - EchoPathLossDb(1296, 384400), 20 * std::log10(f / 1296),
                1e-9)
        << f;
    EXPECT_TRUE(std::isfinite(EchoDopplerHz(f, 400))) << f;
    EXPECT_TRUE(std::isfinite(TwoStationDopplerHz(f, 400, 400))) << f;
  }
}

TEST(RadioPath, TwoStationLossIsTheMeanOfTheirEchoLosses) {
  EXPECT_NEAR(TwoStationPathLossDb(144, 356500, 406700),
              (EchoPathLossDb(144, 356500) + EchoPathLossDb(144, 406700)) / 2, 1e-9);
  EXPECT_NEAR(TwoStationPathLossDb(144, 406700, 356500), TwoStationPathLossDb(144, 356500, 406700),
              1e-9);
  EXPECT_NEAR(TwoStationPathLossDb(1296, 384400, 384400), EchoPathLossDb(1296, 384400), 1e-9);
}

TEST(RadioPath, DopplerAndDelay) {
  // 1296 MHz and a station receding at 100 m/s: -2 f v / c = -864.598 Hz.
  EXPECT_NEAR(EchoDopplerHz(1296, 100), -864.598, 0.0005);
  EXPECT_NEAR(EchoDopplerHz(1296, -100), 864.598, 0.0005);
  // The echo shifts twice as much as the one-way signal of a station whose partner is still.
  EXPECT_NEAR(EchoDopplerHz(1296, 100), 2 * TwoStationDopplerHz(1296, 100, 0), 1e-9);
  EXPECT_NEAR(TwoStationDopplerHz(1296, 100, -40), TwoStationDopplerHz(1296, -40, 100), 1e-9);
  EXPECT_NEAR(TwoStationDopplerHz(1296, 100, -40), -1296e6 * 60 / 299792458, 1e-9);
  // 384,400 km there and back at 299,792.458 km/s.
  EXPECT_NEAR(EchoDelaySeconds(384400), 2.56444, 0.00001);
}

}  // namespace
}  // namespace emecalc
