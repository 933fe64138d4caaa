// The window command's own option parsing.

#include "horse-game/WindowCommand.h"

#include <gtest/gtest.h>

namespace {

// Feeds a table of size strings to app::parseWindowSize, checking the parsed numbers on success
// and the error text on failure.
TEST(WindowOptions, SizeIsWidthByHeightWithinSaneBounds) {
  struct Case {
    const char* text;
    // When false, width and height are never compared, so their zeros carry no meaning.
    bool ok;
    int width, height;
  };
  const Case cases[] = {{"1280x720", true, 1280, 720}, {"160x90", true, 160, 90},   {"7680x4320", true, 7680, 4320},
                        {"1280X720", false, 0, 0},     {"100x100", false, 0, 0},   {"8000x600", false, 0, 0},
                        {"1280x", false, 0, 0},        {"x720", false, 0, 0},      {"1280x720x2", false, 0, 0},
                        {"-640x480", false, 0, 0},     {"", false, 0, 0}};
  for (const Case& c : cases) {
    // No accepted row expects 1, so a success that fails to write its outputs shows up, as does a
    // failure that overwrites them.
    int w = 1, h = 1;
    std::string error;
    EXPECT_EQ(app::parseWindowSize(c.text, w, h, error), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(w, c.width) << c.text;
      EXPECT_EQ(h, c.height) << c.text;
    } else {
      EXPECT_EQ(w, 1) << c.text;  // left as it was
      EXPECT_NE(error.find("--size"), std::string::npos) << c.text;
    }
  }
}

}  // namespace
