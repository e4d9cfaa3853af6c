#include "terminal/output_capture.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace emecalc {
namespace {

// Everything written to the file so far.
std::string Contents(std::FILE* file) {
  std::fflush(file);
  std::rewind(file);
  std::string text;
  for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file))
    text.push_back(static_cast<char>(c));
  return text;
}

void WriteOut(int fd, const std::string& bytes) {
  ASSERT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
}

TEST(CaptureOutput, TakesMoreThanAPipeHoldsAndPutsTheDescriptorBack) {
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  const int fd = fileno(file);
  WriteOut(fd, "before ");
  // 4 MB in writes of 64 kB: far beyond the capacity of any pipe, so a capture that read the
  // pipe only after the writes would never return.
  std::string expected;
  const std::optional<std::string> captured = CaptureOutput(fd, [&] {
    for (int piece = 0; piece < 64; ++piece) {
      const std::string bytes(std::size_t{64} * 1024, static_cast<char>('a' + piece % 26));
      WriteOut(fd, bytes);
      expected += bytes;
    }
  });
  ASSERT_TRUE(captured.has_value());
  EXPECT_TRUE(*captured == expected) << captured->size() << " bytes captured";
  WriteOut(fd, "after");
  EXPECT_EQ(Contents(file), "before after");
  std::fclose(file);
}

TEST(CaptureOutput, NothingWrittenIsTheEmptyText) {
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(CaptureOutput(fileno(file), [] {}), std::string());
  std::fclose(file);
}

}  // namespace
}  // namespace emecalc
