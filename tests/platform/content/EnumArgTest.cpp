// Operations that take an enumeration: content names the member, or writes a number
// within the members; anything else is refused where it is written.

#include "TestSupport.h"

#include "platform/content/SceneLoader.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace content_test;

namespace {

// Keeps the members it was called with, so a test sees the converted value and not just that a
// call took place.
class Crier : public Behaviour {
 public:
  std::vector<Mood> heard;
  Event onClick;
  void Shout(Mood m) { heard.push_back(m); }
  static void reflect(Reflector<Crier>& r) { r.field("onClick", &Crier::onClick).op("Shout", &Crier::Shout); }
};

// A registry of its own, filled once on first use, keeps Crier out of the types that other tests
// share.
Registry& crierRegistry() {
  static Registry r;
  static const bool once = (registerTypes(r), r.add<Crier>("Crier"), true);
  (void)once;
  return r;
}

std::string scene(const std::string& arg) {
  return R"({"objects": [{"id": "c", "name": "C", "components": [{"type": "Crier",
    "onClick": [{"target": "#c", "type": "Crier", "op": "Shout")" +
         (arg.empty() ? std::string() : ", \"arg\": " + arg) + "}]}]}]}";
}

TEST(EnumArgs, AMemberNameOrANumberWithinTheMembersIsCalledWithThatMember) {
  TempContent content;
  const std::pair<const char*, Mood> cases[] = {{R"("Panic")", Mood::Panic}, {"1", Mood::Alert}, {"0", Mood::Calm}};
  for (const auto& [arg, mood] : cases) {
    std::vector<Finding> findings;
    // The scene text is passed in directly and the content folder stays empty, so the path serves
    // only as the file name in findings.
    auto build = prepareSceneText(content.dir(), "scenes/c.json", scene(arg), crierRegistry(), Catalogue{}, findings);
    ASSERT_TRUE(build) << joinLines(findings);
    World world;
    {
      World::Assembly a(world);
      build->build(world);
    }
    Crier* c = world.find("C")->getComponent<Crier>();
    c->onClick.invoke();
    // The comparison covers the whole list, so the operation must have run exactly once.
    EXPECT_EQ(c->heard, std::vector<Mood>{mood}) << arg;
  }
}

TEST(EnumArgs, OtherArgumentsAreErrorsWithTheirPlaceAndTheMembers) {
  TempContent content;
  // 99999999999 does not fit a 32-bit int, and the message must still show it in full, not a
  // wrapped value. 1.5 is refused for its type, before its range matters.
  const std::pair<std::string, std::string> cases[] = {
      {"3", "3 is not a member of Mood (members: Calm, Alert, Panic; or their numbers 0 to 2)"},
      {"-1", "-1 is not a member of Mood (members: Calm, Alert, Panic; or their numbers 0 to 2)"},
      {"99999999999", "99999999999 is not a member of Mood (members: Calm, Alert, Panic; or their numbers 0 to 2)"},
      {R"("Sleepy")", "unknown member 'Sleepy' of Mood (members: Calm, Alert, Panic)"},
      {"1.5", "Shout takes a member of Mood (Calm, Alert, Panic), got a number"},
      {"true", "Shout takes a member of Mood (Calm, Alert, Panic), got a boolean"},
      {"", "Shout takes a member of Mood (Calm, Alert, Panic), got nothing"},
  };
  for (const auto& [arg, message] : cases) {
    std::vector<Finding> findings;
    EXPECT_FALSE(prepareSceneText(content.dir(), "scenes/c.json", scene(arg), crierRegistry(), Catalogue{}, findings));
    ASSERT_EQ(findings.size(), 1u) << arg << "\n" << joinLines(findings);
    const Finding& f = findings[0];
    EXPECT_EQ(f.file, "scenes/c.json");
    EXPECT_EQ(f.line, 2) << arg;
    // Without an argument there is no "arg" value to point at, so the path ends at the call
    // itself.
    EXPECT_EQ(f.path, arg.empty() ? "/objects/0/components/0/onClick/0" : "/objects/0/components/0/onClick/0/arg");
    EXPECT_EQ(f.message, message);
  }
}

}  // namespace
