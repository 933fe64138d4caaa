// What `validate` says about the selection screens, the customization screen, the item
// store and the gameplay scenes that use their choices.

#include "support/ContentScene.h"

#include "platform/content/Validate.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

using game_test::gameRegistry;

// A temporary content folder for one test, removed again by the destructor. Tests write their JSON
// into it and then ask errors() for the validator's verdict.
class Folder {
 public:
  Folder() {
    // The process id keeps test programs running side by side apart, the counter keeps folders
    // within one program apart.
    static std::atomic<int> counter{0};
    dir_ = std::filesystem::temp_directory_path() /
           ("hg-shop-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(dir_ / "scenes");
  }
  ~Folder() {
    // With an error code remove_all reports failure instead of throwing, which matters in a
    // destructor; a folder that cannot be removed is left behind.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  // Not copyable, since two owners would both delete the same directory.
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;
  // The stream is a temporary, so it is flushed and closed when the statement ends and a following
  // errors() reads the full text. Only the scenes subfolder is created beforehand, so a file name
  // may use no other.
  void write(const std::string& file, const std::string& text) const { std::ofstream(dir_ / file) << text; }
  // Validates the folder afresh on each call and joins the errors, one per line, in the order the
  // validator gives them. Findings of lesser weight are dropped, so an empty result means no
  // errors, not no findings.
  std::string errors() const {
    std::string out;
    for (const platform::Finding& f : platform::validate(dir_, gameRegistry()))
      if (f.isError()) out += f.toString() + "\n";
    return out;
  }

 private:
  std::filesystem::path dir_;
};

// Makes n comma-separated entries without the surrounding brackets, which the caller writes.
// Prices go 0, 100, 200 and so on; the entry at negativeAt costs -10, and the default of -1
// matches no entry.
std::string models(int n, int negativeAt = -1) {
  std::string out;
  for (int i = 0; i < n; ++i)
    out += fmt::format(R"({}{{"Name": "M{}", "Price": {}}})", i ? "," : "", i, i == negativeAt ? -10 : i * 100);
  return out;
}

// Repeats the five names that kMaterials defines, so a list of any length refers to existing
// materials: six entries end with Mat0 again. Only the length can then be at fault.
std::string materialList(int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += fmt::format(R"({}"Mat{}")", i ? "," : "", i % 5);
  return out;
}

// References such as "#d0","#d1", for objects made by objects() with the same id and count.
std::string refs(const char* id, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += fmt::format(R"({}"#{}{}")", i ? "," : "", id, i);
  return out;
}

// Each object starts with a comma, so the result can only follow an object already in the list.
// With n = 0 it adds nothing and the JSON stays valid.
std::string objects(const char* id, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += fmt::format(R"(,{{"id": "{}{}", "name": "{}{}"}})", id, i, id, i);
  return out;
}

// A member to be placed inside a scene's outer braces, not a whole document. Its line break is
// part of the text and counts in the positions the validator reports.
const char* kMaterials = R"("assets": {"materials": [{"name": "Mat0"}, {"name": "Mat1"}, {"name": "Mat2"},
                                                     {"name": "Mat3"}, {"name": "Mat4"}]})";

// The list lengths that have to agree between scenes. The defaults form a valid game: six horses
// match both skin lists, and three riders on the screen match three players. A test changes single
// counts to break one agreement.
struct Counts {
  int horsesOffered = 6;
  int riderScreen = 3;
  int defaultSkins = 6;
  int playerSkins = 6;
  int players = 3;
};

// Writes a game of four scenes in which the counts are the only variable; the other lists have
// fixed lengths that pass. The expected messages contain positions, so moving or rewording the
// JSON here changes them.
void writeGame(const Folder& f, const Counts& c) {
  f.write("catalogue.json", R"({"scenes": [
    {"name": "Horses", "file": "scenes/horses.json"}, {"name": "Dress", "file": "scenes/dress.json"},
    {"name": "Riders", "file": "scenes/riders.json"}, {"name": "Ride", "file": "scenes/ride.json"}]})");
  f.write("scenes/horses.json", fmt::format(R"({{"objects": [{{"name": "Screen", "components": [
    {{"type": "WolfSelection", "playerType": "horse", "Items": {}, "ModelSpecs": [{}]}}]}}]}})",
                                            c.horsesOffered, models(c.horsesOffered)));
  // The playerType tells the two selection screens apart: this one offers riders, the one above
  // horses.
  f.write("scenes/riders.json", fmt::format(R"({{"objects": [{{"name": "Screen", "components": [
    {{"type": "WolfSelection", "playerType": "human", "Items": {}, "ModelSpecs": [{}]}}]}}]}})",
                                            c.riderScreen, models(c.riderScreen)));
  f.write("scenes/dress.json", fmt::format(R"({{{}, "objects": [{{"name": "Screen", "components": [
    {{"type": "HorseCustomize", "MainBtnsHL": [null, null, null, null], "DefaultSkin": [{}],
      "SkinMaterials": [{}], "HeadHairMaterials": [{}], "SeatMaterials": [{}], "TailHairMaterials": [{}]}}]}}]}})",
                                           kMaterials, materialList(c.defaultSkins), materialList(5),
                                           materialList(5), materialList(5), materialList(5)));
  // The skins all use the same material, because only their number is compared with the horses
  // offered.
  std::string skins;
  for (int i = 0; i < c.playerSkins; ++i) skins += fmt::format(R"({}{{"HorseBodyMaterial": "Mat0"}})", i ? "," : "");
  f.write("scenes/ride.json", fmt::format(R"({{{}, "objects": [
    {{"name": "GameManager", "components": [{{"type": "gameManager", "Dialogs": [{}], "Players": [{}]}}]}},
    {{"name": "Horse", "components": [{{"type": "UpgradePlayerStat", "MainBody": [{}], "Hair": [{}], "Saddle": [{}],
      "Tail": [{}], "playerSkins": [{}]}}]}}{}{}]}})",
                                          kMaterials, refs("d", 5), refs("rider", c.players), materialList(5),
                                          materialList(5), materialList(5), materialList(5), skins,
                                          objects("d", 5), objects("rider", c.players)));
}

TEST(SelectionRules, TheScreensAndTheGameplaySceneAgreeOnTheRidersAndHorsesOffered) {
  Folder f;
  writeGame(f, {});
  // The valid game comes first, so the errors below can only stem from the changed counts.
  EXPECT_EQ(f.errors(), "");

  // Raises the horses to 7 along with playerSkins, leaving only DefaultSkin behind at 6, and the
  // riders to 4 against 3 players. The whole text is compared, so a third error or another order
  // would fail too.
  writeGame(f, {.horsesOffered = 7, .riderScreen = 4, .defaultSkins = 6, .playerSkins = 7, .players = 3});
  EXPECT_EQ(f.errors(),
            "error: scenes/ride.json:3:123: /objects/0/components/0/Players (GameManager): gameManager.Players: holds "
            "3 entries but the rider screen (scenes/riders.json, Screen) offers 4\n"
            "error: scenes/dress.json:3:87: /objects/0/components/0/DefaultSkin (Screen): HorseCustomize.DefaultSkin: "
            "holds 6 entries but the horse screen (scenes/horses.json, Screen) offers 7\n");
}

TEST(SelectionRules, EachScreenChecksItsOwnListsAndPrices) {
  Folder f;
  f.write("catalogue.json", R"({"scenes": [{"name": "Horses", "file": "scenes/horses.json"},
                                             {"name": "Dress", "file": "scenes/dress.json"},
                                             {"name": "Store", "file": "scenes/store.json"}]})");
  // Two faults in one screen: Items is 4 with three models, and the model at index 1 has a
  // negative price.
  f.write("scenes/horses.json", fmt::format(R"({{"objects": [{{"name": "Screen", "components": [
    {{"type": "WolfSelection", "Items": 4, "ModelSpecs": [{}]}}]}}]}})",
                                            models(3, 1)));
  // The row has two swatches where five are needed. S0 has a child that serves as its mark and S1
  // has none, so the missing mark is reported for S1 alone. The other three material lists have
  // the right length and stay quiet.
  f.write("scenes/dress.json", fmt::format(R"({{{}, "objects": [{{"name": "Screen", "components": [
    {{"type": "HorseCustomize", "MainBtnsHL": [null], "MainHorseMatContainer": "#row",
      "SkinMaterials": [{}], "HeadHairMaterials": [{}], "SeatMaterials": [{}], "TailHairMaterials": [{}]}}]}},
    {{"id": "row", "name": "Row", "children": [{{"name": "S0", "children": [{{"name": "Mark"}}]}}, {{"name": "S1"}}]}}]}})",
                                           kMaterials, materialList(4), materialList(5), materialList(5),
                                           materialList(5)));
  // Label "a" is a valid price but differs from ItemPrice, 0 against 5, and label "b" is not a
  // number. ModelSwipe is one entry short of itemSwipe.
  f.write("scenes/store.json", R"({"objects": [{"name": "Store", "components": [{"type": "playerStoreManager",
      "itemSwipe": ["#a", "#b"], "ModelSwipe": ["#a"], "FirstValues": [1, 2], "SecondValues": [1, 2],
      "ThirdValues": [1, 2], "ItemPrices": ["#a", "#b"], "ItemPricesImages": ["#a", "#b"], "ItemPrice": 5}]},
    {"id": "a", "name": "A", "components": [{"type": "Text", "text": "0"}]},
    {"id": "b", "name": "B", "components": [{"type": "Text", "text": "lots"}]}]})");
  // Each finding names the object beside where the field is written.
  const std::string errors = f.errors();
  // Looks for each message anywhere in the text, so neither file positions nor the order matter
  // here, and further errors would not fail the test.
  for (const char* line : {
           "(Screen): WolfSelection.Items: is 4; it must lie between 1 and the 3 entries of "
           "ModelSpecs",
           "(Screen): WolfSelection.ModelSpecs[1].Price: is -10; a price cannot be negative",
           "(Screen): HorseCustomize.MainBtnsHL: holds 1 highlights",
           "(Screen): HorseCustomize.SkinMaterials: holds 4 materials; the body row has 5 swatches",
           "(Screen): HorseCustomize.MainHorseMatContainer: Row has 2 swatches, the screen needs 5",
           "(Screen): HorseCustomize.MainHorseMatContainer: swatch Row/S1 has no selection mark",
           "(Store): playerStoreManager.ModelSwipe: holds 1 entries; itemSwipe has 2 items",
           "(Store): playerStoreManager.ItemPrices[1]: 'lots' is not a price",
           "(Store): playerStoreManager.ItemPrice: is 5 but the label of the starting item 0 reads 0",
       })
    EXPECT_NE(errors.find(line), std::string::npos) << line << "\nin:\n" << errors;
}

}  // namespace
