// The customization screen and the gameplay horse that wears its picks, built from
// scene content.

#include "support/ContentScene.h"
#include "support/GameFixture.h"

#include "frontend/HorseCustomize.h"
#include "frontend/UpgradePlayerStat.h"

#include "platform/prefs/PrefsService.h"
#include "platform/render/Renderers.h"

#include <fmt/format.h>

namespace {

using namespace game_test;
using game::HorseCustomize;
using game::UpgradePlayerStat;

// Materials Body0..4, Mane0..4, Seat0..4, Tail0..4 and the coats Coat0..5 of six horses.
std::string materials() {
  // Builds 26 entries for the inside of a JSON list. Doubled braces come out of fmt as single
  // ones, so the first entry reads {"name": "Body0"}.
  std::string out;
  for (const char* part : {"Body", "Mane", "Seat", "Tail"})
    for (int i = 0; i < 5; ++i) out += fmt::format(R"({{"name": "{}{}"}},)", part, i);
  // The last coat has no comma after it: the caller writes its own before adding one more
  // material.
  for (int i = 0; i < 6; ++i) out += fmt::format(R"({{"name": "Coat{}"}}{})", i, i < 5 ? "," : "");
  return out;
}

// The names follow those in materials(): list("Coat", 6) gives ["Coat0", ... "Coat5"], so position
// i in a list holds the material numbered i, and a test can tell the index from the name worn.
std::string list(const char* part, int n = 5) {
  std::string out = "[";
  for (int i = 0; i < n; ++i) out += fmt::format(R"({}"{}{}")", i ? ", " : "", part, i);
  return out + "]";
}

// A swatch row: five buttons, each with its selection mark as first child.
std::string row(const char* id, const char* name) {
  // Marks and the row itself start switched off, so one found on later was switched on by the
  // screen.
  std::string swatches;
  for (int i = 0; i < 5; ++i)
    swatches += fmt::format(R"({}{{"name": "Swatch{}", "children": [{{"name": "Mark", "active": false}}]}})",
                            i ? "," : "", i);
  return fmt::format(R"({{"id": "{}", "name": "{}", "active": false, "children": [{}]}})", id, name, swatches);
}

std::string customizeText() {
  // The placeholders are filled in the order of the text: materials, the coats for DefaultSkin,
  // the four part lists, then the four rows. The horse's parts start in "Showroom", which is in
  // none of those lists, so a part that was not dressed can be told from one that was.
  return fmt::format(R"({{"assets": {{"materials": [{}, {{"name": "Showroom"}}]}}, "objects": [
    {{"id": "cam", "name": "Camera", "position": [0, 5, -10]}},
    {{"name": "Horse", "children": [
      {{"id": "body", "name": "Body", "components": [{{"type": "SkinnedMeshRenderer", "sharedMaterials": ["Showroom"]}}]}},
      {{"id": "mane", "name": "Mane", "components": [{{"type": "SkinnedMeshRenderer", "sharedMaterials": ["Showroom"]}}]}},
      {{"id": "seat", "name": "Seat", "components": [{{"type": "SkinnedMeshRenderer", "sharedMaterials": ["Showroom"]}}]}},
      {{"id": "tail", "name": "Tail", "components": [{{"type": "SkinnedMeshRenderer", "sharedMaterials": ["Showroom"]}}]}}]}},
    {{"name": "Screen", "components": [{{"type": "HorseCustomize", "Camera": "#cam",
      "MainBtnsHL": ["#hl0", "#hl1", "#hl2", "#hl3"],
      "SkinTxt": "#cap0", "HairColrTxt": "#cap1", "SaddleTxt": "#cap2", "TailColrTxt": "#cap3",
      "DefaultSkin": {},
      "MainHorseMatContainer": "#row0", "HeadHorseMatContainer": "#row1",
      "SaddleHorseMatContainer": "#row2", "TailHorseMatContainer": "#row3",
      "MainHorsePosition": [0, 2, -6], "MainHorseRotation": [10, 0, 0],
      "HorseHeadPosition": [2, 3, -3], "HorseHeadRotation": [20, -40, 0],
      "HorseSeatPosition": [0, 4, -4], "HorseSeatRotation": [30, 0, 0],
      "HorseTailPosition": [-2, 2, 3], "HorseTailRotation": [10, 150, 0],
      "HorseBodyMesh": "#body", "HorseHeadHairMesh": "#mane", "HorseSeatMesh": "#seat", "HorseTailHairMesh": "#tail",
      "SkinMaterials": {}, "HeadHairMaterials": {}, "SeatMaterials": {}, "TailHairMaterials": {}}}]}},
    {{"name": "Canvas", "components": [{{"type": "Canvas"}}], "children": [
      {}, {}, {}, {},
      {{"id": "hl0", "name": "HL0", "active": false}}, {{"id": "hl1", "name": "HL1", "active": false}},
      {{"id": "hl2", "name": "HL2", "active": false}}, {{"id": "hl3", "name": "HL3", "active": false}},
      {{"id": "cap0", "name": "Cap0", "active": false}}, {{"id": "cap1", "name": "Cap1", "active": false}},
      {{"id": "cap2", "name": "Cap2", "active": false}}, {{"id": "cap3", "name": "Cap3", "active": false}}]}}]}})",
                     materials(), list("Coat", 6), list("Body"), list("Mane"), list("Seat"), list("Tail"),
                     row("row0", "BodyRow"), row("row1", "ManeRow"), row("row2", "SeatRow"), row("row3", "TailRow"));
}

struct Customize {
  Launch l;
  HorseCustomize* screen = nullptr;
  explicit Customize(int horse = 0) {
    l.startUp();
    // The horse number has to be in the store before the scene is built and stepped, because the
    // screen chooses the coat when it starts.
    l.store.setInt("EquipedItemhorse", horse);
    // The scene must be loaded by its name before its content is built: the step to the next or
    // previous scene is taken from the active one.
    l.world.loadSceneNow("05_Horse Customize");
    EXPECT_TRUE(buildScene(l.world, customizeText()));
    l.world.step();
    // Fetched after the first step, so the screen has already started when a test calls it.
    screen = l.world.find("Screen")->getComponent<HorseCustomize>();
  }
  std::string worn(const char* mesh) {
    return l.world.find(fmt::format("Horse/{}", mesh))->getComponent<SkinnedMeshRenderer>()->sharedMaterial()->name;
  }
  // Reads the object's own switch and not that of its parents, so a mark counts as on even when
  // its row is hidden.
  bool on(const std::string& path) { return l.world.find(path)->activeSelf(); }
  // Which of the four objects named prefix0..3 are on, as "0100".
  std::string which(const char* prefix) {
    // One digit for each category in the order body, mane, seat, tail. The same order holds in
    // rows(), so one string can be expected of rows, highlights and captions alike.
    std::string out;
    for (int k = 0; k < 4; ++k) out += on(fmt::format("Canvas/{}{}", prefix, k)) ? '1' : '0';
    return out;
  }
  std::string rows() {
    std::string out;
    for (const char* r : {"BodyRow", "ManeRow", "SeatRow", "TailRow"}) out += on(fmt::format("Canvas/{}", r)) ? '1' : '0';
    return out;
  }
};

TEST(HorseCustomize, EnteringShowsTheBodyRowAndTheChosenHorsesOwnCoat) {
  Customize c(4);
  // The constructor made the first visit; loading and building the scene again makes the second
  // with the same store. The checks then go through store and world, because c.screen was fetched
  // on the first visit.
  c.l.store.setInt("MainHorseSkin", 2);  // a body pick of an earlier visit
  c.l.world.loadSceneNow("05_Horse Customize");
  ASSERT_TRUE(buildScene(c.l.world, customizeText()));
  c.l.world.step();
  // Swatches are numbered 0 to 4, so 5 cannot be a pick. It stands for the horse's own coat, and
  // the gameplay horse reads it that way too.
  EXPECT_EQ(c.l.store.getInt("MainHorseSkin"), 5) << "entering returns the body to the horse's own skin";
  // Horse 4 takes DefaultSkin[4]. The stored pick 2 would have given "Body2".
  EXPECT_EQ(c.worn("Body"), "Coat4");
  EXPECT_EQ(c.worn("Mane"), "Showroom") << "the other parts keep their scene state";
  EXPECT_EQ(c.rows(), "1000");
  EXPECT_EQ(c.which("HL"), "1000");
  EXPECT_EQ(c.which("Cap"), "1000");
  // The camera starts at (0, 5, -10) and glides to the body view. A little over a second is enough
  // to bring it there.
  c.l.world.run(1.1);
  EXPECT_LT(math::distance(c.l.world.find("Camera")->transform().position(), Vec3(0, 2, -6)), 1e-3f);
}

TEST(HorseCustomize, EachCategoryMovesTheCameraAndAPickDressesStoresAndMarksOnlyItsSwatch) {
  // Pointers to member functions let one loop drive the four categories: `show` opens a category
  // and `pick` takes the number of a swatch in it.
  struct Case {
    void (HorseCustomize::*show)();
    void (HorseCustomize::*pick)(int);
    const char* mesh;
    const char* material;
    const char* key;
    const char* row;
    const char* shown;  // rows, highlights and captions
    Vec3 camera;
  };
  // Besides the camera place, the cases differ in the position of the single 1: the mane is the
  // second category, so its row, highlight and caption give "0100".
  const Case cases[] = {
      {&HorseCustomize::MainHorse, &HorseCustomize::Btn_MainHorse, "Body", "Body3", "MainHorseSkin", "BodyRow", "1000",
       {0, 2, -6}},
      {&HorseCustomize::HorseHeadHair, &HorseCustomize::Btn_HeadHorse, "Mane", "Mane3", "HeadHairHorse", "ManeRow",
       "0100", {2, 3, -3}},
      {&HorseCustomize::HorseSeat, &HorseCustomize::Btn_SaddleHorse, "Seat", "Seat3", "SaddleHorse", "SeatRow", "0010",
       {0, 4, -4}},
      {&HorseCustomize::HorseTail, &HorseCustomize::Btn_TailHorse, "Tail", "Tail3", "TailHairHorse", "TailRow", "0001",
       {-2, 2, 3}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.mesh);
    // A fresh screen for each case, so what an earlier category wore, stored or marked cannot help
    // the next one pass.
    Customize c;
    (c.screen->*k.show)();
    c.l.world.run(1.1);
    EXPECT_LT(math::distance(c.l.world.find("Camera")->transform().position(), k.camera), 1e-3f);
    EXPECT_EQ(c.rows(), k.shown);
    EXPECT_EQ(c.which("HL"), k.shown);
    EXPECT_EQ(c.which("Cap"), k.shown);

    (c.screen->*k.pick)(1);
    (c.screen->*k.pick)(3);
    // Two picks were made, 1 and then 3. The later one must replace the earlier in the material,
    // in the store and in the marks, where swatch 1 has to go dark again.
    EXPECT_EQ(c.worn(k.mesh), k.material);
    EXPECT_EQ(c.l.store.getInt(k.key), 3);
    for (int i = 0; i < 5; ++i)
      EXPECT_EQ(c.on(fmt::format("Canvas/{}/Swatch{}/Mark", k.row, i)), i == 3) << "swatch " << i;

    // A swatch the row does not have is ignored: nothing worn, stored or marked.
    for (int bad : {5, -1}) (c.screen->*k.pick)(bad);
    // The row has swatches 0 to 4, so 5 is the first number past the end and -1 the last before
    // the start. The pick of 3 must survive both.
    EXPECT_EQ(c.worn(k.mesh), k.material);
    EXPECT_EQ(c.l.store.getInt(k.key), 3);
  }
}

TEST(HorseCustomize, AStoredHorseWithoutItsOwnCoatKeepsTheShowroomSkin) {
  // DefaultSkin holds coats 0 to 5, so 9 has no entry. The body is then left as the scene dressed
  // it and the number goes to the log.
  Customize c(9);
  EXPECT_EQ(c.worn("Body"), "Showroom");
  EXPECT_TRUE(log::contains("No own coat for horse 9 (DefaultSkin holds 6); the showroom horse keeps its skin"));
}

TEST(HorseCustomize, NextAndPreviousStepOneScene) {
  for (bool next : {true, false}) {
    // Each direction starts again from scene 05, so Next must reach 06 and Previous 04.
    Customize c;
    if (next)
      c.screen->NextScene();
    else
      c.screen->PreviousScene();
    // The new scene is the active one only after a step, not straight after the call.
    c.l.world.step();
    EXPECT_EQ(c.l.world.activeSceneName(), next ? "06_Player Selection" : "04_Horse Selection");
  }
}

// ---------------------------------------------------------------------------------
// The gameplay horse

std::string horseText() {
  // Here a coat is a field of an object and not a bare name as in DefaultSkin, so the list is
  // built by hand: [{"HorseBodyMaterial": "Coat0"}, ...].
  std::string skins = "[";
  for (int i = 0; i < 6; ++i) skins += fmt::format(R"({}{{"HorseBodyMaterial": "Coat{}"}})", i ? ", " : "", i);
  skins += "]";
  // The parts start in "Farm", a material in none of the lists, and the horn starts off. A part
  // still in "Farm" therefore had no valid entry to wear. The placeholders take the materials, the
  // four part lists and the skins in that order.
  return fmt::format(R"({{"assets": {{"materials": [{}, {{"name": "Farm"}}]}}, "objects": [
    {{"name": "Horse", "components": [{{"type": "UpgradePlayerStat", "HorseBody": "#body", "HairMesh": "#mane",
      "SaddleMesh": "#seat", "TailMesh": "#tail", "MainBody": {}, "Hair": {}, "Saddle": {}, "Tail": {},
      "playerSkins": {}, "uniconHorn": "#horn"}}],
     "children": [
      {{"id": "body", "name": "Body", "components": [{{"type": "SkinnedMeshRenderer", "sharedMaterials": ["Farm"]}}]}},
      {{"id": "mane", "name": "Mane", "components": [{{"type": "SkinnedMeshRenderer", "sharedMaterials": ["Farm"]}}]}},
      {{"id": "seat", "name": "Seat", "components": [{{"type": "SkinnedMeshRenderer", "sharedMaterials": ["Farm"]}}]}},
      {{"id": "tail", "name": "Tail", "components": [{{"type": "SkinnedMeshRenderer", "sharedMaterials": ["Farm"]}}]}},
      {{"id": "horn", "name": "Horn", "active": false}}]}}]}})",
                     materials(), list("Body"), list("Mane"), list("Seat"), list("Tail"), skins);
}

TEST(UpgradePlayerStat, TheGameplayHorseWearsTheStoredPartsAndHorseFiveItsHorn) {
  struct Case {
    const char* name;
    // Keys left out here stay absent from the store, which then reads as 0 and so as the first
    // entry of a list.
    std::vector<std::pair<const char*, int>> stored;
    const char* body;
    const char* mane;
    const char* seat;
    const char* tail;
    bool horn;
  };
  // MainHorseSkin 0 to 4 picks from MainBody, and 5 sends the body to playerSkins at the horse's
  // number: horse 3 with skin 5 wears "Coat3", horse 1 with skin 4 wears "Body4". Horse 8 is past
  // the six skins, and 6 is neither a swatch nor the own skin, so both keep "Farm". The horn
  // follows the horse and not the skin value: horse 3 also has skin 5 but no horn.
  const Case cases[] = {
      {"an empty store: the screen never entered", {}, "Body0", "Mane0", "Seat0", "Tail0", false},
      {"own skin of horse 3, parts picked",
       {{"EquipedItemhorse", 3}, {"MainHorseSkin", 5}, {"HeadHairHorse", 2}, {"SaddleHorse", 4}, {"TailHairHorse", 1}},
       "Coat3", "Mane2", "Seat4", "Tail1", false},
      {"a body swatch", {{"EquipedItemhorse", 1}, {"MainHorseSkin", 4}}, "Body4", "Mane0", "Seat0", "Tail0", false},
      {"horse 5", {{"EquipedItemhorse", 5}, {"MainHorseSkin", 5}}, "Coat5", "Mane0", "Seat0", "Tail0", true},
      {"values no list holds", {{"EquipedItemhorse", 8}, {"MainHorseSkin", 5}, {"HeadHairHorse", 7},
                                {"SaddleHorse", -1}, {"TailHairHorse", 5}},
       "Farm", "Farm", "Farm", "Farm", false},
      {"a body swatch outside the list", {{"MainHorseSkin", 6}}, "Farm", "Mane0", "Seat0", "Tail0", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The store is declared before the world because the world is given a pointer to it. Locals
    // are destroyed in reverse order, so the store outlives its user.
    MemoryPrefs store;
    World world;
    world.system<platform::PrefsService>().setStore(&store);
    // Filled before the scene is built, since the horse dresses itself from the store when it
    // starts.
    for (const auto& [key, value] : c.stored) store.setInt(key, value);
    ASSERT_TRUE(buildScene(world, horseText()));
    world.step();
    auto worn = [&](const char* mesh) {
      return world.find(fmt::format("Horse/{}", mesh))->getComponent<SkinnedMeshRenderer>()->sharedMaterial()->name;
    };
    EXPECT_EQ(worn("Body"), c.body);
    EXPECT_EQ(worn("Mane"), c.mane);
    EXPECT_EQ(worn("Seat"), c.seat);
    EXPECT_EQ(worn("Tail"), c.tail);
    EXPECT_EQ(world.find("Horse/Horn")->activeSelf(), c.horn);
    // The horse's number is taken over as stored, even the 8 that has no skin; with an empty store
    // both sides are 0.
    EXPECT_EQ(world.find("Horse")->getComponent<UpgradePlayerStat>()->UpgradeValue, store.getInt("EquipedItemhorse"));
  }
}

}  // namespace
