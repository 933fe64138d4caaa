// What the presentation layers change, as the timeline records it: a per-frame fade
// shows its start and end, a pulse its start and where it stopped, single changes and
// plays one entry each.

#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"
#include "platform/content/Assets.h"
#include "platform/core/World.h"
#include "platform/render/Light.h"
#include "platform/render/Materials.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderers.h"
#include "platform/timeline/PresentationRecorder.h"
#include "platform/timeline/Timeline.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace platform;

namespace {

// Calls `act` with the frame number every frame.
class Driver : public Behaviour {
 public:
  std::function<void(int)> act;
  // Counts calls to act rather than world frames: it stands still while act is empty, so a test's
  // numbering starts at 1 once act is set.
  int frame = 0;
  void onUpdate() override {
    if (act) act(++frame);
  }
};

// A world with its timeline and recorder attached. The order of the members matters: timeline and
// recorder are built from world, and on the way out the recorder goes before the world it was
// given.
struct Recorded {
  World world;
  Timeline& timeline = world.addSystem<Timeline>();
  PresentationRecorder recorder{world, timeline};
  Driver* driver = world.createObject("Driver")->addComponent<Driver>();

  // Puts the frame before the text, as in "5 Fx play", so one string comparison checks both what
  // was recorded and when.
  std::vector<std::string> of(std::string_view kind) const {
    std::vector<std::string> out;
    for (const auto& e : timeline.ofKind(kind)) out.push_back(std::to_string(e.frame) + " " + e.text);
    return out;
  }
};

std::shared_ptr<Material> material(const char* name) {
  auto m = std::make_shared<Material>();
  m->name = name;
  return m;
}

TEST(Presentation, AFadeShowsItsFirstAndLastChangeOnlyAlsoWhenItMissesSomeFrames) {
  Recorded r;
  auto* body = r.world.createObject("Ghost")->addComponent<MeshRenderer>();
  body->setMaterial(material("GhostSkin"));
  // Driven by physics steps at 60 frames a second: five frames in six see a change.
  auto* water = r.world.createObject("River")->addComponent<MeshRenderer>();
  water->setMaterial(material("Water"));
  r.driver->act = [&](int frame) {
    // Alpha climbs by 0.01 a frame and reaches 1.00 at frame 100, the last real change, so the end
    // is due six frames on, at 106.
    if (frame <= 100) body->setColor(0, materials::kMainColor, Color{1, 1, 1, 0.01f * static_cast<float>(frame)});
    else body->setColor(0, materials::kMainColor, Color{1, 1, 1, 1.0f});  // the same value: no change
    // Skipping multiples of six leaves gaps of two frames, about 0.03 s, which do not end the run.
    // Frame 120 is itself skipped, so the last value is 119 * 0.01 = 1.19, written at 119 + 6 =
    // 125.
    if (frame <= 120 && frame % 6 != 0) water->setMainTextureOffset(0, Vec2(0.01f * static_cast<float>(frame), 0));
  };
  r.world.runFrames(200);
  // The end is written in the first frame more than kSteadyGap (0.1 s) after the last change:
  // six frames on, as a 60th of a second is a hair over in single precision.
  EXPECT_EQ(r.of(timeline_kind::material),
            (std::vector<std::string>{"1 Ghost [0] _Color = (1.00, 1.00, 1.00, 0.01)",
                                      "1 River [0] mainTextureOffset = (0.01, 0.00)",
                                      "106 Ghost [0] _Color = (1.00, 1.00, 1.00, 1.00)",
                                      "125 River [0] mainTextureOffset = (1.19, 0.00)"}));
}

TEST(Presentation, APulseOnceASecondShowsItsStartAndTheValueItStoppedAt) {
  Recorded r;
  auto* lamp = r.world.createObject("Lamp")->addComponent<Light>();
  // Eighths of a second add up exactly in binary, and eight frames make the one second between
  // pulses.
  r.world.setRealDelta(0.125f);
  r.driver->act = [&](int frame) {
    // Frames 8, 24 and 40 set 5, frames 16 and 32 set 0. Gaps of 1 s stay under the 1.5 s limit,
    // so the five changes form one run with two entries. Twelve frames after 40 are exactly 1.5 s,
    // not yet more, so the end lands on 53.
    if (frame % 8 == 0 && frame <= 40) lamp->setIntensity(frame % 16 == 0 ? 0.0f : 5.0f);
  };
  r.world.runFrames(80);
  // Pulses at 1 s to 5 s; the end is written once more than 1.5 s has passed after it.
  EXPECT_EQ(r.of(timeline_kind::light),
            (std::vector<std::string>{"8 Lamp intensity = 5.00", "53 Lamp intensity = 5.00"}));
}

TEST(Presentation, SingleChangesPlaysAndSettingsAreEachOneEntry) {
  Recorded r;
  GameObject* river = r.world.createObject("River");
  auto* water = river->addComponent<MeshRenderer>();
  water->setMaterials({material("Water"), material("Foam")});
  auto stones = std::make_shared<Texture>();
  stones->name = "Stones";
  auto sky = material("NightSky");
  GameObject* fxObject = r.world.createObject("Fx");
  // Switched off while playOnAwake is cleared, since a ParticleSystem that wakes with its default
  // settings plays at once and would add an entry of its own.
  fxObject->setActive(false);
  auto* fx = fxObject->addComponent<ParticleSystem>();
  fx->playOnAwake = false;
  fxObject->setActive(true);
  auto* group = r.world.createObject("Hud")->addComponent<CanvasGroup>();
  auto* anim = r.world.createObject("Clock")->addComponent<Animation>();
  anim->playAutomatically = false;
  anim->clips.push_back(AnimationClip{"Tick", 1.0f, WrapMode::Loop, {}});
  r.driver->act = [&](int frame) {
    if (frame == 5) {
      EXPECT_TRUE(water->setMainTexture(1, stones));
      EXPECT_TRUE(water->setMainTextureOffset(0, Vec2(0.25f, 0.0f)));
      EXPECT_TRUE(water->setColor(0, "_EmissionColor", Color{0, 0, 0, 1}));
      EXPECT_FALSE(water->setColor(2, materials::kMainColor, Color{}));  // no such slot
      fx->play();
      group->setAlpha(0.4f);
      anim->play("Tick");
      anim->play("Tick");  // already playing: not a new start
      RenderSettings& s = r.world.system<RenderSystem>().settings();
      s.fog = true;
      s.fogColor = Color{0.5f, 0.6f, 0.7f, 1.0f};
      s.skybox = sky;
    }
  };
  r.world.runFrames(10);
  // Entries follow the order of the calls, and the refused write to slot 2 leaves none.
  EXPECT_EQ(r.of(timeline_kind::material),
            (std::vector<std::string>{"5 River [1] mainTexture = Stones", "5 River [0] mainTextureOffset = (0.25, 0.00)",
                                      "5 River [0] _EmissionColor = (0.00, 0.00, 0.00, 1.00)"}));
  EXPECT_EQ(r.of(timeline_kind::particle), std::vector<std::string>{"5 Fx play"});
  EXPECT_EQ(r.of(timeline_kind::ui), std::vector<std::string>{"5 Hud alpha = 0.40"});
  EXPECT_EQ(r.of(timeline_kind::anim), std::vector<std::string>{"5 Clock clip Tick"});
  EXPECT_EQ(r.of(timeline_kind::render),
            (std::vector<std::string>{"5 fog = on", "5 fogColor = (0.50, 0.60, 0.70, 1.00)", "5 skybox = NightSky"}));
  EXPECT_EQ(sky->name, "NightSky");
}

TEST(Presentation, HeldChangesAreWrittenWhenTheSceneGoesAndOnFlush) {
  Recorded r;
  auto scenes = std::make_shared<CodeSceneSource>();
  // Both scenes name their object Panel, so the name alone can't tell the two runs apart.
  scenes->add("A", [](World& w) { w.createObject("Panel")->addComponent<Image>(); });
  scenes->add("B", [](World& w) { w.createObject("Panel")->addComponent<Image>(); });
  r.world.setSceneSource(scenes);
  // The driver was made outside either scene and has to outlive the load, or act would no longer
  // be called in scene B.
  r.world.keepAcrossLoads(&r.driver->gameObject());
  ASSERT_TRUE(r.world.loadSceneNow(0));
  r.driver->act = [&](int frame) {
    if (GameObject* panel = r.world.find("Panel")) panel->getComponent<Image>()->setAlpha(0.1f * static_cast<float>(frame));
    // Alpha 0.30 is set before the load is asked for, so it is scene A's last value; frame 4
    // already finds B's Panel and sets 0.40.
    if (frame == 3) r.world.loadScene("B");
  };
  r.world.runFrames(6);
  const auto ui = r.timeline.ofKind(timeline_kind::ui);
  // Three entries from six changes: 0.20 lies inside the first run, and the second run's end is
  // still held.
  ASSERT_EQ(ui.size(), 3u);
  EXPECT_EQ(ui[0].text, "Panel colour = (1.00, 1.00, 1.00, 0.10)");
  EXPECT_EQ(ui[1].text, "Panel colour = (1.00, 1.00, 1.00, 0.30)") << "the scene's last, written as it goes";
  EXPECT_EQ(ui[2].text, "Panel colour = (1.00, 1.00, 1.00, 0.40)") << "a new scene starts a new run";

  // Writes the held end at once: the last change was in frame 6, 0.1 * 6 = 0.60, too recent for
  // the steady gap to have passed.
  r.timeline.flushChanges();
  EXPECT_EQ(r.timeline.ofKind(timeline_kind::ui).back().text, "Panel colour = (1.00, 1.00, 1.00, 0.60)");
}

}  // namespace
