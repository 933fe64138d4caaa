/*
 * Draws the maps of the gameplay scenes as SVG text and checks them by searching that text,
 * without rendering anything. A small hand-written XML check comes first, because counting
 * substrings alone would accept a broken document; it walks the text once with a stack of open
 * elements and hands the inside of each opening tag to a second function. The check has a test of
 * its own with broken samples, so an empty answer from it means something. The remaining tests
 * compare counts of marked elements with what each scene holds, and the error texts of requests
 * that cannot be met.
 */
#include "horse-game/LevelMap.h"

#include "platform/content/Catalogue.h"

#include <gtest/gtest.h>

#include <cctype>
#include <utility>
#include <vector>

namespace {

// name="value" pairs after an element name.
bool wellFormedTag(const std::string& tag) {
  // Moves i past a name and returns false if there was none, so the caller continues right behind
  // it.
  auto name = [&](std::size_t& i) {
    const std::size_t start = i;
    while (i < tag.size() &&
           (std::isalnum(static_cast<unsigned char>(tag[i])) || tag[i] == '-' || tag[i] == ':' || tag[i] == '_'))
      ++i;
    return i > start;
  };
  std::size_t i = 0;
  if (!name(i)) return false;
  while (i < tag.size()) {
    // Each attribute needs white space before it: a="1"b="2" fails here, at the b.
    if (!std::isspace(static_cast<unsigned char>(tag[i]))) return false;
    while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
    // Trailing space is fine, as in <rect x="2" /> once the slash has been taken off.
    if (i == tag.size()) return true;
    if (!name(i) || i + 1 >= tag.size() || tag[i] != '=' || tag[i + 1] != '"') return false;
    const std::size_t close = tag.find('"', i + 2);
    // When there is no '<', find gives npos, the largest value, so the comparison is false and the
    // value passes.
    if (close == std::string::npos || tag.find('<', i) < close) return false;
    i = close + 1;
  }
  return true;
}

// Well-formed XML, as far as an SVG writer can go wrong: every element closed in order,
// attributes quoted, no bare '&' or '<' in text. Empty when it is.
std::string xmlProblem(const std::string& s) {
  // Names of the elements still open, innermost last.
  std::vector<std::string> open;
  std::size_t i = 0;
  while (i < s.size()) {
    if (s[i] == '&') {
      const std::size_t end = s.find(';', i);
      // With no ';' left the entity is empty and refused just below, so the step to end + 1 never
      // starts from npos.
      const std::string entity = end == std::string::npos ? "" : s.substr(i, end - i + 1);
      if (entity != "&amp;" && entity != "&lt;" && entity != "&gt;" && entity != "&quot;")
        return "bare '&' at " + std::to_string(i);
      i = end + 1;
      continue;
    }
    if (s[i] != '<') {
      if (s[i] == '>') return "bare '>' at " + std::to_string(i);
      ++i;
      continue;
    }
    // The first '>' ends the tag even inside a quoted value; such a value is then cut short and
    // reported as malformed.
    const std::size_t end = s.find('>', i);
    if (end == std::string::npos) return "unclosed tag at " + std::to_string(i);
    std::string tag = s.substr(i + 1, end - i - 1);
    i = end + 1;
    if (tag.empty()) return "empty tag";
    if (tag[0] == '/') {
      // The name must equal the innermost open one exactly, so crossed elements such as <a><b></a>
      // are caught at the first wrong close.
      if (open.empty() || open.back() != tag.substr(1)) return "</" + tag.substr(1) + "> closes nothing open";
      open.pop_back();
      continue;
    }
    const bool selfClosing = tag.back() == '/';
    // The slash goes before the check, which would refuse it as part of a name or attribute.
    if (selfClosing) tag.pop_back();
    if (!wellFormedTag(tag)) return "malformed tag <" + tag + ">";
    if (!selfClosing) open.push_back(tag.substr(0, tag.find_first_of(" \t\n")));
  }
  return open.empty() ? "" : "<" + open.back() + "> is never closed";
}

// Moves on by one character after each hit, so overlapping matches count too: "aa" is found twice
// in "aaa".
std::size_t count(const std::string& s, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = s.find(part); at != std::string::npos; at = s.find(part, at + 1)) ++n;
  return n;
}

app::SessionSettings settings() {
  app::SessionSettings s;
  s.contentDir = HG_CONTENT_DIR;
  s.memoryStore = true;
  return s;
}

TEST(LevelMap, EachGameplaySceneDrawsItsLevelsAndTheRideThroughThem) {
  // Free ride has ten levels, the story missions ten, the equestrian mode ten courses of
  // its own; the farm's trail of level 3 has three checkpoints, the free ride's survey four
  // more, the story's marks in the woods five more, and every equestrian course but the
  // dressage test is a chain of gates. The areas creatures keep to: the free ride's drones,
  // the story missions' wolves.
  struct Scene {
    std::string name;
    std::size_t levels;
    std::size_t checkpoints;
    // Null where the scene has no creature area to look for.
    const char* area;
    const char* zone;
    const char* checkpoint;
  };
  const char* farmZone = "<title>Levels/Level1/RideToTheBarn/BarnZone</title>";
  const char* farmCheckpoint = "<title>checkpoint 2: Levels/Level3/Trail/TrailPoints/Point1 (task 1)</title>";
  const std::vector<Scene> scenes{
      {"08_GamePlay", 10u, 7u, "<title>Drone1: flies</title>", farmZone, farmCheckpoint},
      {"09_StoryMode", 10u, 8u, "<title>Wolf1: wanders</title>", farmZone, farmCheckpoint},
      {"10_EquestrainMode", 10u, 56u, nullptr, "<title>Courses/Level6/MarkerA/LetterA</title>",
       "<title>checkpoint 2: Courses/Level1/Gates/Gates/Point1 (task 2)</title>"}};
  for (const auto& [scene, levels, checkpoints, area, zone, checkpoint] : scenes) {
    SCOPED_TRACE(scene);
    std::string svg, error;
    ASSERT_TRUE(app::drawLevelMap(settings(), {scene}, svg, error)) << error;
    EXPECT_EQ(xmlProblem(svg), "");
    // Searching backwards from position 0 can only match at the start, so this is a prefix test.
    EXPECT_EQ(svg.rfind("<svg xmlns=\"http://www.w3.org/2000/svg\"", 0), 0u);
    EXPECT_GT(count(svg, "<polygon points="), 10u) << "the navigation mesh";
    // The prefix is left open on purpose: it matches level1 as well as level10.
    EXPECT_EQ(count(svg, "<g id=\"level"), levels);
    EXPECT_EQ(count(svg, "class=\"ride\""), levels);
    EXPECT_EQ(count(svg, "won after"), levels);
    EXPECT_EQ(count(svg, "class=\"checkpoint\""), checkpoints);
    EXPECT_EQ(count(svg, "class=\"start\""), levels);
    EXPECT_NE(svg.find("<title>Barn</title>"), std::string::npos) << "a solid collider";
    EXPECT_NE(svg.find(zone), std::string::npos) << "a zone";
    EXPECT_EQ(svg.find("Reward/Bar"), std::string::npos) << "the reward bar's zones are widgets, not land";
    EXPECT_NE(svg.find(checkpoint), std::string::npos);
    if (area) {
      EXPECT_NE(svg.find(area), std::string::npos) << area;
    }
  }
}

TEST(LevelMap, TheWellFormednessCheckSeesTheUsualSlips) {
  EXPECT_EQ(xmlProblem(R"(<svg a="1"><g><text>A &amp; B</text></g><rect x="2"/></svg>)"), "");
  EXPECT_NE(xmlProblem("<svg><g></svg>"), "");
  EXPECT_NE(xmlProblem("<svg><text>A & B</text></svg>"), "");
  EXPECT_NE(xmlProblem("<svg x=1></svg>"), "");
  EXPECT_NE(xmlProblem("<svg><g>"), "");
}

TEST(LevelMap, OneLevelAndTheMistakesOfTheRequest) {
  std::string svg, error;
  ASSERT_TRUE(app::drawLevelMap(settings(), {"09_StoryMode", 2, false}, svg, error)) << error;
  EXPECT_EQ(xmlProblem(svg), "");
  EXPECT_EQ(count(svg, "<g id=\"level"), 1u);
  EXPECT_NE(svg.find("<g id=\"level2\""), std::string::npos);
  // The false in the request leaves the ride out; the requests above that do not set it get one
  // ride per level.
  EXPECT_EQ(count(svg, "class=\"ride\""), 0u);
  // One past the last level, which is 10.
  EXPECT_FALSE(app::drawLevelMap(settings(), {"09_StoryMode", 11}, svg, error));
  EXPECT_EQ(error, "scene '09_StoryMode' has 10 levels; there is no level 11");
  EXPECT_FALSE(app::drawLevelMap(settings(), {"Moon"}, svg, error));
  EXPECT_EQ(error, "scene 'Moon' is not in the catalogue");
}

}  // namespace
