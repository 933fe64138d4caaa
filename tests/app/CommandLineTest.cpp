// The program as a person runs it: exit codes and the one line that says what was wrong.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>

namespace {

struct Ran {
  // Stays -1 when the pipe could not be opened, a value no finished run gives, so a test that
  // expects an exact code fails on it.
  int code = -1;
  std::string output;  // standard output and error together
};

// Wraps an argument in single quotes so the shell passes it on untouched. A quote inside closes
// the string, adds an escaped quote and opens it again: it's becomes 'it'\''s'. An empty argument
// becomes '' and still arrives as an argument, which the empty --data-dir case relies on.
std::string quoted(const std::string& arg) {
  std::string out = "'";
  for (char c : arg) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

Ran run(const std::vector<std::string>& args) {
  std::string command = quoted(std::string(HG_BINARY_DIR) + "/apps/horse-game");
  command += " --content " + quoted(HG_CONTENT_DIR);
  for (const auto& a : args) command += " " + quoted(a);
  // Without the redirect, error lines would bypass the pipe and the searches for messages would
  // find nothing.
  command += " 2>&1";
  Ran r;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return r;
  std::array<char, 4096> buffer{};
  std::size_t n = 0;
  while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) r.output.append(buffer.data(), n);
  // The output has been read to its end before this wait; a child blocked on a full pipe would
  // otherwise never exit.
  const int status = pclose(pipe);
  // A run ended by a signal is reported the shell's way, 128 plus the signal number, so an abort
  // (signal 6) gives 134 whether the shell or the program itself was ended.
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return r;
}

// Counts newlines, so a last line without one is not counted.
std::size_t lineCount(const std::string& s) {
  std::size_t n = 0;
  for (char c : s) n += c == '\n';
  return n;
}

struct Refused {
  std::vector<std::string> args;
  std::string says;
};

TEST(CommandLine, BadNumbersAndNamesAreUsageErrorsOfOneLine) {
  // The numbers sit just past a type's range: 2147483648 is one above the largest 32-bit int,
  // 18446744073709551616 one above the largest 64-bit unsigned value.
  const Refused cases[] = {
      {{"play", "--fresh", "--scene", "2147483648"}, "no scene '2147483648'"},
      {{"play", "--fresh", "--scene", "99999999999999999999"}, "no scene"},
      {{"play", "--fresh", "--scene", "NoSuchScene"}, "no scene 'NoSuchScene'"},
      {{"play", "--fresh", "--fps", "nan"}, "--fps"},
      {{"play", "--fresh", "--max-minutes", "-1"}, "--max-minutes"},
      {{"play", "--fresh", "--max-minutes", "nan"}, "--max-minutes"},
      {{"play", "--fresh", "--seed", "18446744073709551616"}, "--seed"},
      {{"play", "--fresh", "--seed", "-1"}, "--seed"},
      {{"play", "--data-dir", ""}, "--data-dir"},
  };
  for (const auto& c : cases) {
    const Ran r = run(c.args);
    EXPECT_EQ(r.code, 2) << c.args.back() << ": " << r.output;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
    EXPECT_LE(lineCount(r.output), 2u) << r.output;  // the store line may come first
  }
  const Ran map = run({"map", "2147483648"});
  EXPECT_NE(map.code, 134) << map.output;  // no abort on the index parse
  EXPECT_NE(map.output.find("not in the catalogue"), std::string::npos) << map.output;
}

TEST(CommandLine, AScenarioThatIsNotAFileOrHasNoStepsFails) {
  const auto dir = std::filesystem::temp_directory_path() / "hg-cli-scenario";
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "empty.scn").close();
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // program reads it.
  std::ofstream(dir / "comments.scn") << "# only a comment\n\n";
  EXPECT_EQ(run({"scenario", dir.string()}).code, 2);
  for (const char* name : {"empty.scn", "comments.scn"}) {
    const Ran r = run({"scenario", (dir / name).string()});
    EXPECT_NE(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("no steps"), std::string::npos) << r.output;
  }
  std::ofstream(dir / "far.scn") << "start 99999999999\n";
  const Ran far = run({"scenario", (dir / "far.scn").string()});
  EXPECT_EQ(far.code, 1) << far.output;
  EXPECT_NE(far.output.find("far.scn:1:"), std::string::npos) << far.output;
  std::filesystem::remove_all(dir);
}

}  // namespace

namespace {

TEST(CommandLine, ThreeLevelsPlayedFitTwoScreensWithEveryHeading) {
  const Ran r = run({"play", "--fresh", "--levels", "3"});
  EXPECT_EQ(r.code, 0) << r.output;
  EXPECT_LE(lineCount(r.output), 100u) << r.output;
  for (const char* heading : {"== level 1, story missions ==", "story: A new season at the farm.", "task: RideToTheBarn",
                              "chat: Farmer: Good to see you!", "dialog: LevelComplete \"Level complete!\"",
                              "coins: +", "== level 3 won after", "summary:\n", "  total: 3 won, 0 failed",
                              "  progress: in memory\n"})
    EXPECT_NE(r.output.find(heading), std::string::npos) << heading << "\n" << r.output;
  // Quiet drops the click lines but has to keep the task lines.
  const Ran quiet = run({"play", "--fresh", "--levels", "1", "--quiet"});
  EXPECT_EQ(quiet.output.find("  click  "), std::string::npos) << quiet.output;
  EXPECT_NE(quiet.output.find("task: RideHome"), std::string::npos) << quiet.output;
}

}  // namespace
