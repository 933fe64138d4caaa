// The scripted player through the shop screens of the bundled content.

#include "horse-game/ScriptedPlayer.h"
#include "horse-game/Session.h"

#include "platform/core/World.h"
#include "platform/prefs/Prefs.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Walk {
  app::Session session;
  Walk() : session(settings()) {}
  static app::SessionSettings settings() {
    app::SessionSettings s;
    s.contentDir = HG_CONTENT_DIR;
    s.memoryStore = true;
    return s;
  }
  // Plays from `scene` until the level selection is up; false when it never comes.
  bool toLevelSelection(const char* scene) {
    if (!session.start(scene)) return false;
    app::ScriptedPlayer player(session);
    platform::World& world = session.world();
    while (world.activeSceneName() != "07_LevelSelection" && world.time().realtime < 60.0) {
      player.update();
      world.step();
    }
    return world.activeSceneName() == "07_LevelSelection";
  }
};

TEST(ShopWalker, SelectsTheChosenHorseAndRiderWhenOwnedAndTheFirstOtherwise) {
  Walk w;
  w.session.prefs().setInt("BuyItem_horse3", 1);
  w.session.prefs().setInt("EquipedItemhorse", 3);
  w.session.prefs().setInt("EquipedItemhuman", 2);  // a rider never bought
  ASSERT_TRUE(w.toLevelSelection("04_Horse Selection"));
  EXPECT_EQ(w.session.prefs().getInt("EquipedItemhorse"), 3);
  EXPECT_EQ(w.session.prefs().getInt("EquipedItemhuman"), 0);
  EXPECT_EQ(w.session.prefs().getInt("MainHorseSkin"), 5) << "through the customization screen";
}

TEST(ShopWalker, ProceedsFromTheItemStore) {
  Walk w;
  ASSERT_TRUE(w.toLevelSelection("11_ItemStore"));
}

}  // namespace
