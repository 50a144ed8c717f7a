// Sets of a small enumeration, held as bits (bit n for the value with
// ordinal n), written like the VCL's: TVisOptions{TF_FOLDERS}.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "vcl/vcl_api.h"

// Turns each element into a one-bit mask and does all membership tests and set algebra on a single
// 64-bit word, which the property code stores and restores through Bits and FromBits.
NESTORA_VCL_API_BEGIN

template <class E>
class TSet {
 public:
  constexpr TSet() = default;
  constexpr TSet(std::initializer_list<E> values) {
    for (E v : values) FBits |= Bit(v);
  }
  // Takes the bits unchecked, so a bit with no enumerator stays and counts in Empty and ==.
  static constexpr TSet FromBits(std::uint64_t bits) {
    TSet s;
    s.FBits = bits;
    return s;
  }
  constexpr std::uint64_t Bits() const { return FBits; }

  constexpr bool Contains(E v) const { return (FBits & Bit(v)) != 0; }
  constexpr bool Empty() const { return FBits == 0; }
  constexpr TSet& Include(E v) {
    FBits |= Bit(v);
    return *this;
  }
  constexpr TSet& Exclude(E v) {
    FBits &= ~Bit(v);
    return *this;
  }

  constexpr TSet operator+(TSet o) const { return FromBits(FBits | o.FBits); }
  // Bits 0101 minus 1100 leave 0001; elements absent from the left are ignored.
  constexpr TSet operator-(TSet o) const { return FromBits(FBits & ~o.FBits); }
  constexpr TSet operator*(TSet o) const { return FromBits(FBits & o.FBits); }
  constexpr bool operator==(const TSet&) const = default;

 private:
  // Ordinals must be 0 to 63, as a wider or negative shift is undefined.
  static constexpr std::uint64_t Bit(E v) { return std::uint64_t{1} << static_cast<int>(v); }
  std::uint64_t FBits = 0;
};

NESTORA_VCL_API_END
