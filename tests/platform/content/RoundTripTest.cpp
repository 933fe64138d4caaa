/*
 * Loads JSON scenes into a World, compares every loaded value with the text, and then copies built
 * objects with instantiate to see which references follow the copy. Loaded writes a small content
 * directory and lets the world pull scenes from it by name or position; other tests hand the text
 * to prepareSceneText and run the returned build inside a World::Assembly. The journal and the log
 * are shared between tests, so a test that reads one clears it first.
 */
#include "TestSupport.h"

#include "platform/content/Instantiate.h"
#include "platform/content/SceneLoader.h"
#include "platform/core/Log.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace content_test;

namespace {

// The // line is part of the JSON, so loading also depends on the parser accepting comments. The
// layers entry is what turns "Horse" in the scene into layer 8.
constexpr const char* kCatalogue = R"({
  // Scenes load by position in this list.
  "scenes": [{"name": "Kitchen", "file": "scenes/Kitchen.json"}],
  "layers": {"8": "Horse"},
  "assets": ["assets/common.json"]
})";

constexpr const char* kCommon = R"({"assets": {
  "textures": [{"name": "wood", "width": 64, "height": 32}],
  "clips": [{"name": "neigh", "length": 1.5}]
}})";

// References are written in several ways here: "#k" goes by id, "Canvas/Title" by path from a
// root, "#title:FancyLabel" by id and component type, and null leaves the field empty. Ids may be
// used before the object that carries them, as "#title" is. The texture wood comes from the
// catalogue's shared assets, not from this file. The assertions below repeat these values, so
// change both together.
constexpr const char* kScene = R"({
  "include": ["assets/extra.json"],
  "assets": {
    "sprites": [{"name": "icon", "size": [128, 64], "texture": "wood", "shape": "disc", "color": [1, 0.5, 0, 1],
                 "caption": "Logo"}],
    "materials": [{"name": "coat", "color": "#FF000080", "texture": "wood", "offset": [0.5, 0],
                   "colors": {"_EmissionColor": [0, 1, 0]}, "floats": {"_Glossiness": 0.25}}]
  },
  "objects": [
    {"id": "k", "name": "Kitchen", "tag": "Player", "layer": "Horse",
     "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
     "components": [{"type": "Kitchen",
       "flag": true, "count": -7, "speed": 2.5, "title": "Hello", "mood": "Panic",
       "size": [1, 2], "offset": [3, 4, 5], "tint": [0.1, 0.2, 0.3, 0.4],
       "target": "#title", "label": "Canvas/Title", "icon": "icon", "clip": "neigh",
       "material": "coat", "texture": null,
       "stage": {"label": "one", "time": 3, "marker": "#k", "counts": [1, 2]},
       "stages": [{"label": "a"}, {"label": "b", "marker": "Canvas"}],
       "dialogs": ["x", "y"], "markers": ["#title", null],
       "onClick": [
         {"target": "#k", "type": "Kitchen", "op": "SetCount", "arg": 4},
         {"target": "#k", "type": "Kitchen", "op": "SetSpeed", "arg": "$value"},
         {"target": "#k:Kitchen", "op": "Show", "arg": "Canvas/Title"},
         {"target": "Kitchen", "type": "Kitchen", "op": "Say", "arg": "hi"}
       ]}]},
    {"name": "Canvas", "layer": 5,
     "components": [{"type": "Kitchen", "enabled": false, "mood": 1, "tint": "#00FF00", "label": "#title:FancyLabel"}],
     "children": [
      {"id": "title", "name": "Title", "active": false,
       "components": [{"type": "FancyLabel", "text": "T", "size": 3}]}]}
  ]
})";

// world is declared after content and is therefore destroyed first, while the content directory's
// owner still exists.
struct Loaded {
  TempContent content;
  World world;
  Loaded() {
    content.write("catalogue.json", kCatalogue);
    content.write("assets/common.json", kCommon);
    content.write("assets/extra.json", R"({"assets": {}})");
    content.write("scenes/Kitchen.json", kScene);
    world.setRegistry(&testRegistry());
    world.setSceneSource(std::make_shared<ContentSceneSource>(content.dir(), testRegistry()));
  }
};

TEST(ContentRoundTrip, EveryFieldKindLoadsThroughTheWorld) {
  Loaded l;
  ASSERT_TRUE(l.world.loadSceneNow("Kitchen")) << loggedErrors();
  GameObject* o = l.world.find("Kitchen");
  GameObject* title = l.world.find("Canvas/Title");
  // Stops here if either lookup failed, because the lines below dereference both pointers.
  ASSERT_TRUE(o && title);
  EXPECT_EQ(o->tag(), "Player");
  EXPECT_EQ(o->layer(), 8);
  EXPECT_EQ(l.world.find("Canvas")->layer(), 5);
  EXPECT_EQ(o->transform().localPosition(), Vec3(1, 2, 3));
  EXPECT_NEAR(o->transform().localEulerAngles().y, 90.0f, 1e-3f);
  EXPECT_EQ(o->transform().localScale(), Vec3(2.0f));
  EXPECT_FALSE(title->activeSelf());

  // The first Kitchen carries nearly every kind of field; the second, on Canvas, covers the
  // shorter and alternative spellings.
  std::vector<Kitchen*> kitchens{o->getComponent<Kitchen>(), l.world.find("Canvas")->getComponent<Kitchen>()};
  ASSERT_TRUE(kitchens[0] && kitchens[1]);
  const Kitchen& k = *kitchens[0];
  EXPECT_TRUE(k.flag);
  EXPECT_EQ(k.count, -7);
  EXPECT_FLOAT_EQ(k.speed, 2.5f);
  EXPECT_EQ(k.title, "Hello");
  EXPECT_EQ(k.mood, Mood::Panic);
  EXPECT_EQ(k.size, Vec2(1, 2));
  EXPECT_EQ(k.offset, Vec3(3, 4, 5));
  EXPECT_EQ(k.tint, (Color{0.1f, 0.2f, 0.3f, 0.4f}));
  EXPECT_EQ(k.target.get(), title);
  ASSERT_TRUE(k.label);
  // The text gave only an object's path, and the loader picked the fitting component on that
  // object.
  EXPECT_EQ(&k.label->gameObject(), title);
  EXPECT_EQ(k.label->text, "T");
  ASSERT_TRUE(k.icon && k.icon->texture);
  EXPECT_EQ(k.icon->name, "icon");
  EXPECT_EQ(k.icon->nativeSize, Vec2(128, 64));
  EXPECT_EQ(k.icon->shape, SpriteShape::Disc);
  EXPECT_EQ(k.icon->color, (Color{1.0f, 0.5f, 0.0f, 1.0f}));
  EXPECT_EQ(k.icon->caption, "Logo");
  EXPECT_EQ(k.icon->texture->width, 64);
  ASSERT_TRUE(k.clip);
  EXPECT_FLOAT_EQ(k.clip->length, 1.5f);
  ASSERT_TRUE(k.material);
  EXPECT_FLOAT_EQ(k.material->color.r, 1.0f);
  // The last two digits of "#FF000080" are the alpha: hex 80 is 128, and 128 / 255 is about 0.502.
  EXPECT_NEAR(k.material->color.a, 128.0f / 255.0f, 1e-6f);
  EXPECT_EQ(k.material->mainTexture, k.icon->texture);  // one instance per name in a load
  EXPECT_EQ(k.material->mainTextureOffset, Vec2(0.5f, 0.0f));
  // The scene gives three numbers for this colour; the missing alpha becomes 1.
  EXPECT_EQ(k.material->colors.at("_EmissionColor"), (Color{0, 1, 0, 1}));
  EXPECT_FLOAT_EQ(k.material->floats.at("_Glossiness"), 0.25f);
  EXPECT_FALSE(k.texture);
  EXPECT_EQ(k.stage.label, "one");
  EXPECT_FLOAT_EQ(k.stage.time, 3.0f);
  EXPECT_EQ(k.stage.marker.get(), o);
  EXPECT_EQ(k.stage.counts, (std::vector<int>{1, 2}));
  ASSERT_EQ(k.stages.size(), 2u);
  EXPECT_EQ(k.stages[1].label, "b");
  EXPECT_EQ(k.stages[1].marker.get(), l.world.find("Canvas"));
  EXPECT_EQ(k.dialogs, (std::vector<std::string>{"x", "y"}));
  // A null in a list keeps its place, so the list still has two entries and the second is empty.
  ASSERT_EQ(k.markers.size(), 2u);
  EXPECT_EQ(k.markers[0].get(), title);
  EXPECT_FALSE(k.markers[1]);

  const Kitchen& second = *kitchens[1];
  EXPECT_FALSE(second.enabled());
  // The scene writes this mood as the number 1, where the first Kitchen uses a name; both
  // spellings are accepted.
  EXPECT_EQ(second.mood, Mood::Alert);
  EXPECT_EQ(second.tint, (Color{0, 1, 0, 1}));
  EXPECT_EQ(second.label.get(), title->getComponent<FancyLabel>());

  // Only the call written with "$value" receives the 0.5 passed here. The others keep the argument
  // from the scene, and all four run in the order in which they are listed.
  kitchens[0]->onClick.invoke(0.5f);
  EXPECT_EQ(kitchens[0]->calls,
            (std::vector<std::string>{"SetCount(4)", "SetSpeed(0.500000)", "Show(Canvas/Title)", "Say(hi)"}));
}

// Enough ids, of every length from 1 to 20 bytes, that the id table grows several times;
// every reference must still reach its own object, and a repeated id name its first one.
TEST(ContentRoundTrip, ManyIdsOfEveryLengthEachReachTheirObject) {
  constexpr int kObjects = 700;
  // The number at the end keeps ids unique while the run of x's varies their length: 20 % 17 is 3,
  // so object 20 has the id "xxx20".
  auto id = [](int i) { return std::string(static_cast<std::size_t>(i % 17), 'x') + std::to_string(i); };
  // 37 and 700 share no factor, so every object is the target of exactly one other reference or
  // its own. The references point both ways: object 0 refers ahead to 11, and object 19 refers
  // back to (703 + 11) % 700 = 14.
  auto target = [](int i) { return (i * 37 + 11) % kObjects; };
  // The list stays open until "]}" is added at the call, so that one more object can be appended
  // further down.
  std::string text = R"({"objects": [)";
  for (int i = 0; i < kObjects; ++i)
    text += (i ? ", " : "") + std::string(R"({"id": ")") + id(i) + R"(", "name": "N)" + std::to_string(i) +
            R"(", "components": [{"type": "Kitchen", "target": "#)" + id(target(i)) + R"("}]})";
  TempContent content;
  std::vector<Finding> findings;
  auto build = prepareSceneText(content.dir(), "scenes/t.json", text + "]}", testRegistry(), Catalogue{}, findings);
  ASSERT_TRUE(build) << joinLines(findings);
  World world;
  {
    World::Assembly assembly(world);
    build->build(world);
  }
  for (int i = 0; i < kObjects; ++i) {
    const Kitchen* k = world.find("N" + std::to_string(i))->getComponent<Kitchen>();
    ASSERT_TRUE(k && k->target) << i;
    EXPECT_EQ(k->target->name(), "N" + std::to_string(target(i))) << i;
  }

  // Without this, findings left by the first call could be counted with those of the second.
  findings.clear();
  // The extra object comes after 700 others and so has index 700. It repeats the id of object 421,
  // and the error must stand at the newcomer while naming the first owner.
  text += R"(, {"id": ")" + id(421) + R"(", "name": "Again"}]})";
  EXPECT_FALSE(prepareSceneText(content.dir(), "scenes/t.json", text, testRegistry(), Catalogue{}, findings));
  ASSERT_EQ(findings.size(), 1u) << joinLines(findings);
  EXPECT_EQ(findings[0].path, "/objects/700/id");
  EXPECT_EQ(findings[0].message, "id '" + id(421) + "' is already used by the object at /objects/421");
}

// The rule for copies: a reference to something inside the copied tree is redirected to its
// counterpart in the copy, and a reference to anything outside still points at the same object.
// Assets are shared, not duplicated.
TEST(ContentRoundTrip, CopyTakesEveryFieldAndRedirectsReferencesIntoTheCopy) {
  Loaded l;
  ASSERT_TRUE(l.world.loadSceneNow(0)) << loggedErrors();
  GameObject* o = l.world.find("Kitchen");
  Kitchen* k = o->getComponent<Kitchen>();
  k->onClick.addListener([] {});  // code listeners stay with the original

  GameObject* copy = instantiate(l.world, testRegistry(), *o);
  ASSERT_TRUE(copy && copy != o);
  EXPECT_EQ(copy->name(), "Kitchen");
  EXPECT_EQ(copy->layer(), 8);
  EXPECT_EQ(copy->tag(), "Player");
  auto copies = copy->getComponents<Kitchen>();
  ASSERT_EQ(copies.size(), 1u);
  const Kitchen& c = *copies[0];
  EXPECT_EQ(c.count, -7);
  EXPECT_EQ(c.mood, Mood::Panic);
  EXPECT_EQ(c.tint, k->tint);
  EXPECT_EQ(c.icon, k->icon);  // assets are shared
  EXPECT_EQ(c.stage.counts, k->stage.counts);
  EXPECT_EQ(c.stages.size(), 2u);
  EXPECT_EQ(c.dialogs, k->dialogs);
  EXPECT_EQ(c.stage.marker.get(), copy);               // pointed at the copied root
  EXPECT_EQ(c.target.get(), l.world.find("Canvas/Title"));  // outside the copy: kept
  EXPECT_EQ(c.label.get(), k->label.get());
  // This time the label's target lies inside the copied tree, as a child of Canvas, so it must
  // move to the copied child. The disabled component and the inactive child keep their states as
  // well.
  GameObject* canvasCopy = instantiate(l.world, testRegistry(), *l.world.find("Canvas"));
  Kitchen* disabled = canvasCopy->getComponent<Kitchen>();
  EXPECT_FALSE(disabled->enabled());
  EXPECT_EQ(disabled->label.get(), canvasCopy->find("Title")->getComponent<FancyLabel>());
  EXPECT_FALSE(canvasCopy->find("Title")->activeSelf());

  ASSERT_EQ(c.onClick.targets.size(), 4u);
  EXPECT_EQ(c.onClick.targets[0].object.get(), copy);
  // All four calls must land on the copy and none on the original, which shows that every event
  // target was redirected, not only the first one checked above.
  copies[0]->onClick.invoke(1.0f);
  EXPECT_EQ(copies[0]->calls.size(), 4u);
  EXPECT_TRUE(k->calls.empty());
}

// The horse refers to itself, to its child saddle and to hud outside it, so one copy exercises
// both redirected and kept references. Each Probe writes its hooks to the journal; the one on the
// inactive saddle must stay silent.
constexpr const char* kTemplateScene = R"({
  "objects": [
    {"name": "Spawner", "components": [{"type": "Kitchen", "target": "#horse"}]},
    {"id": "hud", "name": "Hud"}
  ],
  "templates": [
    {"id": "horse", "name": "Horse", "components": [
       {"type": "Probe"},
       {"type": "Kitchen", "target": "#saddle", "label": "#saddle", "markers": ["#hud", "#horse"],
        "onClick": [{"target": "#horse", "type": "Kitchen", "op": "Show", "arg": "#saddle"}]}],
     "children": [{"id": "saddle", "name": "Saddle", "active": false,
                   "components": [{"type": "Label", "text": "s"}, {"type": "Probe"}]}]}
  ]
})";

TEST(ContentTemplates, HeldInactiveAndCopiedActiveWithHooksAndInternalReferences) {
  TempContent content;
  content.write("catalogue.json", R"({"scenes": [{"name": "T", "file": "scenes/T.json"}]})");
  content.write("scenes/T.json", kTemplateScene);
  World world;
  world.setSceneSource(std::make_shared<ContentSceneSource>(content.dir(), testRegistry()));
  journal().clear();
  ASSERT_TRUE(world.loadSceneNow("T")) << loggedErrors();

  GameObject* horse = world.find("__Templates/Horse");
  ASSERT_TRUE(horse);
  EXPECT_TRUE(horse->activeSelf());
  // The template is active itself but sits under an inactive parent. That is why a copy placed
  // under Hud becomes active without anyone switching it on.
  EXPECT_FALSE(horse->activeInHierarchy());
  EXPECT_TRUE(journal().empty());  // templates never run hooks
  Kitchen* spawner = world.find("Spawner")->getComponent<Kitchen>();
  ASSERT_EQ(spawner->target.get(), horse);

  GameObject* hud = world.find("Hud");
  GameObject* copy = instantiate(world, testRegistry(), *spawner->target, hud);
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->parent(), hud);
  EXPECT_TRUE(copy->activeInHierarchy());
  EXPECT_EQ(journal(), (std::vector<std::string>{"Horse:create", "Horse:enable"}));  // the saddle stays inactive
  // Create and enable run during instantiate, but start waits for the next step.
  world.step();
  EXPECT_EQ(journal().back(), "Horse:start");

  GameObject* saddle = copy->find("Saddle");
  ASSERT_TRUE(saddle && saddle != horse->find("Saddle"));
  EXPECT_FALSE(saddle->activeSelf());
  Kitchen* k = copy->getComponent<Kitchen>();
  EXPECT_EQ(k->target.get(), saddle);
  EXPECT_EQ(k->label.get(), saddle->getComponent<Label>());
  EXPECT_EQ(k->markers[0].get(), hud);
  EXPECT_EQ(k->markers[1].get(), copy);
  k->onClick.invoke();
  // The path begins at Hud, so the event's argument was redirected to the copy's own saddle as
  // well as its target.
  EXPECT_EQ(k->calls, (std::vector<std::string>{"Show(Hud/Horse/Saddle)"}));
  EXPECT_TRUE(horse->getComponent<Kitchen>()->calls.empty());

  GameObject* placed = instantiate(world, testRegistry(), *horse, Vec3(5, 0, 1), math::euler(0, 45, 0), hud);
  EXPECT_EQ(placed->transform().position(), Vec3(5, 0, 1));
  EXPECT_NEAR(placed->transform().eulerAngles().y, 45.0f, 1e-3f);
}

// Must stay out of the registry; the test below depends on it being unknown there.
class Unlisted : public Behaviour {};

TEST(ContentTemplates, CopyLeavesOutUnregisteredComponentsAndNeverCopiesItself) {
  World world;
  GameObject* root = world.createObject("Root");
  GameObject* child = world.createObject("Child", root);
  root->addComponent<Unlisted>();
  root->addComponent<Label>()->text = "r";
  log::clear();

  // The new copy becomes part of the tree being copied. If the children were read while the copy
  // grew, it would meet itself; the counts below show one copied Child with nothing under it.
  GameObject* copy = instantiate(world, testRegistry(), *root, child);  // under its own child
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->parent(), child);
  EXPECT_EQ(copy->childCount(), 1u);
  EXPECT_EQ(copy->child(0)->childCount(), 0u);
  EXPECT_FALSE(copy->getComponent<Unlisted>());
  EXPECT_EQ(copy->getComponent<Label>()->text, "r");
  EXPECT_TRUE(log::contains("Copy of 'Root' leaves out a component whose type is not registered"));

  // An object that belongs to another world is refused with null.
  World other;
  GameObject* stranger = other.createObject("Stranger");
  EXPECT_EQ(instantiate(world, testRegistry(), *stranger), nullptr);
}

}  // namespace
