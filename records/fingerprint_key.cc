// random_fingerprint_key() (fingerprint.h), apart from the hash: the
// system's source of randomness brings in a part of the C++ runtime that
// the drill, whose review reads answers.csv without fingerprints, must not
// link.
#include <bit>
#include <chrono>
#include <cstdint>
#include <random>

#include "records/fingerprint.h"

namespace records {

FingerprintKey random_fingerprint_key() {
  std::random_device device;
  auto draw = [&device] {
    return (static_cast<std::uint64_t>(device()) << 32) ^ static_cast<std::uint64_t>(device());
  };
  const int local = 0;
  const auto now =
      static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  const auto place = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(&local));
  return {.first = draw() ^ now, .second = draw() ^ std::rotl(place, 29)};
}

}  // namespace records
