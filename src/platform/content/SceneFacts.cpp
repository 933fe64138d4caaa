/*
 * Works out, for catalogue entries that leave it out, whether a scene is a gameplay scene and
 * which mode it plays, by searching its objects for a component whose type has a gameplay mode
 * field. inferSceneFacts() composes a scene's file with those it extends, findMarker() picks the
 * component and markedMode() turns its field into a mode number. Entries are handled in catalogue
 * order and written in place, so a mode inferred for one entry counts as taken when a later entry
 * is looked at.
 */
#include "platform/content/SceneModel.h"

#include <fmt/core.h>

namespace platform::content {

namespace {

struct Marker {
  const ComponentType* type = nullptr;
  const Value* node = nullptr;  // the component as written
};

// The first component (objects before their children, in file order) whose type marks
// its scene as a gameplay scene. Templates are copies made later, so they do not count.
Marker findMarker(const Value& objects, const Registry& registry, int depth = 0) {
  // Depth counts the nesting of "children". A branch deeper than kMaxDepth ends with an empty
  // marker, and the search goes on with the siblings above it.
  if (!objects.isArray() || depth > kMaxDepth) return {};
  for (const Member& o : objects.members()) {
    if (!o.value->isObject()) continue;
    if (const Value* comps = o.value->find("components"); comps && comps->isArray())
      for (const Member& c : comps->members()) {
        const Value* type = c.value->find("type");
        if (!type || !type->isString()) continue;
        const ComponentType* ct = registry.find(type->str());
        if (ct && !ct->gameplayModeField.empty()) return Marker{ct, c.value};
      }
    if (const Value* children = o.value->find("children"))
      if (Marker m = findMarker(*children, registry, depth + 1); m.type) return m;
  }
  return {};
}

// The mode number the marker's field gives, or 0 when the written value is not a member
// (the scene check reports that value).
int markedMode(const Marker& m) {
  const FieldDesc* field = m.type->field(m.type->gameplayModeField);
  if (!field || field->type->kind != FieldKind::Enum) return 0;
  const auto& names = *field->type->enumNames;
  int value = -1;
  if (const Value* v = m.node->find(field->name)) {
    if (v->isString()) {
      for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == v->str()) value = static_cast<int>(i);
    } else if (v->kind() == Value::Kind::Integer && v->asInt() >= 0 &&
               v->asInt() < static_cast<std::int64_t>(names.size())) {
      value = static_cast<int>(v->asInt());
    }
  } else {
    // The field is not written, so the mode is the one a fresh component holds by default. With
    // gameplayModeBase 1, a default of member 2 gives mode 3; mode 0 stands for no known mode.
    const NewComponent fresh = m.type->create();
    value = field->type->enumGet(field->locate(m.type->self(fresh.get())));
  }
  return value < 0 ? 0 : value + m.type->gameplayModeBase;
}

}  // namespace

void inferSceneFacts(Catalogue& catalogue, const FileSource& files, const Registry& registry,
                     std::vector<Finding>& findings) {
  for (std::size_t i = 0; i < catalogue.scenes.size(); ++i) {
    SceneEntry& entry = catalogue.scenes[i];
    auto report = [&](std::string_view key, std::string message) {
      Finding f{Finding::Severity::Error, std::string(kCatalogueFile), fmt::format("/scenes/{}/{}", i, key),
                std::move(message)};
      f.line = entry.line;
      f.column = entry.column;
      findings.push_back(std::move(f));
    };
    // The scene's problems, and those of the files it extends, are the scene check's to
    // report.
    Marker marker;
    int mode = 0;
    if (auto parsed = files(entry.file); parsed && (*parsed)->doc) {
      std::vector<Finding> ignored;
      std::vector<std::shared_ptr<const ParsedFile>> used;
      bool failed = false;
      const auto composed = compose(*parsed, files, ignored, used, failed);
      const Value& root = composed ? composed->root() : (*parsed)->doc->root();
      if (const Value* objects = failed ? nullptr : root.find("objects")) marker = findMarker(*objects, registry);
      // The marker's node points into the parsed or composed document, which this block may be the
      // last to hold. The mode is therefore read here, and after the block just marker.type is
      // used.
      if (marker.type) mode = markedMode(marker);
    }
    if (!marker.type) {
      if (entry.kind == SceneKind::Gameplay && entry.mode == 0)
        report("kind", "a gameplay scene needs a mode: write \"mode\" or give the scene a gameplay manager");
      continue;
    }
    if (entry.kind && *entry.kind != SceneKind::Gameplay) {
      report("kind", fmt::format("the scene holds a {}, which makes it a gameplay scene, not a {} scene",
                                 marker.type->name, sceneKindName(*entry.kind)));
      continue;
    }
    // The mode is unknown, so the entry keeps what it states.
    if (mode == 0) continue;
    if (entry.mode > 0) {
      if (entry.mode != mode)
        report("mode", fmt::format("the scene's {} plays mode {}, not {}", marker.type->name, mode, entry.mode));
      continue;
    }
    // Take two entries without a mode whose markers both give 3: the first takes mode 3 below, and
    // the second finds it here and is reported instead of sharing it.
    if (const int other = catalogue.gameplayScene(mode); other >= 0) {
      report("mode", fmt::format("the scene's {} plays mode {}, which is already scene '{}'", marker.type->name,
                                 mode, catalogue.sceneName(other)));
      continue;
    }
    entry.kind = SceneKind::Gameplay;
    entry.mode = mode;
  }
}

}  // namespace platform::content
