/*
 * Checks a content directory against the registry and returns the problems as findings with file,
 * JSON pointer and, where known, line. The catalogue is read first. A scene that checks without
 * errors is then built into a scratch world, over which type rules, scene-name checks, the
 * template cycle check and scene rules run. Findings about live objects go through place(), which
 * leads back from pointers in the built world to the JSON nodes they came from. Cross-scene rules
 * finish after the scene loop, so the scratch worlds stay alive until then. Unused assets, missing
 * asset files, unlisted scene files and the removal of repeats come last.
 */
#include "platform/content/Validate.h"

#include "platform/content/SceneLoader.h"
#include "platform/content/SceneModel.h"
#include "platform/content/Suggest.h"

#include <fmt/core.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <unordered_map>

namespace platform {

namespace {

struct AssetUse {
  AssetKind kind;
  std::string name;
  std::string source;
  bool used = false;
};

// One valid scene of the catalogue, built into a scratch world where no lifecycle hook
// runs, with the way back from what was built to where the content wrote it.
struct CheckedScene {
  int index = -1;
  std::string name;
  std::shared_ptr<const content::ScenePlan> plan;
  std::unique_ptr<World> world;
  // Runs parallel to the plan: the object or component at index i here was built from
  // plan->objects[i] or plan->components[i]. place() depends on this to get from a live pointer to
  // its node.
  content::BuiltPlan made;
  std::unordered_map<const GameObject*, std::size_t> objectAt;
  std::unordered_map<const Component*, std::size_t> componentAt;
  std::unordered_map<const content::Value*, std::string> pointers;  // of objects and components

  // Needs plan to be set. The assembly is cancelled and its scope closed before the lookup tables
  // are filled, so what follows reads a finished build.
  void build(const Registry& registry) {
    world = std::make_unique<World>();
    world->setRegistry(&registry);
    {
      World::Assembly assembly(*world);
      content::buildPlan(*world, *plan, registry, &made);
      assembly.cancel();
    }
    for (std::size_t i = 0; i < made.objects.size(); ++i) objectAt.emplace(made.objects[i], i);
    for (std::size_t i = 0; i < made.components.size(); ++i) componentAt.emplace(made.components[i], i);
    walk(*plan->doc, "");
  }

  // Records the JSON pointer of the objects and components below holder, keyed by node address, so
  // the plan's nodes must lie in this same document to be found. The second child of the first
  // object gets "/objects/0/children/1", and its first component
  // "/objects/0/children/1/components/0".
  void walk(const content::Value& holder, const std::string& at) {
    for (const char* list : {"objects", "templates", "children"}) {
      const content::Value* objects = holder.find(list);
      if (!objects || !objects->isArray()) continue;
      for (std::size_t i = 0; i < objects->size(); ++i) {
        const content::Value& o = (*objects)[i];
        const std::string here = fmt::format("{}/{}/{}", at, list, i);
        pointers.emplace(&o, here);
        if (const content::Value* cs = o.find("components"); cs && cs->isArray())
          for (std::size_t c = 0; c < cs->size(); ++c)
            pointers.emplace(&(*cs)[c], fmt::format("{}/components/{}", here, c));
        walk(o, here);
      }
    }
  }

  bool owns(const GameObject* o) const { return o && objectAt.count(o); }

  // The finding placed where the content wrote the object, component or field: file,
  // JSON pointer and line (in the base file for what an extended scene took from it).
  Finding place(const GameObject* object, const Component* component, std::string_view field, std::string message,
                Finding::Severity severity) const {
    // Starts out pointing at the scene file as a whole. The early return below hands it back in
    // this form when no written node is known for the object or component.
    Finding f{severity, plan->file, "", std::move(message)};
    if (object) f.object = object->path();
    const content::Value* node = nullptr;
    // A component wins over its object, as its node is the more exact place. If the component has
    // no entry, the object's node is not tried instead.
    if (component) {
      if (auto it = componentAt.find(component); it != componentAt.end()) node = plan->components[it->second].node;
    } else if (object) {
      if (auto it = objectAt.find(object); it != objectAt.end()) node = plan->objects[it->second].node;
    }
    auto p = node ? pointers.find(node) : pointers.end();
    if (p == pointers.end()) return f;
    std::string pointer = p->second;
    // "AllLevelsData[1].LevelsTime" is "/AllLevelsData/1/LevelsTime" below the component;
    // what the content leaves out is reported at the nearest value it does write.
    if (component && !field.empty()) {
      std::string tail;
      for (char ch : field) {
        if (ch == '.' || ch == '[')
          tail += '/';
        else if (ch != ']')
          tail += ch;
      }
      // A field that starts with "[" already gave a leading slash. The loop then cuts one segment
      // at a time until the document has a value there: if "/A/1/B" is not written but "/A/1" is,
      // the finding lands on "/A/1". It stops at the component's own pointer at the latest.
      std::string full = pointer + (tail.front() == '/' ? "" : "/") + tail;
      while (full.size() > pointer.size() && !content::valueAt(*plan->doc, full)) full.resize(full.rfind('/'));
      pointer = std::move(full);
    }
    f.path = pointer;
    // Must follow the search above, which works on the composed document. From here on, file and
    // path name the place in the file the value came from.
    if (plan->composition) {
      content::Composition::Origin o = plan->composition->origin(pointer);
      f.file = std::move(o.file);
      f.path = std::move(o.pointer);
    }
    // The line is looked up in the source file's own tree, since after the step above the pointer
    // belongs to that file. If nothing matches, line and column keep their defaults.
    for (const auto& pf : plan->files)
      if (pf->file == f.file && pf->doc) {
        if (const content::Value* v = content::valueAt(pf->doc->root(), f.path)) {
          f.line = static_cast<int>(v->line());
          f.column = static_cast<int>(v->column());
        }
        break;
      }
    return f;
  }
};

void runTypeRules(const CheckedScene& s, const Registry& registry, std::vector<Finding>& out) {
  s.world->forEachComponent([&](Component& c) {
    const ComponentType* type = registry.typeOfComponent(c);
    if (!type || type->rules.empty()) return;
    std::vector<RuleFinding> found;
    for (const ContentRule& rule : type->rules) rule(c, found);
    for (RuleFinding& f : found)
      out.push_back(s.place(&c.gameObject(), &c, f.path,
                            fmt::format("{}{}{}: {}", type->name, f.path.empty() ? "" : ".", f.path, f.message),
                            f.warning ? Finding::Severity::Warning : Finding::Severity::Error));
  });
}

// A catalogue rule names the object by its scene path, in the file of its scene; the
// finding moves to where the content wrote it, at the field a "Type.Field: ..." message
// is about.
Finding placeObjectFinding(const std::vector<CheckedScene>& scenes, const Registry& registry, Finding f) {
  // An empty path or a JSON pointer needs no translation. Other paths are taken as scene paths and
  // looked up in the world built from the finding's file.
  if (f.path.empty() || f.path.front() == '/') return f;
  for (const CheckedScene& s : scenes) {
    if (s.plan->file != f.file) continue;
    const GameObject* object = s.world->find(f.path);
    if (!object) break;
    const Component* component = nullptr;
    std::string field;
    // The dot must come before the first ": ", so a full stop later in the sentence is not
    // mistaken for a field separator. "Door.speed: too high" has its dot at 4 and its colon at 10,
    // which gives type "Door" and field "speed".
    const std::size_t dot = f.message.find('.'), colon = f.message.find(": ");
    if (dot != std::string::npos && colon != std::string::npos && dot < colon)
      if (const ComponentType* type = registry.find(f.message.substr(0, dot)))
        for (const auto& c : object->components())
          if (type->isInstance(c.get()) && type->field(f.message.substr(dot + 1, colon - dot - 1))) {
            component = c.get();
            field = f.message.substr(dot + 1, colon - dot - 1);
            break;
          }
    // If the message named no known type and field, component is still null and the finding is
    // placed on the object itself.
    return s.place(object, component, field, std::move(f.message), f.severity);
  }
  return f;
}

// Scene names and indices written in fields and event arguments that name a scene.
void checkSceneNames(const CheckedScene& s, const Registry& registry, const Catalogue& catalogue,
                     std::vector<Finding>& out) {
  // Holds views into the catalogue's strings, which stay valid because the catalogue is not
  // changed during this call. They serve as candidates for the spelling hint.
  std::vector<std::string_view> names;
  for (const SceneEntry& e : catalogue.scenes) {
    names.emplace_back(e.name);
    for (const std::string& a : e.aliases) names.emplace_back(a);
  }
  const int count = static_cast<int>(catalogue.scenes.size());
  // Returns the problem text, or an empty string when there is none. An empty name passes as not
  // set.
  auto checkName = [&](std::string_view name) -> std::string {
    if (name.empty() || catalogue.sceneIndex(name) >= 0) return {};
    const std::string hint = didYouMean(name, names);
    return fmt::format("'{}' is not a scene name or alias of the catalogue{}{}", name, hint.empty() ? "" : ": ", hint);
  };
  // With three scenes, 0 to 2 pass, while -1 and 3 are reported.
  auto checkIndex = [&](int index) -> std::string {
    if (index >= 0 && index < count) return {};
    return fmt::format("scene index {} is outside the catalogue's {} scenes", index, count);
  };
  s.world->forEachComponent([&](Component& c) {
    const ComponentType* type = registry.typeOfComponent(c);
    if (!type) return;
    void* self = type->self(&c);
    // Takes a checker's result directly and drops empty ones, so the calls below need no test of
    // their own.
    auto report = [&](const std::string& field, std::string problem) {
      if (!problem.empty())
        out.push_back(s.place(&c.gameObject(), &c, field, fmt::format("{}.{}: {}", type->name, field, problem),
                              Finding::Severity::Error));
    };
    for (const FieldDesc& f : type->fields) {
      // An untyped address; the casts below are valid only because t.kind is tested first.
      void* at = f.locate(self);
      const TypeDesc& t = *f.type;
      if (f.namesScene) {
        if (t.kind == FieldKind::String) report(f.name, checkName(*static_cast<const std::string*>(at)));
        if (t.kind == FieldKind::Int) report(f.name, checkIndex(*static_cast<const int*>(at)));
        if (t.kind == FieldKind::List && t.element->kind == FieldKind::String)
          for (std::size_t i = 0; i < t.listSize(at); ++i)
            report(fmt::format("{}[{}]", f.name, i), checkName(*static_cast<const std::string*>(t.listAt(at, i))));
      }
      if (t.kind != FieldKind::Binding) continue;
      const auto& targets = static_cast<const Event*>(at)->targets;
      for (std::size_t i = 0; i < targets.size(); ++i) {
        const EventTarget& e = targets[i];
        if (!e.op || e.dynamic) continue;
        // Gives a path such as "onEnd[0].arg", which place() turns into "/onEnd/0/arg" below the
        // component.
        const std::string where = fmt::format("{}[{}].arg", f.name, i);
        // Runs for operations that name no scene too, so it has to stay ahead of the namesScene
        // test.
        if (e.op->argCheck) report(where, e.op->argCheck(e.arg));
        if (!e.op->namesScene) continue;
        if (e.arg.kind == ArgKind::String) report(where, checkName(e.arg.s));
        if (e.arg.kind == ArgKind::Int) report(where, checkIndex(e.arg.i));
        // Of two arguments, written as a list, the scene is the first.
        if (e.arg.kind == ArgKind::Several && !e.arg.several.empty()) {
          const Arg& scene = e.arg.several.front();
          if (scene.kind == ArgKind::String) report(where + "[0]", checkName(scene.s));
          if (scene.kind == ArgKind::Int) report(where + "[0]", checkIndex(scene.i));
        }
      }
    }
  });
}

// A template whose components copy templates that lead back to it copies itself for
// ever: each copy starts and makes the next within one frame.
void checkTemplateCycles(const CheckedScene& s, const Registry& registry, std::vector<Finding>& out) {
  const GameObject* holder = s.world->find(kTemplatesRoot);
  if (!holder) return;
  // Climbs to the direct child of the templates root, so a component deep inside a template counts
  // for that whole template. Gives null for a null object and for one outside the templates.
  auto templateOf = [holder](const GameObject* o) -> const GameObject* {
    for (; o && o->parent(); o = o->parent())
      if (o->parent() == holder) return o;
    return nullptr;
  };
  struct Edge {
    const GameObject* to;
    const Component* by;
    std::string field;
    std::string typeName;
  };
  // visit() adds empty entries through edges[t] while the loop at the end is still iterating.
  // std::map keeps iterators and references valid on insertion; a hash map could rehash and break
  // that loop.
  std::map<const GameObject*, std::vector<Edge>> edges;
  s.world->forEachComponent([&](Component& c) {
    const GameObject* from = templateOf(&c.gameObject());
    const ComponentType* type = from ? registry.typeOfComponent(c) : nullptr;
    if (!type) return;
    void* self = type->self(&c);
    for (const FieldDesc& f : type->fields) {
      if (!f.instantiates || !f.type || !f.type->refObject) continue;
      // A reference to an object outside the templates gives null and adds no edge, as it cannot
      // lead back to a template.
      if (const GameObject* to = templateOf(f.type->refObject(f.locate(self))))
        edges[from].push_back(Edge{to, &c, f.name, type->name});
    }
  });
  // Depth-first from each template; a template met again on the current way is a cycle,
  // reported once at the edge that closes it.
  std::map<const GameObject*, int> state;  // 1: on the way, 2: done
  // The templates from the starting one down to the current one, in order, from which the chain in
  // the message is cut.
  std::vector<const GameObject*> way;
  // If A copies B and B copies A, visiting A leads to B, whose edge finds A in state 1. The
  // finding goes to B's field with the chain "A -> B -> A". A template that copies itself gives "A
  // -> A".
  std::function<void(const GameObject*)> visit = [&](const GameObject* t) {
    state[t] = 1;
    way.push_back(t);
    for (const Edge& e : edges[t]) {
      if (state[e.to] == 1) {
        std::string chain;
        for (auto it = std::find(way.begin(), way.end(), e.to); it != way.end(); ++it) chain += (*it)->name() + " -> ";
        chain += e.to->name();
        out.push_back(s.place(&e.by->gameObject(), e.by, e.field,
                              fmt::format("{}.{}: templates copy each other for ever ({})", e.typeName, e.field, chain),
                              Finding::Severity::Error));
      } else if (state[e.to] == 0) {
        visit(e.to);
      }
    }
    // Once done, a template reached by another way is neither walked again nor reported, so two
    // templates sharing a third are no cycle.
    way.pop_back();
    state[t] = 2;
  };
  for (const auto& [t, list] : edges)
    if (state[t] == 0) visit(t);
}

}  // namespace

std::vector<Finding> validate(const std::filesystem::path& contentDir, const Registry& registry) {
  std::vector<Finding> out;
  // Load errors go into out, so the flag below has to be taken before later steps add findings of
  // their own.
  Catalogue catalogue = loadCatalogue(contentDir, out);
  // An unreadable catalogue lists no scenes: every scene file would look unlisted and
  // every name unknown, which says nothing the catalogue's own error does not.
  const bool catalogueRead = !hasErrors(out);
  content::FileCache cache;
  content::FileSource files = [&](const std::string& f) { return cache.get(contentDir, f); };
  content::inferSceneFacts(catalogue, files, registry, out);
  // An asset definition reached from several scenes has the same file and pointer, and so shares
  // one entry here.
  std::map<std::pair<std::string, std::string>, AssetUse> assets;  // by (file, pointer)
  std::set<std::string> seenFiles{std::string(kCatalogueFile)};
  for (const std::string& f : catalogue.assetFiles) seenFiles.insert(f);
  // Keeps the built worlds until the cross-scene rules have finished, because placeObjectFinding()
  // looks objects up in them.
  std::vector<CheckedScene> checked;
  // Made afresh for this run, so what a rule gathers in scene() can be used in finish() without
  // carrying over to another run. A factory may return null, which is skipped.
  std::vector<std::unique_ptr<CatalogueRule>> acrossScenes;
  for (const CatalogueRuleFactory& make : registry.catalogueRules())
    if (auto rule = make()) acrossScenes.push_back(std::move(rule));

  for (std::size_t i = 0; i < catalogue.scenes.size(); ++i) {
    const SceneEntry& entry = catalogue.scenes[i];
    // Recorded before the file is read, so a listed scene that fails its checks is not also
    // reported as missing from the catalogue.
    seenFiles.insert(entry.file);
    auto parsed = cache.get(contentDir, entry.file);
    if (!parsed) {
      out.push_back(Finding{Finding::Severity::Error, std::string(kCatalogueFile), fmt::format("/scenes/{}/file", i),
                            fmt::format("scene file '{}' not found", entry.file)});
      continue;
    }
    content::CheckResult res = content::checkScene(*parsed, files, registry, catalogue);
    // A plan can come with errors. Its files and asset uses are still counted below, but the scene
    // is not built and no rule sees it.
    const bool valid = !hasErrors(res.findings) && res.plan;
    out.insert(out.end(), res.findings.begin(), res.findings.end());
    if (!res.plan) continue;
    for (const auto& pf : res.plan->files) seenFiles.insert(pf->file);
    for (std::size_t a = 0; a < res.plan->assets.size(); ++a) {
      const content::AssetDef& def = res.plan->assets[a];
      AssetUse& use =
          assets
              .try_emplace({def.file, def.pointer}, AssetUse{def.kind, std::string(def.name), std::string(def.source)})
              .first->second;
      // One scene that uses the asset is enough: false from the first and true from the second
      // leaves true.
      use.used = use.used || res.plan->assetUsed[a];
    }
    if (!valid) continue;
    // This reference holds for the current pass only, since a later emplace_back may move the
    // elements. The tables inside survive such a move because their keys are addresses of objects
    // held elsewhere, not of the CheckedScene.
    CheckedScene& s = checked.emplace_back();
    // The position in the catalogue, not in checked: if scene 0 is invalid, the first checked
    // scene has index 1.
    s.index = static_cast<int>(i);
    s.name = entry.name;
    s.plan = res.plan;
    s.build(registry);
    runTypeRules(s, registry, out);
    checkSceneNames(s, registry, catalogue, out);
    checkTemplateCycles(s, registry, out);
    for (const SceneRule& rule : registry.sceneRules()) {
      std::vector<SceneFinding> found;
      rule.check(*s.world, found);
      for (SceneFinding& f : found)
        out.push_back(s.place(f.object, f.component, f.field, std::move(f.message),
                              f.warning ? Finding::Severity::Warning : Finding::Severity::Error));
    }
    // Rules meet the scenes in catalogue order, with gaps in the index where a scene was invalid.
    for (auto& rule : acrossScenes) rule->scene(catalogue, s.index, entry.file, *s.world);
  }

  for (auto& rule : acrossScenes) {
    std::vector<Finding> found;
    rule->finish(found);
    for (Finding& f : found) out.push_back(placeObjectFinding(checked, registry, std::move(f)));
  }

  for (const auto& [where, use] : assets) {
    if (!use.used)
      out.push_back(Finding{Finding::Severity::Warning, where.first, where.second,
                            fmt::format("{} '{}' is not used by any scene", assetKindName(use.kind), use.name)});
    std::error_code ec;
    // A source that fails the path check is not looked up on disk. With the error_code overload, a
    // failed lookup yields false instead of throwing and is reported as not found.
    if (!use.source.empty() && content::isSafeContentPath(use.source) &&
        !std::filesystem::exists(contentDir / use.source, ec))
      out.push_back(
          Finding{Finding::Severity::Warning, where.first, where.second + "/file",
                  fmt::format("{} '{}': file '{}' not found", assetKindName(use.kind), use.name, use.source)});
  }

  std::error_code ec;
  const std::filesystem::path scenesDir = contentDir / "scenes";
  if (catalogueRead && std::filesystem::is_directory(scenesDir, ec)) {
    std::vector<std::string> stray;
    for (const auto& e : std::filesystem::directory_iterator(scenesDir, ec)) {
      if (!e.is_regular_file() || e.path().extension() != ".json") continue;
      // Built with a forward slash to compare equal to the paths in seenFiles. The iterator does
      // not descend, so files in subfolders are not considered.
      const std::string rel = "scenes/" + e.path().filename().string();
      if (!seenFiles.count(rel)) stray.push_back(rel);
    }
    // Directory order is unspecified; sorting keeps the report the same from run to run.
    std::sort(stray.begin(), stray.end());
    for (const std::string& f : stray)
      out.push_back(Finding{Finding::Severity::Warning, f, "", "this scene file is not in the catalogue"});
  }

  // An asset file seen by several scenes, or a base file several scenes extend, reports
  // its own problems once.
  std::vector<Finding> unique;
  // Two findings count as the same when their printed text is equal. The first is kept in its
  // place, so the order of out is preserved.
  std::set<std::string> lines;
  for (Finding& f : out)
    if (lines.insert(f.toString()).second) unique.push_back(std::move(f));
  return unique;
}

}  // namespace platform
