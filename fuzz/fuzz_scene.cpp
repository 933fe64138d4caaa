// Arbitrary bytes as a scene file: checked, and when valid built, copied and run.
// Seeds: tests/platform/content/corpus/. Crashes go to tests/platform/content/regressions/.

#include "FuzzHarness.h"

#include "platform/core/Log.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (platform::log::setConsole(false), true);
  (void)quiet;
  content_test::exerciseSceneText(HG_FUZZ_CONTENT_DIR,
                                  std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
