/*
 * Checks the state that drawing reads: material instances against the assets they are copied from,
 * line points, particle plays, a scene's render settings and the registered fields. The material
 * cases list an asset on a renderer, change either the instance or the list, and then look at
 * which side saw the change. Each case builds its own World or Registry, while the log is reached
 * through free functions, so the case that counts its lines clears it first.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/content/Registry.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Materials.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RegisterRender.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderers.h"

using namespace platform;

namespace {

const Color kRed{1, 0, 0, 1};
const Color kBlue{0, 0, 1, 1};

std::shared_ptr<Material> makeMaterial(const char* name, Color c) {
  auto m = std::make_shared<Material>();
  m->name = name;
  m->color = c;
  return m;
}

// The caller borrows the returned pointer, as the world holds the object. The assembly is the
// first local, so it ends only on return, after sharedMaterials has been filled.
template <class R>
R* addRenderer(World& world, const char* name, std::shared_ptr<Material> shared) {
  // Held as a scene build is, so the materials are listed before the renderer's hooks.
  World::Assembly assembly(world);
  auto* r = world.createObject(name)->addComponent<R>();
  r->sharedMaterials = {std::move(shared)};
  return r;
}

TEST(Materials, EachRendererDrawsWithItsOwnInstance) {
  World world;
  auto asset = makeMaterial("Skin", kRed);
  auto* a = addRenderer<MeshRenderer>(world, "a", asset);
  auto* b = addRenderer<SkinnedMeshRenderer>(world, "b", asset);

  a->material()->color = kBlue;
  materials::setColor(*a->material(), "_EmissionColor", kBlue);
  a->material()->mainTextureOffset = Vec2(0.5f, 0.0f);
  EXPECT_EQ(a->material()->color, kBlue);  // the same instance on every read
  EXPECT_EQ(materials::getColor(*a->material(), "_EmissionColor"), kBlue);
  EXPECT_EQ(asset->color, kRed);
  EXPECT_TRUE(asset->colors.empty());
  EXPECT_EQ(asset->mainTextureOffset, Vec2(0.0f));
  EXPECT_EQ(b->material()->color, kRed);
  EXPECT_EQ(b->material()->name, "Skin");
  EXPECT_EQ(a->sharedMaterial(), asset);
  EXPECT_NE(a->material(), asset);
}

TEST(Materials, AssigningCopiesTheAssetAndSlotsAreRangeChecked) {
  World world;
  auto first = makeMaterial("First", kRed);
  auto* r = addRenderer<MeshRenderer>(world, "r", first);
  auto second = makeMaterial("Second", kBlue);
  r->setMaterials({first, second, nullptr});
  ASSERT_EQ(r->materials().size(), 3u);
  EXPECT_EQ(r->materialAt(1)->name, "Second");
  EXPECT_NE(r->materialAt(1), second.get());
  // Null has two meanings here: slot 2 exists but holds nothing, while 3 and -1 lie outside the
  // list.
  EXPECT_EQ(r->materialAt(2), nullptr);
  EXPECT_EQ(r->materialAt(3), nullptr);
  EXPECT_EQ(r->materialAt(-1), nullptr);

  // Red marks this instance, since Second itself is blue; the mark must outlive the setMaterial
  // call below, which replaces slot 0 alone.
  r->materialAt(1)->color = kRed;
  auto saddle = makeMaterial("Saddle", kBlue);
  r->setMaterial(saddle);  // the first slot only
  EXPECT_EQ(r->material()->name, "Saddle");
  EXPECT_EQ(r->materialAt(1)->color, kRed);
  // Changes the copy first, so that blue after the next call can only come from a new copy of the
  // asset.
  r->material()->color = kRed;
  r->setMaterial(saddle);  // the same asset again: a fresh copy
  EXPECT_EQ(r->material()->color, kBlue);
  EXPECT_EQ(saddle->color, kBlue);

  // Code that swaps an entry of the listed assets gets an instance of the new one.
  r->sharedMaterials[1] = first;
  // The list is a plain vector, so writing to it tells the renderer nothing; the read has to
  // notice that the entry has changed.
  EXPECT_EQ(r->materialAt(1)->name, "First");

  auto* empty = world.createObject("empty")->addComponent<MeshRenderer>();
  EXPECT_EQ(empty->material(), nullptr);
  EXPECT_EQ(empty->materialAt(0), nullptr);
}

// What a window draws with, read without taking an instance the game would take later.
TEST(Materials, TheDrawnMaterialIsTheInstanceOnceTakenAndTheAssetBefore) {
  World world;
  auto asset = makeMaterial("Coat", kRed);
  auto* r = addRenderer<MeshRenderer>(world, "r", asset);
  r->material()->color = kBlue;
  EXPECT_EQ(r->drawnMaterial(0)->color, kBlue);
  auto other = makeMaterial("Other", kRed);
  r->sharedMaterials[0] = other;  // code swaps the asset: no instance of it yet
  // Coat's blue instance is out of date now, so the asset itself comes back. The pointer
  // comparison would fail if this read made a copy.
  EXPECT_EQ(r->drawnMaterial(0), other.get());
  EXPECT_NE(r->material().get(), other.get());  // the game's next read takes one
  EXPECT_EQ(r->drawnMaterial(0), r->material().get());
  r->sharedMaterials.push_back(nullptr);
  EXPECT_EQ(r->drawnMaterial(1), nullptr);
  EXPECT_EQ(r->drawnMaterial(2), nullptr);
  EXPECT_EQ(r->drawnMaterial(-1), nullptr);
}

TEST(LineRenderer, PointsAreRangeChecked) {
  World world;
  auto* line = world.createObject("line")->addComponent<LineRenderer>();
  // Three points make 0 to 2 the valid indices. Writes outside them return false, and reads give
  // the zero vector.
  line->setPositionCount(3);
  EXPECT_TRUE(line->setPosition(2, {1, 2, 3}));
  EXPECT_FALSE(line->setPosition(3, {1, 1, 1}));
  EXPECT_FALSE(line->setPosition(-1, {1, 1, 1}));
  EXPECT_EQ(line->getPosition(2), Vec3(1, 2, 3));
  EXPECT_EQ(line->getPosition(7), Vec3(0.0f));
  line->setPositionCount(-4);
  EXPECT_EQ(line->positionCount(), 0);
}

TEST(ParticleSystem, PlayCountsAndNonLoopingSystemsEndAfterTheirDuration) {
  World world;
  auto* fx = world.createObject("fx")->addComponent<ParticleSystem>();
  EXPECT_TRUE(fx->isPlaying());  // played on awake
  fx->stop();
  fx->loop = false;
  fx->duration = 1.0f;
  fx->play();
  world.run(0.5);
  fx->play();  // already playing: keeps going
  EXPECT_EQ(fx->playCount(), 3);
  // 1.1 s have now passed since the first explicit play, over the 1 s duration. Had the second
  // call restarted the clock, only 0.6 s would count and the system would still be playing.
  world.run(0.6);
  EXPECT_FALSE(fx->isPlaying());
  fx->play();
  EXPECT_TRUE(fx->isPlaying());

  fx->gameObject().setActive(false);
  EXPECT_FALSE(fx->isPlaying());
  // Emptied so that the single line counted below comes from play on an inactive object, a call
  // that leaves the play count at 4.
  log::clear();
  fx->play();
  EXPECT_FALSE(fx->isPlaying());
  EXPECT_EQ(fx->playCount(), 4);
  EXPECT_EQ(log::lines().size(), 1u);
}

TEST(RenderSettings, BelongToTheSceneAndResetOnLoad) {
  World world;
  auto source = std::make_shared<CodeSceneSource>();
  source->add("one", [](World& w) {
    RenderSettings& s = w.system<RenderSystem>().settings();
    s.fog = true;
    s.fogMode = FogMode::Linear;
    s.fogEndDistance = 80.0f;
  });
  // Sets nothing, so the values read after this load are the defaults.
  source->add("two", [](World&) {});
  world.setSceneSource(source);
  ASSERT_TRUE(world.loadSceneNow("one"));
  EXPECT_TRUE(world.system<RenderSystem>().settings().fog);
  EXPECT_EQ(world.system<RenderSystem>().settings().fogMode, FogMode::Linear);
  ASSERT_TRUE(world.loadSceneNow("two"));
  const RenderSettings& s = world.system<RenderSystem>().settings();
  EXPECT_FALSE(s.fog);
  EXPECT_EQ(s.fogMode, FogMode::ExponentialSquared);
  EXPECT_FLOAT_EQ(s.fogEndDistance, 300.0f);
}

TEST(RenderRegistration, RenderersShareTheMaterialListField) {
  Registry registry;
  register_render(registry);
  for (const char* type :
       {"MeshRenderer", "SkinnedMeshRenderer", "SpriteRenderer", "LineRenderer"}) {
    const ComponentType* t = registry.find(type);
    ASSERT_NE(t, nullptr) << type;
    const FieldDesc* f = t->field("sharedMaterials");
    ASSERT_NE(f, nullptr) << type;
    EXPECT_EQ(f->type->element->kind, FieldKind::AssetRef);
  }
  // Fields reached through the base class land on the right member.
  auto made = registry.find("LineRenderer")->create();
  auto* line = static_cast<LineRenderer*>(made.get());
  const ComponentType* t = registry.find("LineRenderer");
  // The cast holds only if the field's type is exactly this vector. Comparing addresses then shows
  // that self and locate lead to the member inside this very object, which a wrong base offset
  // would miss.
  auto* list = static_cast<std::vector<std::shared_ptr<Material>>*>(
      t->field("sharedMaterials")->locate(t->self(made.get())));
  EXPECT_EQ(list, &line->sharedMaterials);
  for (const char* type : {"Light", "ParticleSystem", "Camera"})
    EXPECT_NE(registry.find(type), nullptr);
}

}  // namespace
