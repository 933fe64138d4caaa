// Separator and help-box notes on fields, as the registry keeps them for whoever shows a
// type to a person; and content rules that only warn.

#include "TestSupport.h"

#include "platform/content/Validate.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace content_test;

namespace {

struct Leg {
  static constexpr const char* kRecordName = "Leg";
  float time = 0.0f;
  // help() is called before field(), so its text belongs to time. Lamp holds Legs in a vector,
  // which lets the first test look for notes on a record's own fields.
  static void reflect(Reflector<Leg>& r) { r.help("Seconds from the start").field("time", &Leg::time); }
};

class Lamp : public Behaviour {
 public:
  float speed = 1.0f;
  Color first;
  Color second;
  std::vector<Leg> legs;
  // A separator() or help() call waits for the next field() and attaches to that one alone: first
  // gets both notes, second gets none, and legs gets a separator with no text. Putting a new field
  // between a note and its field would move the note to the new one.
  static void reflect(Reflector<Lamp>& r) {
    r.field("speed", &Lamp::speed)
        .separator("Colours")
        .help("Blended by the speed")
        .field("first", &Lamp::first)
        .field("second", &Lamp::second)
        .separator()
        .field("legs", &Lamp::legs)
        .rule([](const Lamp& l, std::vector<RuleFinding>& out) {
          // The closing true makes this finding a warning instead of an error. A speed of exactly
          // 0 is reported too.
          if (l.speed <= 0.0f) out.push_back({"speed", "is not above 0: the lamp stands still", true});
        });
  }
};

class BigLamp : public Lamp {
 public:
  int bulbs = 1;
  // base<Lamp>() brings in the inherited fields with their notes; the separator comes after it and
  // so belongs to bulbs.
  static void reflect(Reflector<BigLamp>& r) { r.base<Lamp>().separator("Bulbs").field("bulbs", &BigLamp::bulbs); }
};

Registry& lampRegistry() {
  static Registry r;
  // The comma expression registers everything while a static is initialised, so it happens once
  // however often the function is called.
  static const bool once = (registerTypes(r), r.add<Lamp>("Lamp"), r.add<BigLamp>("BigLamp"), true);
  (void)once;
  return r;
}

// Each note ends with a space, so two notes run together readably and a field without notes gives
// an empty string. f must not be null.
std::string notes(const FieldDesc* f) {
  std::string s;
  for (const FieldNote& n : f->notes)
    s += (n.kind == FieldNote::Kind::Separator ? "separator '" : "help '") + n.text + "' ";
  return s;
}

TEST(FieldNotes, EachNoteBelongsToTheFieldAfterItAlsoInBasesAndRecords) {
  const ComponentType* big = lampRegistry().find("BigLamp");
  ASSERT_NE(big, nullptr);
  EXPECT_EQ(notes(big->field("speed")), "");
  EXPECT_EQ(notes(big->field("first")), "separator 'Colours' help 'Blended by the speed' ");
  EXPECT_EQ(notes(big->field("second")), "");
  EXPECT_EQ(notes(big->field("legs")), "separator '' ");
  EXPECT_EQ(notes(big->field("bulbs")), "separator 'Bulbs' ");
  const TypeDesc* leg = big->field("legs")->type->element;
  EXPECT_EQ(notes(leg->field("time")), "help 'Seconds from the start' ");
}

TEST(FieldNotes, ARuleThatWarnsIsAWarningAndTheSceneStillCounts) {
  TempContent content;
  content.write("catalogue.json", R"({"scenes": [{"name": "S", "file": "scenes/S.json"}]})");
  content.write("scenes/S.json", R"({"objects": [{"name": "L", "components": [{"type": "Lamp", "speed": 0}]}]})");
  // Column 69 is where the value 0 starts, after 68 characters of text, not where its key starts.
  EXPECT_EQ(joinLines(validate(content.dir(), lampRegistry())),
            "warning: scenes/S.json:1:69: /objects/0/components/0/speed (L): Lamp.speed: is not above 0: the lamp stands "
            "still\n");
}

}  // namespace

namespace {

TEST(Registry, TypesAreFoundByNameAndClassAndALaterRegistrationOfANameWins) {
  Registry r;
  r.add<Lamp>("Lamp");
  r.add<BigLamp>("BigLamp");
  r.add<Lamp>("Lantern");  // a second name for the same class: the first answers for the class
  const ComponentType* lamp = r.find("Lamp");
  ASSERT_NE(lamp, nullptr);
  EXPECT_EQ(r.find(typeid(Lamp)), lamp);
  EXPECT_EQ(r.find(typeid(BigLamp)), r.find("BigLamp"));
  EXPECT_NE(r.find("Lantern"), nullptr);
  EXPECT_EQ(r.find("Lamps"), nullptr);

  r.add<BigLamp>("Lamp");  // logged; the later one wins, in the earlier one's place
  const ComponentType* replaced = r.find("Lamp");
  ASSERT_NE(replaced, nullptr);
  EXPECT_EQ(*replaced->type, typeid(BigLamp));
  EXPECT_EQ(r.find(typeid(Lamp)), r.find("Lantern"));
  EXPECT_EQ(r.find(typeid(BigLamp)), replaced);  // registered before "BigLamp" now
  // Four add() calls used three names, so the repeated "Lamp" took over its old entry and did not
  // append one.
  EXPECT_EQ(r.types().size(), 3u);
}

}  // namespace
