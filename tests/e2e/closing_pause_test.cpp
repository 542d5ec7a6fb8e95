// The closing pause: its prompt, the commands it runs and the replies that end it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "injgen_runner.h"
#include "report_checks.h"

namespace e2e {
namespace {

const std::string dialogue_to_farewell = dialogue_head() + typical_reports();

// A run held at its pause, answered one reply at a time.
class PauseDialogue : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.write("p.txt", typical_parameter_file());
    run = std::make_unique<InteractiveRun>(dir, piped("p.txt\n"));
    ASSERT_TRUE(run->read_until(dialogue_to_farewell + pause_prompt)) << run->out();
  }
  // Sends `reply` and reads what follows up to the next prompt.
  void answer(const std::string& reply, const std::string& shown) {
    run->send(reply);
    ASSERT_TRUE(run->read_until(shown + pause_prompt)) << run->out();
  }

  TempDir dir;
  std::unique_ptr<InteractiveRun> run;
};

TEST_F(PauseDialogue, CommandsRunInTheSameConsoleAndThePromptReturns) {
  INJGEN_POSIX_ONLY("commands of /bin/sh (windows_cases_test.cpp has those of cmd.exe)");
  answer("echo hi\n", "hi\n");
  // Not empty: a reply that starts with a blank is a command too.
  answer(" echo there\n", "there\n");
  // The command runs in the run's directory, after every record has reached its file.
  answer("wc -c < inj.dat\n", "12270\n");
  run->send("\n");
  const RunResult ended = run->finish();
  EXPECT_EQ(ended.exit_status, 0);
  EXPECT_EQ(ended.err, "");
  EXPECT_EQ(ended.out, dialogue_to_farewell + pause_prompt + "hi\n" + pause_prompt + "there\n" + pause_prompt +
                           "12270\n" + pause_prompt);
}

TEST_F(PauseDialogue, ReplyLongerThan1024BytesIsTakenInPieces) {
  INJGEN_POSIX_ONLY("commands of /bin/sh");
  // One write of both: the first 1024 bytes are one command, the rest the next.
  std::string first = "echo one";
  first.resize(1024, ' ');
  answer(first + "echo two\n", "one\n" + pause_prompt + "two\n");
  run->send("\r\n");
  EXPECT_EQ(run->finish().exit_status, 0);
}

TEST_F(PauseDialogue, CommandsGetTheDefaultSignalDisposition) {
  INJGEN_POSIX_ONLY("SIGPIPE");
  // A writer on a pipe whose reader has gone ends quietly by SIGPIPE, as from a shell.
  answer("yes | head -n 1\n", "y\n");
  run->send("\n");
  const RunResult ended = run->finish();
  EXPECT_EQ(ended.err, "");
  EXPECT_EQ(ended.exit_status, 0);
}

TEST(ClosingPause, ExhaustedInputEndsThePause) {
  INJGEN_POSIX_ONLY("commands of /bin/sh");
  // The pause takes what is left in one read and runs it; the next read finds the input ended.
  TempDir dir;
  dir.write("p.txt", typical_parameter_file());
  const RunResult run = run_injgen(dir, piped("p.txt\necho hi\n"));
  EXPECT_EQ(run.out, dialogue_to_farewell + pause_prompt + "hi\n" + pause_prompt);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.exit_status, 0);
}

TEST(ClosingPause, RedirectedInputAndOutputEndWithTheEmptySecondLine) {
  // Records end CR LF, the prompt a single LF: the output file shows both exactly.
  TempDir dir;
  dir.write("p.txt", typical_parameter_file());
  const RunResult run = run_injgen(dir, redirected("p.txt\n\n"));
  EXPECT_EQ(run.out, dialogue_to_farewell + pause_prompt);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.exit_status, 0);
}

}  // namespace
}  // namespace e2e
