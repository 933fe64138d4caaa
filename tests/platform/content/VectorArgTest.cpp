// Operations that take a vector, a rotation or several arguments: content writes each
// as a list, validated where it is written; templates copy them with their references.

#include "TestSupport.h"

#include "platform/content/Instantiate.h"
#include "platform/content/SceneLoader.h"
#include "platform/core/Math.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

using namespace platform;
using namespace content_test;

namespace {

// Stands in for a scripted component: each operation writes what it received as one line of text,
// so a test can compare order, values and object references in a single vector comparison.
class Dropper : public Behaviour {
 public:
  std::vector<std::string> heard;
  Event onClick;
  void Aim(const Vec3& p) { heard.push_back(fmt::format("Aim({}, {}, {})", p.x, p.y, p.z)); }
  void Turn(const Quat& q) {
    // The rotation arrives as a quaternion, so it is turned back into degrees and printed without
    // decimals; the small float error of that round trip would otherwise make the text differ from
    // "Turn(0, 90, 0)".
    const Vec3 e = math::eulerAngles(q);
    heard.push_back(fmt::format("Turn({:.0f}, {:.0f}, {:.0f})", e.x, e.y, e.z));
  }
  void Drop(Vec3 p, const Quat& q, GameObject* on) {
    const Vec3 e = math::eulerAngles(q);
    heard.push_back(fmt::format("Drop({}, {}, {} / {:.0f} / {})", p.x, p.y, p.z, e.y, on ? on->path() : "null"));
  }
  static void reflect(Reflector<Dropper>& r) {
    // The kinds of argument an operation takes come from the method's signature alone, so changing
    // the parameters of Drop changes both the lists content may write and the messages expected
    // below.
    r.field("onClick", &Dropper::onClick).op("Aim", &Dropper::Aim).op("Turn", &Dropper::Turn).op("Drop", &Dropper::Drop);
  }
};

Registry& dropperRegistry() {
  static Registry r;
  // The comma expression runs both registrations when the static is first initialised, so the
  // tests share one registry and Dropper is added to it once.
  static const bool once = (registerTypes(r), r.add<Dropper>("Dropper"), true);
  (void)once;
  return r;
}

// The argument is raw JSON, so a string needs its own quotes. An empty one leaves the key out
// altogether: call("Aim", "") gives {"target": "#d", "type": "Dropper", "op": "Aim"}.
std::string call(const std::string& op, const std::string& arg) {
  return R"({"target": "#d", "type": "Dropper", "op": ")" + op + "\"" +
         (arg.empty() ? std::string() : ", \"arg\": " + arg) + "}";
}

// Dropper must stay the first component of the first object, because the expected error paths
// start with /objects/0/components/0. The second object exists so that "#spot" has something to
// resolve to.
std::string scene(const std::string& calls) {
  return R"({"objects": [{"id": "d", "name": "D", "components": [{"type": "Dropper",
    "onClick": [)" + calls + "]}]}, {\"id\": \"spot\", \"name\": \"Spot\"}]}";
}

TEST(VectorArgs, VectorsRotationsAndSeveralArgumentsReachTheOperation) {
  TempContent content;
  std::vector<Finding> findings;
  auto build = prepareSceneText(content.dir(), "scenes/d.json",
                                scene(call("Aim", "[1, 2.5, -3]") + ", " + call("Turn", "[0, 90, 0]") + ", " +
                                      call("Drop", R"([[4, 5, 6], [0, 270, 0], "#spot"])") + ", " +
                                      call("Drop", "[[0, 0, 0], [0, 0, 0], null]")),
                                dropperRegistry(), Catalogue{}, findings);
  ASSERT_TRUE(build) << joinLines(findings);
  World world;
  {
    // The assembly is closed before the event is invoked, so the operations run on a fully built
    // scene.
    World::Assembly a(world);
    build->build(world);
  }
  Dropper* d = world.find("D")->getComponent<Dropper>();
  d->onClick.invoke();
  // Spot is printed by its name although content referred to it by its id, and a written null
  // arrives as a null pointer.
  EXPECT_EQ(d->heard, (std::vector<std::string>{"Aim(1, 2.5, -3)", "Turn(0, 90, 0)", "Drop(4, 5, 6 / 270 / Spot)",
                                                "Drop(0, 0, 0 / 0 / null)"}));
}

TEST(VectorArgs, WrongListsAreErrorsAtTheArgumentWithWhatTheOperationTakes) {
  TempContent content;
  struct Case {
    std::string op, arg, path, message;
  };
  // Each path is relative to the call. A missing argument has no place of its own, so it is
  // reported at the call itself, while a bad element of a list adds its index, as in /arg/1. An
  // empty message means that just the path is checked.
  const Case cases[] = {
      {"Aim", "[1, 2]", "/arg", "Aim takes a vector [x, y, z], got an array"},
      {"Aim", "", "", "Aim takes a vector [x, y, z], got nothing"},
      {"Turn", R"("north")", "/arg", "Turn takes a rotation [x, y, z] in degrees, got a string"},
      {"Drop", "[[1, 2, 3], [0, 0, 0]]", "/arg",
       "Drop takes 3 arguments, written as a list [...] of a vector [x, y, z], a rotation [x, y, z] in degrees, an "
       "object reference, got a list of 2"},
      {"Drop", "[[1, 2, 3], [0, 0, true], null]", "/arg/1",
       "Drop takes a rotation [x, y, z] in degrees, got an array"},
      {"Drop", R"([[1, 2, 3], [0, 0, 0], "#nowhere"])", "/arg/2", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.op + " " + c.arg);
    std::vector<Finding> findings;
    EXPECT_FALSE(prepareSceneText(content.dir(), "scenes/d.json", scene(call(c.op, c.arg)), dropperRegistry(),
                                  Catalogue{}, findings));
    // One mistake must give exactly one finding, not a second one for the list around it.
    ASSERT_EQ(findings.size(), 1u) << joinLines(findings);
    EXPECT_EQ(findings[0].path, "/objects/0/components/0/onClick/0" + c.path);
    if (!c.message.empty()) {
      EXPECT_EQ(findings[0].message, c.message);
    }
  }
}

TEST(VectorArgs, ATemplateCopyPointsItsObjectArgumentsIntoTheCopy) {
  TempContent content;
  std::vector<Finding> findings;
  auto build = prepareSceneText(content.dir(), "scenes/d.json", R"({"objects": [],
    "templates": [{"id": "t", "name": "T", "components": [{"type": "Dropper",
      "onClick": [{"target": "#t", "type": "Dropper", "op": "Drop", "arg": [[1, 1, 1], [0, 0, 0], "#inner"]}]}],
      "children": [{"id": "inner", "name": "Inner"}]}]})",
                                dropperRegistry(), Catalogue{}, findings);
  ASSERT_TRUE(build) << joinLines(findings);
  World world;
  world.setRegistry(&dropperRegistry());
  {
    World::Assembly a(world);
    build->build(world);
  }
  GameObject* copy = instantiate(world, dropperRegistry(), *world.find("__Templates/T"));
  ASSERT_NE(copy, nullptr);
  // Renaming the copy makes its path differ from the template's: a reference still pointing into
  // the template could not read "Copy/Inner".
  copy->setName("Copy");
  copy->getComponent<Dropper>()->onClick.invoke();
  EXPECT_EQ(copy->getComponent<Dropper>()->heard, std::vector<std::string>{"Drop(1, 1, 1 / 0 / Copy/Inner)"});
}

TEST(VectorArgs, CodeCallingWithTheWrongNumberOfArgumentsIsRefusedAndLogged) {
  World world;
  Dropper* d = world.createObject("D")->addComponent<Dropper>();
  const OpDesc* drop = dropperRegistry().find("Dropper")->op("Drop");
  ASSERT_NE(drop, nullptr);
  EXPECT_EQ(drop->several, (std::vector<ArgKind>{ArgKind::Vector3, ArgKind::Rotation, ArgKind::Object}));
  log::clear();
  // One vector is wrapped as a list of one, so the count check has to stop the call before Drop
  // runs with two arguments absent.
  drop->call(*d, Arg::ofSeveral({Arg::ofVector3(Vec3(1.0f))}));
  EXPECT_TRUE(d->heard.empty());
  EXPECT_TRUE(log::contains("Drop takes 3 arguments, was given 1; call skipped"));
}

}  // namespace
