#include "astronomy/locator.h"

namespace emecalc {
namespace {

// The value of a letter from 'A' (any case) when it is below 'A' + count, else -1.
int LetterValue(char c, int count) {
  const char upper = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  return upper >= 'A' && upper < 'A' + count ? upper - 'A' : -1;
}

int DigitValue(char c) { return c >= '0' && c <= '9' ? c - '0' : -1; }

}  // namespace

std::optional<Station> DecodeLocator(std::string_view locator) {
  const std::size_t length = locator.size();
  if (length != 4 && length != 6 && length != 8) return std::nullopt;
  // Each pair's longitude and latitude sizes, in degrees, and the values a character takes.
  struct Pair {
    double longitude_size;
    double latitude_size;
    bool letters;
    int count;
  };
  constexpr Pair kPairs[] = {
      {20.0, 10.0, true, 18},
      {2.0, 1.0, false, 10},
      {5.0 / 60, 2.5 / 60, true, 24},
      {0.5 / 60, 0.25 / 60, false, 10},
  };
  const std::size_t pairs = length / 2;
  double longitude = -180;
  double latitude = -90;
  for (std::size_t i = 0; i < pairs; ++i) {
    const Pair& pair = kPairs[i];
    const char east = locator[2 * i];
    const char north = locator[2 * i + 1];
    const int x = pair.letters ? LetterValue(east, pair.count) : DigitValue(east);
    const int y = pair.letters ? LetterValue(north, pair.count) : DigitValue(north);
    if (x < 0 || y < 0) return std::nullopt;
    longitude += x * pair.longitude_size;
    latitude += y * pair.latitude_size;
  }
  // The centre of the smallest square given.
  const Pair& smallest = kPairs[pairs - 1];
  return Station{latitude + smallest.latitude_size / 2, longitude + smallest.longitude_size / 2,
                 0.0};
}

}  // namespace emecalc
