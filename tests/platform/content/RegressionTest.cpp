#include "FuzzHarness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>

namespace {

// Every input the scene fuzzer has crashed on is kept in regressions/ and must go
// through the checker and the builder quietly from now on; the seed corpus too.
TEST(ContentRegressions, EveryKeptInputAndSeedRunsWithoutCrashing) {
  const std::filesystem::path here = std::filesystem::path(HG_TEST_DATA_DIR) / "platform" / "content";
  int files = 0;
  for (const char* folder : {"regressions", "corpus"}) {
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(here / folder, ec)) {
      if (!e.is_regular_file() || e.path().filename() == "README.md") continue;
      std::ifstream in(e.path(), std::ios::binary);
      std::stringstream ss;
      ss << in.rdbuf();
      SCOPED_TRACE(e.path().filename().string());
      const bool built = content_test::exerciseSceneText(here / "data", ss.str());
      // The valid seeds must stay valid, or the fuzzer never reaches the builder.
      const std::string name = e.path().stem().string();
      if (std::string_view(folder) == "corpus" && name != "errors" && name != "malformed") {
        EXPECT_TRUE(built);
      }
      ++files;
    }
  }
  EXPECT_GT(files, 0);
}

}  // namespace
