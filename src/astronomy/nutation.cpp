/*
 * Evaluates a short trigonometric series for the nutation and a cubic for the mean obliquity, both
 * from the time alone. The work is done in arcseconds and converted to degrees on return.
 */
#include "astronomy/nutation.h"

#include <cmath>
#include <numbers>

namespace emecalc {
namespace {

constexpr double kRadian = std::numbers::pi / 180;
constexpr double kArcsecond = 1.0 / 3600;

double SinDegrees(double degrees) { return std::sin(std::fmod(degrees, 360.0) * kRadian); }
double CosDegrees(double degrees) { return std::cos(std::fmod(degrees, 360.0) * kRadian); }

}  // namespace

Nutation NutationOfDate(double tt_centuries) {
  const double t = tt_centuries;
  // The longitude of the Moon's ascending node, the Sun's and the Moon's mean longitudes.
  const double node = 125.04452 - 1934.136261 * t + 0.0020708 * t * t + t * t * t / 450000;
  const double sun = 280.4665 + 36000.7698 * t;
  const double moon = 218.3165 + 481267.8813 * t;
  // With the node at 90 degrees the first term gives its full -17.20", about -0.00478 degrees. The
  // longitude takes sines and the obliquity cosines of the same four angles, so one peaks where
  // the other passes zero.
  const double delta_psi = -17.20 * SinDegrees(node) - 1.32 * SinDegrees(2 * sun) -
                           0.23 * SinDegrees(2 * moon) + 0.21 * SinDegrees(2 * node);
  const double delta_epsilon = 9.20 * CosDegrees(node) + 0.57 * CosDegrees(2 * sun) +
                               0.10 * CosDegrees(2 * moon) - 0.09 * CosDegrees(2 * node);
  // ε0 = 23°26'21.448" - 46.8150" T - 0.00059" T^2 + 0.001813" T^3.
  const double mean_obliquity =
      23 + 26.0 / 60 + (21.448 + t * (-46.8150 + t * (-0.00059 + t * 0.001813))) * kArcsecond;
  return {delta_psi * kArcsecond, mean_obliquity + delta_epsilon * kArcsecond};
}

}  // namespace emecalc
