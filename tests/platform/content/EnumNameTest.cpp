// Names derived from an enumeration's declaration, for texts written in lower case.

#include "platform/content/Enum.h"
#include "platform/prefs/SqlitePrefs.h"
#include "platform/services/AdTypes.h"

#include <gtest/gtest.h>

namespace {

using namespace platform;

// The digit in Level2Done starts no word of its own: with "-" the text is "level2-done", split
// only before the D.
HG_ENUM(Sample, One, TwoWords, Level2Done, ABC)

TEST(EnumLowerName, WordsFollowTheCapitals) {
  struct Case {
    Sample value;
    const char* separator;
    const char* expected;
  };
  const Case cases[] = {
      {Sample::One, "", "one"},
      {Sample::TwoWords, "", "twowords"},
      {Sample::TwoWords, "-", "two-words"},
      {Sample::Level2Done, "-", "level2-done"},
      {Sample::ABC, "-", "abc"},  // a run of capitals is one word
  };
  for (const Case& c : cases) EXPECT_EQ(enumLowerName(c.value, c.separator), c.expected);
  // No member has the value 9, so the result must be an empty text.
  EXPECT_EQ(enumLowerName(static_cast<Sample>(9)), "");
}

// The three advert names are lowered without a separator, so their words run together, while the
// toString of SqlitePrefs' state puts hyphens between them. Renaming a member changes its text and
// fails here.
TEST(EnumLowerName, RecordedAdvertAndStoreWords) {
  EXPECT_EQ(enumLowerName(AdFormat::AppOpen), "appopen");
  EXPECT_EQ(enumLowerName(BannerSize::MediumRectangle), "mediumrectangle");
  EXPECT_EQ(enumLowerName(BannerPosition::BottomRight), "bottomright");
  EXPECT_EQ(toString(SqlitePrefs::OpenState::MemoryOnlyAfterError), "memory-only-after-error");
}

}  // namespace
