/*
 * Runs the nine-value form of --solve with an output that refuses every write, and checks the exit
 * status and the exact message. SolveStationForm takes two raw file descriptors, so the test can
 * send results to the full device and errors to a temporary file it reads back. The plain, JSON
 * and sweep forms go through the same steps.
 */
#include "commandline/station_form.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "support/file_text.h"
#include "support/parsed_arguments.h"

namespace emecalc {
namespace {

#if defined(EMECALC_HAVE_DEV_FULL)
// The nine-value form of --solve with these arguments.
CommandLine Parse(const std::vector<std::string>& arguments) {
  std::vector<std::string> words = {"--solve"};
  words.insert(words.end(), arguments.begin(), arguments.end());
  return ParseArguments(std::move(words));
}

// A full disk ends every form of the nine values alike: the reason on standard error, status 1.
TEST(StationFormTest, AFullDiskIsTold) {
  for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
           {"500", "1", "22", "252", "22", ".5", ".8", "50", "-1"},
           {"--format=json", "500", "1", "22", "252", "22", ".5", ".8", "50", "-1"},
           {"--sweep=1=1:100000:1", "500", "1", "22", "252", "22", ".5", ".8", "50", "-1"}}) {
    const CommandLine command = Parse(arguments);
    ASSERT_EQ(command.form, ProgramForm::SolveStation) << command.usage_error.problem;
    char name[] = "/tmp/emecalc-form-XXXXXX";
    const int err_fd = mkstemp(name);
    ASSERT_GE(err_fd, 0);
    // The open descriptor keeps the file alive without its name, so nothing stays in /tmp even
    // when an assertion leaves the test early.
    unlink(name);
    // Writes to this device fail with ENOSPC, the source of the "No space left on device" text
    // below.
    const int out_fd = open("/dev/full", O_WRONLY);
    ASSERT_GE(out_fd, 0);
    EXPECT_EQ(SolveStationForm(command, UtcInstant{}, out_fd, err_fd), 1);
    EXPECT_EQ(FileText(err_fd), "emecalc: cannot write standard output: No space left on device\n");
    close(out_fd);
    close(err_fd);
  }
}
#endif

}  // namespace
}  // namespace emecalc
