/*
 * Does exact unsigned arithmetic, mostly in place, on a vector of limbs in which zero is the empty
 * vector. Operations that may leave zero limbs at the top finish with Trim, because IsZero,
 * BitLength and Compare judge the magnitude by the number of limbs. Long division is put together
 * from ShiftLeft, Compare, Subtract and ShiftRightOne, and decimal output from repeated
 * DivideSmall.
 */
#pragma once

// A small arbitrary-precision unsigned integer for the exact references of the checks.
// Little-endian 32-bit limbs, no leading zero limbs; only the operations the references need.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace emecalc::checks {

class BigUnsigned {
 public:
  BigUnsigned() = default;
  explicit BigUnsigned(std::uint64_t value) {
    while (value != 0) {
      limbs_.push_back(static_cast<std::uint32_t>(value));
      value >>= 32;
    }
  }

  static BigUnsigned Power(std::uint32_t base, unsigned exponent) {
    BigUnsigned result(1);
    for (unsigned i = 0; i < exponent; ++i) result.MultiplySmall(base);
    return result;
  }

  bool IsZero() const { return limbs_.empty(); }

  std::size_t BitLength() const {
    if (limbs_.empty()) return 0;
    std::size_t bits = 32 * (limbs_.size() - 1);
    // Counts the bits of the top limb; the limbs below it give 32 each. 2^100 has four limbs with
    // 16 on top: 96 + 5 = 101.
    for (std::uint32_t top = limbs_.back(); top != 0; top >>= 1) ++bits;
    return bits;
  }

  bool Bit(std::size_t index) const {
    std::size_t limb = index / 32;
    return limb < limbs_.size() && ((limbs_[limb] >> (index % 32)) & 1U) != 0;
  }

  // The value when it fits in 64 bits (the lowest 64 bits otherwise).
  std::uint64_t Low64() const {
    std::uint64_t value = 0;
    if (!limbs_.empty()) value = limbs_[0];
    if (limbs_.size() > 1) value |= static_cast<std::uint64_t>(limbs_[1]) << 32;
    return value;
  }

  BigUnsigned& MultiplySmall(std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (std::uint32_t& limb : limbs_) {
      // Cannot overflow: (2^32 - 1)^2 + (2^32 - 1) is below 2^64.
      std::uint64_t product = static_cast<std::uint64_t>(limb) * factor + carry;
      limb = static_cast<std::uint32_t>(product);
      carry = product >> 32;
    }
    if (carry != 0) limbs_.push_back(static_cast<std::uint32_t>(carry));
    // A factor of 0 has just turned every limb to zero.
    Trim();
    return *this;
  }

  BigUnsigned& AddSmall(std::uint32_t addend) {
    std::uint64_t carry = addend;
    // The addend enters as the first carry, so adding 0 to an empty value pushes no limb.
    for (std::size_t i = 0; carry != 0; ++i) {
      if (i == limbs_.size()) limbs_.push_back(0);
      std::uint64_t sum = static_cast<std::uint64_t>(limbs_[i]) + carry;
      limbs_[i] = static_cast<std::uint32_t>(sum);
      carry = sum >> 32;
    }
    return *this;
  }

  BigUnsigned& ShiftLeft(std::size_t bits) {
    // Shifting zero would leave it with whole zero limbs instead of none.
    if (limbs_.empty() || bits == 0) return *this;
    std::size_t whole = bits / 32;
    unsigned part = static_cast<unsigned>(bits % 32);
    std::vector<std::uint32_t> shifted(whole, 0);
    std::uint32_t carry = 0;
    for (std::uint32_t limb : limbs_) {
      // A shift by a multiple of 32 is kept apart, since shifting a 32-bit limb right by 32 is
      // undefined.
      shifted.push_back(part == 0 ? limb : (limb << part) | carry);
      carry = part == 0 ? 0 : limb >> (32 - part);
    }
    if (carry != 0) shifted.push_back(carry);
    limbs_ = std::move(shifted);
    return *this;
  }

  BigUnsigned& ShiftRightOne() {
    for (std::size_t i = 0; i < limbs_.size(); ++i) {
      std::uint32_t next = i + 1 < limbs_.size() ? limbs_[i + 1] : 0;
      // Going upwards, limb i + 1 is still unshifted when its lowest bit is taken.
      limbs_[i] = (limbs_[i] >> 1) | (next << 31);
    }
    Trim();
    return *this;
  }

  // Requires *this >= other.
  BigUnsigned& Subtract(const BigUnsigned& other) {
    std::int64_t borrow = 0;
    for (std::size_t i = 0; i < limbs_.size(); ++i) {
      std::int64_t difference = static_cast<std::int64_t>(limbs_[i]) - borrow -
                                (i < other.limbs_.size() ? other.limbs_[i] : 0);
      borrow = difference < 0 ? 1 : 0;
      // A negative difference gets 2^32 added back: 0 - 0 - 1 is stored as 0xFFFFFFFF with a
      // borrow of 1.
      limbs_[i] = static_cast<std::uint32_t>(difference + (borrow << 32));
    }
    Trim();
    return *this;
  }

  // Divides in place by a small divisor and returns the remainder.
  std::uint32_t DivideSmall(std::uint32_t divisor) {
    std::uint64_t remainder = 0;
    for (std::size_t i = limbs_.size(); i-- > 0;) {
      std::uint64_t current = (remainder << 32) | limbs_[i];
      // The remainder carried in is below the divisor, so this quotient limb fits in 32 bits.
      limbs_[i] = static_cast<std::uint32_t>(current / divisor);
      remainder = current % divisor;
    }
    Trim();
    return static_cast<std::uint32_t>(remainder);
  }

  // Schoolbook binary long division: quotient and remainder of numerator / denominator.
  static void DivideWithRemainder(const BigUnsigned& numerator, const BigUnsigned& denominator,
                                  BigUnsigned& quotient, BigUnsigned& remainder) {
    // Cleared before the inputs are read, so quotient must be a different object from both of
    // them.
    quotient = BigUnsigned();
    remainder = numerator;
    if (Compare(numerator, denominator) < 0) return;
    // Lines up the top bits. For 100 / 7 the shift is 7 - 3 = 4; of the steps 112, 56, 28, 14 and
    // 7 the middle three are subtracted, giving 01110 = 14 and remainder 2.
    std::size_t shift = numerator.BitLength() - denominator.BitLength();
    BigUnsigned step = denominator;
    step.ShiftLeft(shift);
    quotient.limbs_.assign(shift / 32 + 1, 0);
    for (std::size_t bit = shift + 1; bit-- > 0;) {
      if (Compare(remainder, step) >= 0) {
        remainder.Subtract(step);
        quotient.limbs_[bit / 32] |= 1U << (bit % 32);
      }
      step.ShiftRightOne();
    }
    quotient.Trim();
  }

  friend int Compare(const BigUnsigned& a, const BigUnsigned& b) {
    // Without leading zero limbs, the longer number is the larger.
    if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() < b.limbs_.size() ? -1 : 1;
    for (std::size_t i = a.limbs_.size(); i-- > 0;) {
      if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
    }
    return 0;
  }

  // All decimal digits, most significant first ("0" for zero).
  std::string ToDecimal() const {
    if (IsZero()) return "0";
    std::string digits;
    BigUnsigned rest = *this;
    while (!rest.IsZero()) {
      std::uint32_t group = rest.DivideSmall(1000000000);
      // Takes all nine digits, zeros included, so that zeros inside the number keep their place;
      // those above the first digit are dropped afterwards.
      for (int i = 0; i < 9; ++i) {
        digits.push_back(static_cast<char>('0' + group % 10));
        group /= 10;
      }
    }
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    std::reverse(digits.begin(), digits.end());
    return digits;
  }

 private:
  void Trim() {
    while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
  }

  std::vector<std::uint32_t> limbs_;
};

}  // namespace emecalc::checks
