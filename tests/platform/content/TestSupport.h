/*
 * Gives a content test its own directory on disk, filled file by file and removed with the object,
 * plus one registry shared by the whole process. The dump functions turn findings and logged
 * errors into one string with a line per entry, so a single comparison covers text and order.
 */
#pragma once
// A content folder written by a test into a fresh temporary directory, the test
// registry, and readable dumps of findings and logged errors for failure messages.

#include "ContentTypes.h"

#include "platform/content/Finding.h"
#include "platform/core/Log.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <unistd.h>

namespace content_test {

class TempContent {
 public:
  TempContent() {
    static std::atomic<int> counter{0};
    // The process id keeps parallel test runs apart, the counter keeps instances within one run
    // apart.
    dir_ = std::filesystem::temp_directory_path() /
           ("hg-content-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  ~TempContent() {
    // The error_code overload doesn't throw; an exception leaving a destructor would end the test
    // run.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  TempContent(const TempContent&) = delete;
  TempContent& operator=(const TempContent&) = delete;

  void write(const std::string& file, const std::string& text) const {
    const auto path = dir_ / file;
    // Names such as "scenes/Good.json" need their folder first, as ofstream doesn't create it.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }
  const std::filesystem::path& dir() const { return dir_; }

 private:
  std::filesystem::path dir_;
};

inline Registry& testRegistry() {
  static Registry r;
  // The static initialiser calls registerTypes once, on first use.
  static const bool once = (registerTypes(r), true);
  (void)once;
  return r;
}

inline std::string joinLines(const std::vector<Finding>& findings) {
  std::string s;
  for (const Finding& f : findings) s += f.toString() + "\n";
  return s;
}

inline std::string loggedErrors() {
  std::string s;
  for (const auto& l : platform::log::lines())
    if (l.level == platform::LogLevel::Error) s += l.text + "\n";
  return s;
}

}  // namespace content_test
