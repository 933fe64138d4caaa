// The display models of the bundled selection screens and the free ride, touched as a
// player touches them: a press on the model through the main camera stops its spin, and
// the spin comes back 4 s after the release.

#include "horse-game/Session.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Camera.h"
#include "platform/services/AutoSpin.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace platform;

TEST(DisplayModels, APressOnABundledModelStopsItsSpinUntilFourSecondsAfterTheRelease) {
  struct Case {
    const char* scene;
    const char* model;
  };
  for (Case c : {Case{"04_Horse Selection", "Showroom/Bay"}, Case{"06_Player Selection", "Showroom/Sam"},
                 Case{"08_GamePlay", "Trophy"}}) {
    SCOPED_TRACE(c.scene);
    app::SessionSettings settings;
    settings.contentDir = HG_CONTENT_DIR;
    settings.memoryStore = true;
    app::Session session(std::move(settings));
    session.prefs().setInt("Demo", 1);
    ASSERT_TRUE(session.start(c.scene));
    World& world = session.world();
    world.run(1.0);
    GameObject* model = world.find(c.model);
    ASSERT_NE(model, nullptr);
    auto* spin = model->getComponent<AutoSpin>();
    ASSERT_NE(spin, nullptr);
    ASSERT_TRUE(spin->enabled());
    Camera* camera = Camera::main(world);
    ASSERT_NE(camera, nullptr);
    const Vec3 onScreen = camera->worldToScreenPoint(model->transform().position() + Vec3(0, 0.6f, 0));
    auto& input = world.system<InputSystem>().driver();
    input.pointerDown(Vec2(onScreen.x, onScreen.y));
    world.step();
    ASSERT_EQ(world.system<InputSystem>().pointerTarget(), model);
    EXPECT_FALSE(spin->enabled());
    input.pointerMove(Vec2(onScreen.x + 40.0f, onScreen.y));
    world.step();
    input.pointerUp(Vec2(onScreen.x + 900.0f, onScreen.y));  // off the model
    world.step();
    world.run(3.8);
    EXPECT_FALSE(spin->enabled());
    world.run(0.4);
    EXPECT_TRUE(spin->enabled());
  }
}

}  // namespace
