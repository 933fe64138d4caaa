/*
 * Declares a new prompt screen and runs it as scene content would, looking up its fields and
 * operations by name in its registration instead of calling them from C++. The base's panels and
 * operations are found because reflect() takes the base in. One rewarded round then goes from the
 * offer to the paid coins, with the time scale checked on the way.
 */
#include "support/GameFixture.h"

#include "monetisation/WatchVideoScreen.h"

#include "platform/content/Registry.h"

#include <map>

using namespace game_test;

namespace {

// A screen still to come, written as the base asks: its rules, its reward, and the
// base taken into its own registration.
class StoreScreen : public game::WatchVideoScreen {
 public:
  static constexpr Rules kPrompt{.freezesGame = true};
  int coins = 0;

  StoreScreen() : WatchVideoScreen(kPrompt) {}
  void AdReward() override { coins += 100; }

  // The own field is registered before the base, which is why coins leads the expected field list.
  static void reflect(Reflector<StoreScreen>& r) { r.field("coins", &StoreScreen::coins).base<WatchVideoScreen>(); }
};

template <class D>
std::vector<std::string> namesOf(const std::vector<D>& list) {
  std::vector<std::string> out;
  for (const D& d : list) out.push_back(d.name);
  return out;
}

TEST(WatchVideoScreen, AScreenGetsThePanelsAndOperationsByDesignNameAndRunsThemFromContent) {
  using Names = std::vector<std::string>;
  Registry registry;
  registry.add<StoreScreen>("StoreScreen");
  const ComponentType* type = registry.find("StoreScreen");
  ASSERT_TRUE(type);
  EXPECT_EQ(namesOf(type->fields),
            (Names{"coins", "CheckInternet", "PermissionForAd", "youAreRewarded", "WatchVideoBtn"}));
  EXPECT_EQ(namesOf(type->ops), (Names{"WatchVideo", "WatchVideo_yes", "WatchVideo_No", "RewardSuccessfull",
                                       "RewardFailed", "Ok_CheckInternet"}));

  Launch l;
  l.startUp();
  GameObject* o = l.world.createObject("Store");
  auto* screen = o->addComponent<StoreScreen>();
  std::map<std::string, GameObject*> panels;
  for (const char* name : {"CheckInternet", "PermissionForAd", "youAreRewarded", "WatchVideoBtn"}) {
    GameObject* p = l.world.createObject(name, o);
    p->setActive(std::string_view(name) == "WatchVideoBtn");
    const FieldDesc* f = type->field(name);
    ASSERT_TRUE(f);
    // Writes the panel into the screen through the descriptor: self() gives the object as the type
    // sees it, locate() finds the field within it, and refAssign() stores the reference.
    ASSERT_TRUE(f->type->refAssign(f->locate(type->self(screen)), p));
    panels[name] = p;
  }
  // The looked-up operation is used without a null check, so the name must be one from the list
  // checked above.
  auto call = [&](const char* op) { type->op(op)->call(*screen, Arg::none()); };

  call("WatchVideo");
  EXPECT_TRUE(panels["PermissionForAd"]->activeSelf());
  EXPECT_EQ(l.world.timeScale(), 0.0f);
  call("WatchVideo_yes");
  EXPECT_FALSE(panels["PermissionForAd"]->activeSelf()) << "hidden before the advert is asked for";
  l.world.run(7.0);
  EXPECT_EQ(screen->coins, 100);
  EXPECT_TRUE(panels["youAreRewarded"]->activeSelf());
  EXPECT_FALSE(panels["WatchVideoBtn"]->activeSelf());
  EXPECT_EQ(l.world.timeScale(), 1.0f);
}

}  // namespace
