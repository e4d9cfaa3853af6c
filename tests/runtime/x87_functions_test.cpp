// The x87 logarithm, exponential and power of ten against the GNU C library's logl, expl and
// powl, which the solver used before: the same extended result, bit for bit, on random
// arguments from the ranges the solver meets (V/10 of stored values for 10^x; stored values,
// products and quotients of the receive side for ln; (ln(10) S) / 10 of a stored value S for
// e^x) and on every integer exponent a stored value gives. The exhaustive build of this file
// compares e^x on every argument the solver can give it: (ln(10) S) / 10 for each of the 2^32
// singles S whose power of two lies within the range.
//
// Far beyond them the two can part in the last bit: of 30 million V/10 for random V up to 98000
// in magnitude one differed, 10^-4470.29, where the C library's result lies 0.68 units below the
// exact value and the x87 one (rounded from the exact reduction) 0.32 above it. A stored value
// that large in magnitude gives a power that overflows or vanishes wherever the solver uses it.
#include "runtime/x87_functions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#if defined(EMECALC_X87_FUNCTIONS)
namespace emecalc {
namespace {

// How many random arguments of each kind: a quick slice here, many millions in the exhaustive
// build of this file.
#if !defined(EMECALC_ARGUMENTS_PER_KIND)
#define EMECALC_ARGUMENTS_PER_KIND 200000
#endif
#if !defined(EMECALC_EVERY_SINGLE)
#define EMECALC_EVERY_SINGLE 0
#endif
constexpr long kArgumentsPerKind = EMECALC_ARGUMENTS_PER_KIND;

std::mt19937_64 random_bits(18);

float Uniform(double low, double high) {
  return static_cast<float>(low +
                            (high - low) * static_cast<double>(random_bits() >> 11) * 0x1p-53);
}

// A finite single from random bits, of magnitude at most `limit`.
float RandomSingle(float limit) {
  for (;;) {
    const auto bits = static_cast<std::uint32_t>(random_bits());
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    if (std::isfinite(value) && std::fabs(value) <= limit) return value;
  }
}

std::string Hex(long double x) {
  char text[64];
  std::snprintf(text, sizeof text, "%La", x);
  return text;
}

// Counts the arguments where the two differ and shows the first few.
struct Differences {
  long count = 0;
  long compared = 0;
  void Compare(long double argument, long double ours, long double library) {
    ++compared;
    if (ours == library || (std::isnan(ours) && std::isnan(library))) return;
    if (++count <= 5) {
      ADD_FAILURE() << "argument " << Hex(argument) << ": " << Hex(ours) << ", the C library "
                    << Hex(library);
    }
  }
};

void CompareTenToThe(Differences& differences, float stored) {
  const long double exponent = static_cast<long double>(stored) / 10;  // V / 10, as the solver
  if (exponent == 0) return;
  differences.Compare(exponent, X87TenToThe(exponent), std::pow(10.0L, exponent));
}

TEST(X87TenToThe, EveryIntegerExponentOfAStoredValue) {
  Differences differences;
  for (int k = -4000; k <= 4000; ++k) CompareTenToThe(differences, static_cast<float>(k));
  for (int k = -80; k <= 80; ++k) {
    if (k != 0) {
      const long double exponent = k;
      differences.Compare(exponent, X87TenToThe(exponent), std::pow(10.0L, exponent));
    }
  }
  EXPECT_EQ(differences.count, 0) << "of " << differences.compared;
}

TEST(X87TenToThe, RandomStoredValuesOverTen) {
  Differences differences;
  for (long i = 0; i < kArgumentsPerKind; ++i) {
    CompareTenToThe(differences, Uniform(0, 10));      // feedline losses, noise figures
    CompareTenToThe(differences, Uniform(-400, 400));  // noise powers, decibels of all sizes
    CompareTenToThe(differences, RandomSingle(4000));  // any stored value that can matter
  }
  EXPECT_EQ(differences.count, 0) << "of " << differences.compared;
}

// The argument of the solver's e^x for a stored value S, formed as the solver forms it, when
// the solver takes e^x of it: from S in decibels, 10^(S/10) = e^((ln(10) S) / 10). Beyond
// |x log2(e)| = 32767.5 the solver fails or gives 0 without it.
bool ExponentialArgument(float stored, long double& argument) {
  static const long double ln_ten = X87NaturalLog(10.0L);
  argument = (ln_ten * static_cast<long double>(stored)) / 10;
  return std::fabs(argument * 0xb.8aa3b295c17f0bcp-3L) < 32767.5L;
}

void CompareExponential(Differences& differences, float stored) {
  long double argument = 0;
  if (ExponentialArgument(stored, argument)) {
    differences.Compare(argument, X87Exponential(argument), std::exp(argument));
  }
}

TEST(X87Exponential, EdgesOfTheSolversRange) {
  Differences differences;
  for (const float stored :
       {0.0f, -0.0f, 0x1p-149f, -0x1p-149f, 0x1p-126f, 1e-20f, -1e-20f, 1.0f, -1.0f, 10.0f, 0.5f,
        49320.0f, 49321.0f, 49323.0f, -49360.0f, -49400.0f, -98000.0f, 98640.0f, -98640.0f}) {
    CompareExponential(differences, stored);
    CompareExponential(differences, std::nextafter(stored, 1e6f));
    CompareExponential(differences, std::nextafter(stored, -1e6f));
  }
  for (int k = -98640; k <= 98640; ++k) CompareExponential(differences, static_cast<float>(k));
  EXPECT_EQ(differences.count, 0) << "of " << differences.compared;
}

TEST(X87Exponential, RandomStoredValuesInDecibels) {
  Differences differences;
  for (long i = 0; i < kArgumentsPerKind; ++i) {
    CompareExponential(differences, Uniform(-300, 300));  // noise and transmit powers in dBW
    CompareExponential(differences, Uniform(-1, 1));      // close to 0, where e^x is near 1
    CompareExponential(differences, RandomSingle(1e5f));  // any stored value that can matter
  }
  EXPECT_EQ(differences.count, 0) << "of " << differences.compared;
}

#if EMECALC_EVERY_SINGLE
TEST(X87Exponential, EveryArgumentOfTheSolver) {
  Differences differences;
  std::uint32_t bits = 0;
  do {
    float stored = 0;
    std::memcpy(&stored, &bits, sizeof stored);
    if (std::isfinite(stored)) CompareExponential(differences, stored);
  } while (++bits != 0);
  EXPECT_EQ(differences.count, 0) << "of " << differences.compared;
  EXPECT_GT(differences.compared, 2'000'000'000L);
}
#endif

// The powers already worked out are kept by argument: arguments met again, in another order,
// with the other sign or twice or half as large (the same significand), many more of them than
// are kept, still give their own powers.
TEST(X87TenToThe, ArgumentsMetAgainGiveTheirOwnPowers) {
  std::vector<long double> arguments;
  for (int i = 0; i < 3000; ++i) {
    const long double x = static_cast<long double>(Uniform(0.01f, 10.0f)) / 10;
    arguments.insert(arguments.end(), {x, -x, 2 * x, x / 2});
  }
  Differences differences;
  for (int round = 0; round < 3; ++round) {
    std::shuffle(arguments.begin(), arguments.end(), random_bits);
    for (const long double x : arguments)
      differences.Compare(x, X87TenToThe(x), std::pow(10.0L, x));
  }
  EXPECT_EQ(differences.count, 0) << "of " << differences.compared;
}

TEST(X87NaturalLog, RandomArgumentsOfTheSolver) {
  Differences differences;
  auto compare = [&](long double x) {
    if (x > 0 && std::isfinite(x)) differences.Compare(x, X87NaturalLog(x), std::log(x));
  };
  compare(10.0L);
  for (long i = 0; i < kArgumentsPerKind; ++i) {
    compare(RandomSingle(3.4e38f));  // every stored value
    compare(Uniform(0.5, 1.5));      // close to 1, where the logarithm is near 0
    const long double ts = Uniform(50, 3000);
    const long double bandwidth = Uniform(1, 10000);
    compare((ts * bandwidth) * static_cast<long double>(1.38e-23f));  // k Ts B
    const long double tr = Uniform(0, 1000);
    compare((tr / 290) + 1);           // the noise factor
    compare((ts + 230) / (tr + 290));  // the feedline's loss ratio
  }
  EXPECT_EQ(differences.count, 0) << "of " << differences.compared;
}

}  // namespace
}  // namespace emecalc
#endif
