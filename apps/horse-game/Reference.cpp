/*
 * Turns the registered component types into reference text, either plain for a terminal or as
 * Markdown. A Describer boils each type down to a TypeDoc made of strings, and the two writers
 * then only lay those strings out. Defaults come from a component created for the purpose, whose
 * fields are read through the type's own field descriptions. The pair kind() and value() recurses
 * through lists and records, and kind() also collects the enums and records it meets on the way.
 * The last two functions list the types whose registration lacks a description or a rule summary.
 */
#include "horse-game/Reference.h"

#include "platform/content/Registry.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <set>

namespace app {

using platform::ComponentType;
using platform::FieldDesc;
using platform::FieldKind;
using platform::TypeDesc;

namespace {

// One line of the fields table. The kind and the default are finished text by the time they get
// here, so the writers only pad or escape them.
struct FieldRow {
  std::string name;
  std::string kind;
  std::string value;  // the default, as content writes it
};

// Everything the writers need about one type. The enums and records are maps so that one used by
// several fields is listed once, and in name order.
struct TypeDoc {
  std::string name;
  std::string description;
  std::vector<FieldRow> fields;
  std::vector<std::string> events;
  std::vector<std::pair<std::string, std::string>> operations;  // signature, note
  std::map<std::string, std::string> enums;                     // name: members
  std::map<std::string, std::string> records;                   // name: its fields
  std::vector<std::string> rules;
  std::vector<std::string> notes;
};

// None gives an empty text, so that an operation without an argument reads name() in its
// signature.
std::string argKind(platform::ArgKind k) {
  switch (k) {
    case platform::ArgKind::None: return "";
    case platform::ArgKind::Bool: return "bool";
    case platform::ArgKind::Int: return "int";
    case platform::ArgKind::Float: return "float";
    case platform::ArgKind::String: return "text";
    case platform::ArgKind::Object: return "object";
    case platform::ArgKind::Vector3: return "vector";
    case platform::ArgKind::Rotation: return "rotation";
    case platform::ArgKind::Several: return "several";
  }
  return "?";
}

// The separator goes in only once some text is there, so an empty list gives an empty text.
std::string joined(const std::vector<std::string>& names, std::string_view between = ", ") {
  std::string s;
  for (const auto& n : names) {
    if (!s.empty()) s += between;
    s += n;
  }
  return s;
}

class Describer {
 public:
  explicit Describer(const platform::Registry& registry) : registry_(registry) {}

  // The kind of a value, in the words of content/README.md; notes the enums and records.
  std::string kind(const TypeDesc& t, TypeDoc& doc) {
    switch (t.kind) {
      case FieldKind::Bool: return "bool";
      case FieldKind::Int: return "int";
      case FieldKind::Float: return "float";
      case FieldKind::String: return "text";
      // The member names are stored again at each use of the enum; the key is the enum's name, so
      // repeats fall together.
      case FieldKind::Enum: doc.enums[t.name] = joined(*t.enumNames); return t.name;
      case FieldKind::Vector2: return "2 numbers";
      case FieldKind::Vector3: return "3 numbers";
      case FieldKind::Colour: return "colour";
      case FieldKind::ObjectRef: return "object";
      case FieldKind::ComponentRef: {
        // A reference that names no type, or one the registry does not know, is described as a
        // plain component.
        const ComponentType* target = t.refType ? registry_.find(*t.refType) : nullptr;
        return target ? "component " + target->name : "component";
      }
      case FieldKind::AssetRef: return platform::assetKindName(t.assetKind);
      case FieldKind::Record: {
        // A record is walked once per TypeDoc. The recursion passes the same doc down, so records
        // and enums nested inside this one get entries of their own.
        if (!doc.records.count(t.name)) {
          doc.records[t.name] = "";  // a record holding itself stops here
          std::vector<std::string> parts;
          for (const FieldDesc& f : t.fields) parts.push_back(f.name + " (" + kind(*f.type, doc) + ")");
          doc.records[t.name] = joined(parts);
        }
        return t.name;
      }
      case FieldKind::List: return "list of " + kind(*t.element, doc);
      case FieldKind::Binding: return "event";
    }
    return "?";
  }

  // A value as scene content would write it.
  std::string value(const TypeDesc& t, void* p) {
    switch (t.kind) {
      case FieldKind::Bool: return *static_cast<bool*>(p) ? "true" : "false";
      case FieldKind::Int: return std::to_string(*static_cast<int*>(p));
      case FieldKind::Float: return fmt::format("{}", *static_cast<float*>(p));
      case FieldKind::String: return quoted(*static_cast<std::string*>(p));
      case FieldKind::Enum: {
        // A value outside the names is written as its number: with three names, 1 gives the second
        // name in quotes and 3 gives a bare 3.
        const int v = t.enumGet(p);
        const auto& names = *t.enumNames;
        return v >= 0 && static_cast<std::size_t>(v) < names.size() ? quoted(names[static_cast<std::size_t>(v)])
                                                                    : std::to_string(v);
      }
      case FieldKind::Vector2: {
        const auto& v = *static_cast<platform::Vec2*>(p);
        return fmt::format("[{}, {}]", v.x, v.y);
      }
      case FieldKind::Vector3: {
        const auto& v = *static_cast<platform::Vec3*>(p);
        return fmt::format("[{}, {}, {}]", v.x, v.y, v.z);
      }
      case FieldKind::Colour: {
        const auto& c = *static_cast<platform::Color*>(p);
        return fmt::format("[{}, {}, {}, {}]", c.r, c.g, c.b, c.a);
      }
      // References are written as null without reading the field.
      case FieldKind::ObjectRef:
      case FieldKind::ComponentRef:
      case FieldKind::AssetRef: return "null";
      case FieldKind::Record: {
        std::vector<std::string> parts;
        // Here p is the address of the record itself, and locate() steps from it to the member.
        // The result has the form {"x": 1, "y": 2}.
        for (const FieldDesc& f : t.fields) parts.push_back(quoted(f.name) + ": " + value(*f.type, f.locate(p)));
        return "{" + joined(parts) + "}";
      }
      case FieldKind::List: {
        std::vector<std::string> parts;
        for (std::size_t i = 0; i < t.listSize(p); ++i) parts.push_back(value(*t.element, t.listAt(p, i)));
        return "[" + joined(parts) + "]";
      }
      // describe() sorts out a component's own bindings before it asks for a value, so this is
      // reached only for bindings inside a record or list.
      case FieldKind::Binding: return "[]";
    }
    return "?";
  }

  // Builds the whole entry of one type. Fields and events keep their registered order; the rules
  // come from three sources, first the type's own, then scene rules, then catalogue rules.
  TypeDoc describe(const ComponentType& type) {
    TypeDoc doc;
    doc.name = type.name;
    doc.description = type.description;
    const platform::NewComponent fresh = type.create();  // owns it while its defaults are read
    // The field descriptions locate their values from this address, so it has to come from self()
    // and not from the created component's pointer directly.
    void* self = type.self(fresh.get());
    for (const FieldDesc& f : type.fields) {
      // Events get a list of their own and have no default to show.
      if (f.type->kind == FieldKind::Binding) {
        doc.events.push_back(f.name);
        continue;
      }
      std::string k = kind(*f.type, doc);
      if (f.namesScene) k += ", names a scene";
      doc.fields.push_back({f.name, std::move(k), value(*f.type, f.locate(self))});
    }
    for (const platform::OpDesc& o : type.ops) {
      // For an enum argument the enum's type name stands in place of the kind. An int followed by
      // a float gives name(int, float).
      std::string args = o.enumNames ? std::string(o.enumType) : argKind(o.arg);
      if (o.enumNames) doc.enums[std::string(o.enumType)] = joined(*o.enumNames);
      if (o.arg2 != platform::ArgKind::None) args += ", " + argKind(o.arg2);
      std::vector<std::string> notes;
      // An operation without a call function cannot be bound to an event in content, and the note
      // says so.
      if (!o.call) notes.push_back("scenarios and code only");
      if (o.namesScene) notes.push_back("names a scene");
      doc.operations.push_back({o.name + "(" + args + ")", joined(notes, "; ")});
    }
    // A rule without a summary still gets a line, so the reader sees that something is checked.
    // typesWithUnsummarisedRules() finds the same types.
    for (const std::string& r : type.ruleSummaries)
      doc.rules.push_back(r.empty() ? std::string("(a rule without a summary)") : r);
    // Scene rules are not held by the type; they list the types they concern by name, and the
    // match is exact.
    for (const platform::SceneRule& r : registry_.sceneRules())
      if (std::find(r.types.begin(), r.types.end(), type.name) != r.types.end()) doc.rules.push_back(r.summary);
    // Each factory is run just to ask the rule for its types and summary. It may give nothing, and
    // a rule with an empty summary is left out here.
    for (const platform::CatalogueRuleFactory& make : registry_.catalogueRules())
      if (const auto rule = make()) {
        const std::vector<std::string> about = rule->types();
        if (!rule->summary().empty() && std::find(about.begin(), about.end(), type.name) != about.end())
          doc.rules.push_back(rule->summary() + " (across the catalogue)");
      }
    if (type.instance) doc.notes.push_back("keeps a class-wide instance: a scenario reaches it as " + type.name);
    if (!type.gameplayModeField.empty())
      doc.notes.push_back(
          fmt::format("a scene holding it is a gameplay scene whose mode number is the value of {} "
                      "plus {}",
                      type.gameplayModeField, type.gameplayModeBase));
    if (!type.mapAreas.empty()) doc.notes.push_back("its area is drawn by `horse-game map`");
    if (type.triggerZone) doc.notes.push_back("reacts to colliders entering a trigger collider on its own object");
    return doc;
  }

  // Sorting makes the output independent of the order of registration, which a file that is
  // compared with fresh output needs.
  std::vector<TypeDoc> all() {
    std::vector<const ComponentType*> types;
    for (const auto& t : registry_.types()) types.push_back(t.get());
    std::sort(types.begin(), types.end(), [](const ComponentType* a, const ComponentType* b) {
      // Names differing only in case fall back to the exact comparison, so Gate comes before gate.
      // Without it their order would be left to std::sort, which does not keep equal elements in
      // place.
      return lower(a->name) < lower(b->name) || (lower(a->name) == lower(b->name) && a->name < b->name);
    });
    std::vector<TypeDoc> docs;
    for (const ComponentType* t : types) docs.push_back(describe(*t));
    return docs;
  }

  // The cast to unsigned char is needed because tolower is undefined for negative values, which a
  // plain char can hold.
  static std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
  }

 private:
  // Quotes and backslashes get a backslash in front; other characters pass unchanged.
  static std::string quoted(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
      if (c == '"' || c == '\\') out += '\\';
      out += c;
    }
    return out + "\"";
  }

  // Held by reference: the registry must outlive the Describer.
  const platform::Registry& registry_;
};

// Writes one plain entry, leaving out sections that are empty.
void text(const TypeDoc& d, std::string& out) {
  out += d.name + " - " + (d.description.empty() ? "(no description)" : d.description) + "\n";
  if (!d.fields.empty()) {
    // The first pass finds the widest name and kind, the second pads to them. With the names speed
    // and maxSpeed, the kinds start after eight characters and two spaces.
    std::size_t nameWidth = 0, kindWidth = 0;
    for (const FieldRow& f : d.fields) {
      nameWidth = std::max(nameWidth, f.name.size());
      kindWidth = std::max(kindWidth, f.kind.size());
    }
    out += "  fields:\n";
    for (const FieldRow& f : d.fields)
      out += fmt::format("    {:<{}}  {:<{}}  {}\n", f.name, nameWidth, f.kind, kindWidth, f.value);
  }
  if (!d.events.empty()) out += "  events: " + joined(d.events) + "\n";
  if (!d.operations.empty()) {
    std::vector<std::string> ops;
    for (const auto& [signature, note] : d.operations)
      ops.push_back(note.empty() ? signature : signature + " (" + note + ")");
    out += "  operations: " + joined(ops) + "\n";
  }
  for (const auto& [name, members] : d.enums) out += "  enum " + name + ": " + members + "\n";
  for (const auto& [name, fields] : d.records) out += "  record " + name + ": " + fields + "\n";
  for (const std::string& r : d.rules) out += "  rule: " + r + "\n";
  for (const std::string& n : d.notes) out += "  note: " + n + "\n";
}

// A bare | would end the table cell, so it gets a backslash in front.
std::string cell(std::string s) {
  std::string out;
  for (char c : s) {
    if (c == '|') out += '\\';
    out += c;
  }
  return out;
}

// Must match the link target a Markdown viewer makes from the type's heading, which is the heading
// in lower case.
std::string anchor(const std::string& name) { return Describer::lower(name); }

std::string ticked(const std::vector<std::string>& items) {
  std::vector<std::string> t;
  for (const auto& i : items) t.push_back("`" + i + "`");
  return joined(t);
}

}  // namespace

// For a single type the text comes without a blank line around it; for the full list, one blank
// line parts the entries.
std::string referenceText(const platform::Registry& registry, std::string_view only) {
  Describer describer(registry);
  std::string out;
  if (!only.empty()) {
    if (const ComponentType* t = registry.find(only)) text(describer.describe(*t), out);
    return out;
  }
  for (const TypeDoc& d : describer.all()) {
    if (!out.empty()) out += "\n";
    text(d, out);
  }
  return out;
}

// Has the same content as the plain text, with an index table on top whose links lead to one
// heading per type. The output depends on the registry alone, so running it again gives the same
// bytes.
std::string referenceMarkdown(const platform::Registry& registry) {
  Describer describer(registry);
  const std::vector<TypeDoc> docs = describer.all();
  std::string out =
      "# Component reference\n"
      "\n"
      "<!-- Written by `horse-game types --markdown -o content/COMPONENTS.md`; a test fails when it is out of "
      "date. -->\n"
      "\n"
      "Every component type a scene can use, as the game registers it: what it does, its fields with their\n"
      "kind and the default a scene gets when it leaves the field out, its events (lists of calls, see\n"
      "[Events](README.md#events)), the operations events and scenarios can call, and the rules\n"
      "`horse-game validate` checks. Values are written as in [README.md](README.md#components).\n"
      "\n"
      "| Type | What it does |\n"
      "|---|---|\n";
  for (const TypeDoc& d : docs)
    out += fmt::format("| [`{}`](#{}) | {} |\n", d.name, anchor(d.name), cell(d.description));
  for (const TypeDoc& d : docs) {
    out += "\n## " + d.name + "\n\n" + (d.description.empty() ? "(no description)" : d.description) + "\n";
    if (!d.fields.empty()) {
      out += "\n| Field | Kind | Default |\n|---|---|---|\n";
      for (const FieldRow& f : d.fields)
        out += fmt::format("| `{}` | {} | `{}` |\n", f.name, cell(f.kind), cell(f.value));
    }
    // These paragraphs are gathered first and joined by blank lines, since Markdown would
    // otherwise run them together into one.
    std::vector<std::string> lines;
    if (!d.events.empty()) lines.push_back("**Events:** " + ticked(d.events));
    if (!d.operations.empty()) {
      std::vector<std::string> ops;
      for (const auto& [signature, note] : d.operations)
        ops.push_back("`" + signature + "`" + (note.empty() ? "" : " (" + note + ")"));
      lines.push_back("**Operations:** " + joined(ops));
    }
    for (const auto& [name, members] : d.enums) lines.push_back("**Enum `" + name + "`:** " + members);
    for (const auto& [name, fields] : d.records) lines.push_back("**Record `" + name + "`:** " + fields);
    if (!lines.empty()) out += "\n" + joined(lines, "\n\n") + "\n";
    if (!d.rules.empty()) {
      out += "\n**Checked by `validate`:**\n\n";
      for (const std::string& r : d.rules) out += "- " + r + "\n";
    }
    if (!d.notes.empty()) {
      out += "\n";
      for (const std::string& n : d.notes) out += "- " + n + "\n";
    }
  }
  return out;
}

// The names come in the registry's order, unlike the sorted reference.
std::vector<std::string> undescribedTypes(const platform::Registry& registry) {
  std::vector<std::string> out;
  for (const auto& t : registry.types())
    if (t->description.empty()) out.push_back(t->name);
  return out;
}

std::vector<std::string> typesWithUnsummarisedRules(const platform::Registry& registry) {
  std::vector<std::string> out;
  // A type without rules is not listed, because any_of is false for an empty list.
  for (const auto& t : registry.types())
    if (std::any_of(t->ruleSummaries.begin(), t->ruleSummaries.end(), [](const std::string& r) { return r.empty(); }))
      out.push_back(t->name);
  return out;
}

}  // namespace app
