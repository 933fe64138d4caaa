#include "play/SelectionCountsRule.h"

#include "frontend/HorseCustomize.h"
#include "frontend/UpgradePlayerStat.h"
#include "frontend/WolfSelection.h"
#include "play/gameManager.h"

#include "platform/content/Finding.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

#include <fmt/format.h>

#include <optional>
#include <string>
#include <vector>

namespace game {

namespace {

struct Place {
  std::string file;
  std::string path;  // the object's path in its scene
};

struct Offer {
  int count = 0;
  Place at;
};

struct List {
  std::size_t size = 0;
  const char* field = "";
  Place at;
};

class SelectionCountsRule final : public platform::CatalogueRule {
 public:
  void scene(const platform::Catalogue&, int, const std::string& file, const platform::World& built) override {
    built.forEachComponent([&](platform::Component& c) {
      Place at{file, c.gameObject().path()};
      if (const auto* screen = dynamic_cast<const WolfSelection*>(&c)) {
        std::optional<Offer>& offer = screen->playerType == PlayerType::human ? riders_ : horses_;
        if (!offer) offer = Offer{screen->count(), std::move(at)};
      } else if (const auto* manager = dynamic_cast<const gameManager*>(&c)) {
        riderLists_.push_back({manager->Players.size(), "gameManager.Players", std::move(at)});
      } else if (const auto* customize = dynamic_cast<const HorseCustomize*>(&c)) {
        horseLists_.push_back({customize->DefaultSkin.size(), "HorseCustomize.DefaultSkin", std::move(at)});
      } else if (const auto* horse = dynamic_cast<const UpgradePlayerStat*>(&c)) {
        horseLists_.push_back({horse->playerSkins.size(), "UpgradePlayerStat.playerSkins", std::move(at)});
      }
    });
  }

  void finish(std::vector<platform::Finding>& out) override {
    compare(riders_, riderLists_, "rider", out);
    compare(horses_, horseLists_, "horse", out);
  }
  std::string summary() const override {
    return "the rider and horse lists of every scene that shows the choice hold as many entries as the selection "
           "screens offer";
  }
  std::vector<std::string> types() const override {
    return {"WolfSelection", "gameManager", "HorseCustomize", "UpgradePlayerStat"};
  }

 private:
  static void compare(const std::optional<Offer>& offer, const std::vector<List>& lists, const char* what,
                      std::vector<platform::Finding>& out) {
    if (!offer) return;
    for (const List& list : lists)
      if (list.size != static_cast<std::size_t>(offer->count))
        out.push_back(platform::Finding{
            platform::Finding::Severity::Error, list.at.file, list.at.path,
            fmt::format("{}: holds {} entries but the {} screen ({}, {}) offers {}", list.field, list.size, what,
                        offer->at.file, offer->at.path, offer->count)});
  }

  std::optional<Offer> riders_;
  std::optional<Offer> horses_;
  std::vector<List> riderLists_;
  std::vector<List> horseLists_;
};

}  // namespace

std::unique_ptr<platform::CatalogueRule> makeSelectionCountsRule() { return std::make_unique<SelectionCountsRule>(); }

}  // namespace game
