// Crash safety: a child process writes keys in a loop and reports each acknowledged write
// (setInt returned) through a pipe; the parent kills it with SIGKILL after a random short
// delay. Every acknowledged write must be in the store afterwards and the file must pass
// PRAGMA integrity_check. The real SQLite file in a temporary folder is used.

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "platform/prefs/PrefsTestSupport.h"
#include "platform/prefs/SqlitePrefs.h"

namespace {

using platform::SqlitePrefs;
using OpenState = platform::SqlitePrefs::OpenState;
using Clock = std::chrono::steady_clock;

std::string roundKey(int round, std::int32_t seq) {
  return "crash_" + std::to_string(round) + "_" + std::to_string(seq);
}

[[noreturn]] void writerChild(const std::filesystem::path& file, int round, int out) {
  SqlitePrefs prefs(file);
  if (prefs.openState() != OpenState::Opened && prefs.openState() != OpenState::Fresh) _exit(3);
  const std::string lastKey = "last_" + std::to_string(round);
  for (std::int32_t seq = 0;; ++seq) {
    prefs.setInt(roundKey(round, seq), seq);
    prefs.setInt(lastKey, seq);  // an overwritten key, too
    if (::write(out, &seq, sizeof seq) != static_cast<ssize_t>(sizeof seq)) _exit(4);
  }
}

// Reads sequence numbers until the deadline (or end of file when draining).
void readAcks(int fd, std::string& buffer, std::int32_t& last, Clock::time_point deadline,
              bool drain) {
  char chunk[4096];
  for (;;) {
    int timeoutMs = 0;
    if (!drain) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
      if (left.count() <= 0) return;
      timeoutMs = static_cast<int>(left.count());
    }
    pollfd p{fd, POLLIN, 0};
    const int ready = ::poll(&p, 1, drain ? -1 : timeoutMs);
    if (ready <= 0) {
      if (drain) return;
      continue;
    }
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n <= 0) return;  // the writer is gone
    buffer.append(chunk, static_cast<std::size_t>(n));
    std::size_t whole = buffer.size() / sizeof(std::int32_t) * sizeof(std::int32_t);
    for (std::size_t i = 0; i < whole; i += sizeof(std::int32_t)) {
      std::int32_t seq = 0;
      std::memcpy(&seq, buffer.data() + i, sizeof seq);
      last = seq;
    }
    buffer.erase(0, whole);
  }
}

TEST(SqlitePrefsCrash, AcknowledgedWritesSurviveSigkill) {
  constexpr int kRounds = 25;
  prefs_test::TempDir dir;
  const auto file = dir / "prefs.db";
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 gen(seed);
  std::uniform_int_distribution<int> delayMs(5, 60);

  std::vector<std::int32_t> acknowledged;
  std::int32_t totalAcknowledged = 0;
  for (int round = 0; round < kRounds; ++round) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(fds[0]);
      writerChild(file, round, fds[1]);
    }
    ::close(fds[1]);
    std::string buffer;
    std::int32_t last = -1;
    readAcks(fds[0], buffer, last, Clock::now() + std::chrono::milliseconds(delayMs(gen)), false);
    ::kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    readAcks(fds[0], buffer, last, Clock::now(), true);  // acks still in the pipe
    ::close(fds[0]);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "round " << round << ": the writer stopped on its own, status " << status;
    acknowledged.push_back(last);
    totalAcknowledged += last + 1;

    // Every acknowledged write of this round and of all earlier ones is there.
    SqlitePrefs prefs(file);
    ASSERT_TRUE(prefs.openState() == OpenState::Opened ||
                (prefs.openState() == OpenState::Fresh && totalAcknowledged == 0))
        << "round " << round << ": " << platform::toString(prefs.openState());
    for (int r = 0; r <= round; ++r) {
      int missing = 0;
      for (std::int32_t seq = 0; seq <= acknowledged[static_cast<std::size_t>(r)]; ++seq) {
        if (prefs.getInt(roundKey(r, seq), -1) != seq) ++missing;
      }
      ASSERT_EQ(missing, 0) << "round " << r << " lost acknowledged writes (checked after round "
                            << round << ")";
      EXPECT_GE(prefs.getInt("last_" + std::to_string(r), -1),
                acknowledged[static_cast<std::size_t>(r)]);
    }
  }
  EXPECT_GT(totalAcknowledged, kRounds) << "the writers barely wrote; the test proved little";
  prefs_test::RawDb raw(file);
  EXPECT_EQ(raw.text("PRAGMA integrity_check"), "ok");
  std::cout << "[ crash    ] " << kRounds << " rounds, " << totalAcknowledged
            << " acknowledged writes, none lost\n";
}

}  // namespace
