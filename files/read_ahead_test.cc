#include "files/read_ahead.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/fakes.h"

namespace files {
namespace {

// Bytes that tell every place from its neighbours, so that a piece handed
// out twice, skipped or overwritten shows.
std::string numbered_bytes(std::size_t size) {
  std::string bytes;
  for (std::size_t i = 0; bytes.size() < size; ++i) bytes += std::to_string(i) + ',';
  bytes.resize(size);
  return bytes;
}

struct Case {
  std::size_t bytes = 0;   // the source's size
  std::size_t chunk = 0;   // the most one read of the source hands out
  std::size_t buffer = 0;  // the buffer lent, two pieces
  bool slow = false;       // the caller takes its time over each piece
};

TEST(ReadAheadTest, HandsOutEveryByteInOrderThenStaysAtTheEnd) {
  const Case cases[] = {
      {.bytes = 0, .chunk = 16, .buffer = 64},
      {.bytes = 1000, .chunk = 7, .buffer = 64},       // reads shorter than a half
      {.bytes = 5000, .chunk = 10000, .buffer = 100},  // reads fill the halves
      {.bytes = 200000, .chunk = 4096, .buffer = 16384},
      {.bytes = 3000, .chunk = 32, .buffer = 64, .slow = true},
  };
  for (const Case& c : cases) {
    const std::string bytes = numbered_bytes(c.bytes);
    testing_support::StringSource source(bytes, c.chunk);
    std::vector<char> buffer(c.buffer);
    const std::unique_ptr<ReadAhead> ahead = ReadAhead::start(source, buffer.data(), c.buffer);
    ASSERT_NE(ahead, nullptr);
    std::string read;
    for (std::string_view piece = ahead->next(); !piece.empty(); piece = ahead->next()) {
      EXPECT_LE(piece.size(), c.buffer / 2);
      // Held while the thread reads on: a piece read into the half still
      // held would change it.
      if (c.slow) std::this_thread::sleep_for(std::chrono::microseconds(200));
      EXPECT_EQ(piece, std::string_view(bytes).substr(read.size(), piece.size()))
          << "bytes " << c.bytes << " at " << read.size();
      read.append(piece);
    }
    EXPECT_EQ(read.size(), bytes.size()) << "bytes " << c.bytes;
    EXPECT_TRUE(ahead->next().empty());
    EXPECT_EQ(source.consumed(), bytes.size());
  }
}

// The caller may stop before the end: the thread, waiting for a half to
// read into, must end with the ReadAhead, or this test never ends.
TEST(ReadAheadTest, EndsWhenTheCallerStopsEarly) {
  const std::string bytes = numbered_bytes(100000);
  testing_support::StringSource source(bytes, 1000);
  std::vector<char> buffer(64);
  std::unique_ptr<ReadAhead> ahead = ReadAhead::start(source, buffer.data(), buffer.size());
  ASSERT_NE(ahead, nullptr);
  EXPECT_EQ(ahead->next(), std::string_view(bytes).substr(0, 32));
  ahead.reset();
  // One piece handed out, one read ahead at most, and perhaps a third read
  // under way when it was told to stop.
  EXPECT_LE(source.consumed(), 96u);
}

}  // namespace
}  // namespace files
