/*
 * Sums two fixed tables of periodic terms to find where the Moon is at a given time. MoonOfDate
 * evaluates five angles as polynomials in the time, turns four of them into radians, and lets each
 * table row pick its own combination of those four. The fifth, the mean longitude, is the base to
 * which the longitude sum is added, and it also enters the small corrections. The sums stay in the
 * tables' integer units until the closing lines scale them to degrees and kilometres. Nothing is
 * kept between calls.
 */
#include "astronomy/lunar_position.h"

#include <cmath>
#include <numbers>

namespace emecalc {
namespace {

// A periodic term: the multiples of the arguments D, M, M' and F, and its amplitude (the
// longitude's and latitude's in millionths of a degree, the distance's in metres).
struct LongitudeDistanceTerm {
  // The multiples run from -3 to 4, so a signed char holds them. The rows are brace-initialised by
  // position, so changing the order of these fields would silently change the meaning of the whole
  // table.
  signed char d, m, m_prime, f;
  int longitude;
  int distance;
};

struct LatitudeTerm {
  signed char d, m, m_prime, f;
  int latitude;
};

// Meeus table 47.A: Σl (sine terms) and Σr (cosine terms).
constexpr LongitudeDistanceTerm kLongitudeDistance[] = {
    {0, 0, 1, 0, 6288774, -20905355},
    {2, 0, -1, 0, 1274027, -3699111},
    {2, 0, 0, 0, 658314, -2955968},
    {0, 0, 2, 0, 213618, -569925},
    {0, 1, 0, 0, -185116, 48888},
    {0, 0, 0, 2, -114332, -3149},
    {2, 0, -2, 0, 58793, 246158},
    {2, -1, -1, 0, 57066, -152138},
    {2, 0, 1, 0, 53322, -170733},
    {2, -1, 0, 0, 45758, -204586},
    {0, 1, -1, 0, -40923, -129620},
    {1, 0, 0, 0, -34720, 108743},
    {0, 1, 1, 0, -30383, 104755},
    {2, 0, 0, -2, 15327, 10321},
    {0, 0, 1, 2, -12528, 0},
    {0, 0, 1, -2, 10980, 79661},
    {4, 0, -1, 0, 10675, -34782},
    {0, 0, 3, 0, 10034, -23210},
    {4, 0, -2, 0, 8548, -21636},
    {2, 1, -1, 0, -7888, 24208},
    {2, 1, 0, 0, -6766, 30824},
    {1, 0, -1, 0, -5163, -8379},
    {1, 1, 0, 0, 4987, -16675},
    {2, -1, 1, 0, 4036, -12831},
    {2, 0, 2, 0, 3994, -10445},
    {4, 0, 0, 0, 3861, -11650},
    {2, 0, -3, 0, 3665, 14403},
    {0, 1, -2, 0, -2689, -7003},
    {2, 0, -1, 2, -2602, 0},
    {2, -1, -2, 0, 2390, 10056},
    {1, 0, 1, 0, -2348, 6322},
    {2, -2, 0, 0, 2236, -9884},
    {0, 1, 2, 0, -2120, 5751},
    {0, 2, 0, 0, -2069, 0},
    {2, -2, -1, 0, 2048, -4950},
    {2, 0, 1, -2, -1773, 4130},
    {2, 0, 0, 2, -1595, 0},
    {4, -1, -1, 0, 1215, -3958},
    {0, 0, 2, 2, -1110, 0},
    {3, 0, -1, 0, -892, 3258},
    {2, 1, 1, 0, -810, 2616},
    {4, -1, -2, 0, 759, -1897},
    {0, 2, -1, 0, -713, -2117},
    {2, 2, -1, 0, -700, 2354},
    {2, 1, -2, 0, 691, 0},
    {2, -1, 0, -2, 596, 0},
    {4, 0, 1, 0, 549, -1423},
    {0, 0, 4, 0, 537, -1117},
    {4, -1, 0, 0, 520, -1571},
    {1, 0, -2, 0, -487, -1739},
    {2, 1, 0, -2, -399, 0},
    {0, 0, 2, -2, -381, -4421},
    {1, 1, 1, 0, 351, 0},
    {3, 0, -2, 0, -340, 0},
    {4, 0, -3, 0, 330, 0},
    {2, -1, 2, 0, 327, 0},
    {0, 2, 1, 0, -323, 1165},
    {1, 1, -1, 0, 299, 0},
    {2, 0, 3, 0, 294, 0},
    {2, 0, -1, -2, 0, 8752},
};

// Meeus table 47.B: Σb (sine terms).
constexpr LatitudeTerm kLatitude[] = {
    {0, 0, 0, 1, 5128122}, {0, 0, 1, 1, 280602},  {0, 0, 1, -1, 277693}, {2, 0, 0, -1, 173237},
    {2, 0, -1, 1, 55413},  {2, 0, -1, -1, 46271}, {2, 0, 0, 1, 32573},   {0, 0, 2, 1, 17198},
    {2, 0, 1, -1, 9266},   {0, 0, 2, -1, 8822},   {2, -1, 0, -1, 8216},  {2, 0, -2, -1, 4324},
    {2, 0, 1, 1, 4200},    {2, 1, 0, -1, -3359},  {2, -1, -1, 1, 2463},  {2, -1, 0, 1, 2211},
    {2, -1, -1, -1, 2065}, {0, 1, -1, -1, -1870}, {4, 0, -1, -1, 1828},  {0, 1, 0, 1, -1794},
    {0, 0, 0, 3, -1749},   {0, 1, -1, 1, -1565},  {1, 0, 0, 1, -1491},   {0, 1, 1, 1, -1475},
    {0, 1, 1, -1, -1410},  {0, 1, 0, -1, -1344},  {1, 0, 0, -1, -1335},  {0, 0, 3, 1, 1107},
    {4, 0, 0, -1, 1021},   {4, 0, -1, 1, 833},    {0, 0, 1, -3, 777},    {4, 0, -2, 1, 671},
    {2, 0, 0, -3, 607},    {2, 0, 2, -1, 596},    {2, -1, 1, -1, 491},   {2, 0, -2, 1, -451},
    {0, 0, 3, -1, 439},    {2, 0, 2, 1, 422},     {2, 0, -3, -1, 421},   {2, 1, -1, 1, -366},
    {2, 1, 0, 1, -351},    {4, 0, 0, 1, 331},     {2, -1, 1, 1, 315},    {2, -2, 0, -1, 302},
    {0, 0, 1, 3, -283},    {2, 1, 1, -1, -229},   {1, 1, 0, -1, 223},    {1, 1, 0, 1, 223},
    {0, 1, -2, -1, -220},  {2, 1, -1, -1, -220},  {1, 0, 1, 1, -185},    {2, -1, -2, -1, 181},
    {0, 1, 2, 1, -177},    {4, 0, -2, -1, 176},   {4, -1, -1, -1, 166},  {1, 0, 1, -1, -164},
    {4, 0, 1, -1, 132},    {1, 0, -1, -1, -119},  {4, -1, 0, -1, 115},   {2, -2, 0, 1, 107},
};

constexpr double kRadian = std::numbers::pi / 180;

// An angle in degrees reduced to 0..360 before it becomes radians: the large multiples of a
// century keep their precision.
double Radians(double degrees) { return std::fmod(degrees, 360.0) * kRadian; }

// a0 + a1 T + a2 T^2 + a3 T^3 + a4 T^4.
double Polynomial(double t, double a0, double a1, double a2, double a3, double a4) {
  // Horner's form: four multiplications and no explicit powers, with the small high-order
  // coefficients added first.
  return a0 + t * (a1 + t * (a2 + t * (a3 + t * a4)));
}

}  // namespace

LunarPosition MoonOfDate(double tt_centuries) {
  const double t = tt_centuries;
  // The Moon's mean longitude, its mean elongation, the Sun's and the Moon's mean anomalies and
  // the Moon's argument of latitude, in degrees.
  const double l_prime =
      Polynomial(t, 218.3164477, 481267.88123421, -0.0015786, 1.0 / 538841, -1.0 / 65194000);
  const double d =
      Polynomial(t, 297.8501921, 445267.1114034, -0.0018819, 1.0 / 545868, -1.0 / 113065000);
  // The last coefficient is 0 because this angle is given only to the third power.
  const double m = Polynomial(t, 357.5291092, 35999.0502909, -0.0001536, 1.0 / 24490000, 0);
  const double m_prime =
      Polynomial(t, 134.9633964, 477198.8675055, 0.0087414, 1.0 / 69699, -1.0 / 14712000);
  const double f =
      Polynomial(t, 93.2720950, 483202.0175233, -0.0036539, -1.0 / 3526000, 1.0 / 863310000);
  // Venus, Jupiter and the flattening of the Earth.
  const double a1 = 119.75 + 131.849 * t;
  const double a2 = 53.09 + 479264.290 * t;
  const double a3 = 313.45 + 481266.484 * t;
  // The decreasing eccentricity of the Earth's orbit scales the terms with M once per multiple.
  const double e = 1 - 0.002516 * t - 0.0000074 * t * t;
  // Indexed by the absolute multiple of M, which is 0, 1 or 2 in both tables; a row with a larger
  // multiple would read past the end. At t = 1, e is 0.9974766, so a row with M or -M shrinks by
  // about 0.25 percent and one with 2M by about 0.5 percent.
  const double eccentricity[] = {1.0, e, e * e};

  // Reduced once here, before the loops multiply them by small integers: a whole turn removed from
  // an angle stays a whole number of turns after that, so the sines and cosines do not change. For
  // times before J2000.0 fmod keeps the minus sign, which they accept as well.
  const double dr = Radians(d);
  const double mr = Radians(m);
  const double mpr = Radians(m_prime);
  const double fr = Radians(f);
  double sum_l = 0;
  double sum_r = 0;
  // One pass serves both sums because longitude and distance share their arguments: the sine feeds
  // the first and the cosine the second. A zero amplitude marks a row that counts for only one of
  // them.
  for (const LongitudeDistanceTerm& term : kLongitudeDistance) {
    const double argument = term.d * dr + term.m * mr + term.m_prime * mpr + term.f * fr;
    const double scale = eccentricity[term.m < 0 ? -term.m : term.m];
    sum_l += term.longitude * scale * std::sin(argument);
    // The first row alone, with M' at 0 and so a cosine of 1, adds -20905355 m, which brings the
    // mean 385000.56 km down to 364095.205 km.
    sum_r += term.distance * scale * std::cos(argument);
  }
  double sum_b = 0;
  // Latitude has its own rows because its arguments hold odd multiples of F, where those of the
  // other table hold even ones. Half a turn of F therefore reverses this sum and leaves the other
  // two unchanged.
  for (const LatitudeTerm& term : kLatitude) {
    const double argument = term.d * dr + term.m * mr + term.m_prime * mpr + term.f * fr;
    sum_b += term.latitude * eccentricity[term.m < 0 ? -term.m : term.m] * std::sin(argument);
  }
  // These corrections are in millionths of a degree like the table sums, so they must be added
  // before the division by 1e6. They are not scaled by the eccentricity. Their angles are still in
  // degrees, and Radians reduces each one after the addition or subtraction.
  sum_l += 3958 * std::sin(Radians(a1)) + 1962 * std::sin(Radians(l_prime - f)) +
           318 * std::sin(Radians(a2));
  sum_b += -2235 * std::sin(Radians(l_prime)) + 382 * std::sin(Radians(a3)) +
           175 * std::sin(Radians(a1 - f)) + 175 * std::sin(Radians(a1 + f)) +
           127 * std::sin(Radians(l_prime - m_prime)) - 115 * std::sin(Radians(l_prime + m_prime));

  LunarPosition position;
  // l_prime has not been reduced so far. At t = 1 it is about 481486.196 degrees, which is 1337
  // whole turns and 166.196 degrees, to which sum_l adds a few degrees at most.
  position.longitude_deg = std::fmod(l_prime + sum_l / 1e6, 360.0);
  // The remainder takes the sign of its dividend, so an earlier time can give, say, -10, which
  // becomes 350.
  if (position.longitude_deg < 0) position.longitude_deg += 360;
  position.latitude_deg = sum_b / 1e6;
  // The distance terms are in metres, hence the division by 1000 and not by 1e6.
  position.distance_km = 385000.56 + sum_r / 1000;
  return position;
}

}  // namespace emecalc
