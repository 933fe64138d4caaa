// The one table of layer names: its built-in names and the rules for naming the rest,
// which the catalogue reader and a world's physics share.

#include "platform/core/LayerTable.h"

#include <gtest/gtest.h>

namespace {

using platform::LayerTable;

TEST(LayerTable, StartsWithTheBuiltInNames) {
  const LayerTable t;
  EXPECT_EQ(t.layerToName(0), "Default");
  EXPECT_EQ(t.layerToName(2), "Ignore Raycast");
  EXPECT_EQ(t.nameToLayer("Ignore Raycast"), 2);
  EXPECT_EQ(t.layerToName(1), "");
  EXPECT_EQ(t.layerToName(-1), "");
  EXPECT_EQ(t.layerToName(32), "");
  EXPECT_EQ(t.nameToLayer(""), -1);
  EXPECT_EQ(t.nameToLayer("Water"), -1);
}

TEST(LayerTable, NamingRules) {
  LayerTable t;
  ASSERT_TRUE(t.setLayerName(8, "Horse"));
  struct Case {
    int layer;
    const char* name;
    const char* refusal;
  };
  const Case cases[] = {
      {9, "Water", ""},
      {8, "Horse", ""},  // its own name again
      {8, "", ""},       // clearing a name
      {2, "Ignore Raycast", ""},
      {2, "Water", "layer 2 is always 'Ignore Raycast'"},
      {0, "", "layer 0 is always 'Default'"},
      {9, "Horse", "layer name 'Horse' is already layer 8"},
      {9, "Default", "layer name 'Default' is already layer 0"},
      {32, "Water", "there is no layer 32"},
      {-1, "Water", "there is no layer -1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.layer << " '" << c.name << "'");
    EXPECT_EQ(t.refusal(c.layer, c.name), c.refusal);
    LayerTable copy = t;
    EXPECT_EQ(copy.setLayerName(c.layer, c.name), std::string(c.refusal).empty());
  }
  EXPECT_EQ(t.mask("Default", "Horse"), (1u << 0) | (1u << 8));
}

}  // namespace
