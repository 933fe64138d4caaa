// A scene that extends another: the base is read (following its own "extends"), the
// file's overrides change the base's objects by id, and the file's own objects,
// templates, includes and assets are added. The result is one document for the scene
// check; only what changed is new, and every new object or list remembers where each of
// its members was written, so a finding anywhere lands in the file that holds the value.

#include "platform/content/SceneModel.h"

#include <fmt/core.h>

#include <algorithm>
#include <charconv>
#include <deque>
#include <map>

namespace platform::content {

namespace {

// Counts the extending scene itself, since run() seeds the chain with it: 16 files in a row are
// accepted, and readBase refuses the 17th before reading it.
constexpr std::size_t kMaxChain = 16;

// Keys whose value an override swaps as a whole. "id" is not among them, so no override can rename
// an object, and the ids held in `index_` keep matching their objects.
constexpr std::string_view kObjectKeys[] = {"name", "tag", "layer", "active", "position", "rotation", "scale"};

std::string keyStep(std::string_view key) {
  Pointer p;
  p.appendKey(key);
  return p.str();
}

std::string indexStep(std::size_t index) {
  Pointer p;
  p.appendIndex(index);
  return p.str();
}

}  // namespace

// Works on an overlay of nodes above the parsed values, which are not modified. composeFile wraps
// the innermost base's root and lays each extending file's changes over that same node on the way
// back out; build then turns the overlay into values, copying a container only where something in
// or below it differs. An untouched scene part is therefore shared with the parsed file by
// address.
class Composer {
 public:
  Composer(const FileSource& files, std::vector<Finding>& findings,
           std::vector<std::shared_ptr<const ParsedFile>>& used)
      : files_(files), findings_(findings), used_(used) {}

  std::shared_ptr<const Composition> run(const std::shared_ptr<const ParsedFile>& scene, bool& failed) {
    std::vector<std::string> chain{scene->file};
    Node* root = composeFile(*scene, chain, failed);
    if (!root || failed) return nullptr;
    auto out = std::make_shared<Composition>();
    // The indexes in the places refer to this list, and only composeFile adds names, so it is
    // complete by now.
    out->files_ = names_;
    const Value* v = build(*out, root);
    out->root_ = v;
    // build records places for the members of a container it rebuilds; the root is nobody's
    // member, so its place has to be entered here.
    out->places_[v] = Composition::Place{root->file, pointerOf(root)};
    return out;
  }

 private:
  // A value of the document being composed: as written until something below it changes
  // (then `open`, with its members as nodes that can be replaced, added or removed).
  struct Node {
    const Value* orig = nullptr;  // as written; a changed node keeps its kind and place
    int file = 0;
    const Node* up = nullptr;  // the node it was opened from, in the same file
    std::string_view key;      // its key there (objects) ...
    std::size_t index = 0;     // ... or its position (lists)
    std::string anchor;        // the pointer of a node without `up`
    bool open = false;
    // Set when members of this very node are replaced, added or removed. A change further down
    // doesn't set it; build notices that by comparing addresses.
    bool changed = false;
    std::vector<std::pair<std::string_view, Node*>> members;
  };

  // Records the finding and nothing more. A caller that has to stop sets `failed` itself, which is
  // why a bad override is reported while the rest of the file still gets applied.
  void error(const std::string& file, std::string pointer, std::string message) {
    findings_.push_back(Finding{Finding::Severity::Error, file, std::move(pointer), std::move(message)});
  }

  // composeFile asks for its own file before it reads the base, so the extending scene gets index
  // 0 and the innermost base the highest.
  int fileIndex(const std::string& name) {
    for (std::size_t i = 0; i < names_.size(); ++i)
      if (names_[i] == name) return static_cast<int>(i);
    names_.push_back(name);
    return static_cast<int>(names_.size()) - 1;
  }

  // Builds the pointer from the positions at the time of opening, not the current ones. The base's
  // third object stays "/objects/2" even after an override has inserted another object in front of
  // it.
  std::string pointerOf(const Node* n) const {
    if (!n->up) return n->anchor;
    return pointerOf(n->up) + (n->up->orig->isArray() ? indexStep(n->index) : keyStep(n->key));
  }

  Node* wrap(const Value* v, int file, std::string pointer) {
    Node& n = nodes_.emplace_back();
    n.orig = v;
    n.file = file;
    n.anchor = std::move(pointer);
    return &n;
  }

  // Turns the written members into nodes, once. Opening alone is no change: an opened node with
  // the same members is built back to the original value, so lookups may open freely.
  void open(Node* n) {
    if (n->open) return;
    n->open = true;
    const auto written = n->orig->members();
    n->members.reserve(written.size());
    for (std::size_t i = 0; i < written.size(); ++i) {
      Node& c = nodes_.emplace_back();
      c.orig = written[i].value;
      c.file = n->file;
      // The child keeps no anchor; pointerOf derives its pointer through `up` when it is needed.
      c.up = n;
      c.key = written[i].key;
      c.index = i;
      n->members.emplace_back(written[i].key, &c);
    }
  }

  // A member of an object node, or nullptr.
  Node* member(Node* obj, std::string_view key) {
    if (!obj->orig->isObject()) return nullptr;
    // Opening comes first because the caller gets a node it may edit, and an edit counts only if
    // the parent refers to that node.
    open(obj);
    for (auto& [k, v] : obj->members)
      if (k == key) return v;
    return nullptr;
  }

  // The written value of a member, without opening the node.
  const Value* peek(Node* obj, std::string_view key) {
    // An opened node must be searched through its nodes, as set() may have replaced or added the
    // member; the written value no longer tells.
    if (!obj->open) return obj->orig->find(key);
    Node* m = member(obj, key);
    return m ? m->orig : nullptr;
  }

  // Replaces in place, so the key keeps its position; a new key goes to the end. The former node,
  // with any edits below it, drops out of the result. `key` is kept as a view, so its text must
  // outlive the composing.
  void set(Node* obj, std::string_view key, Node* value) {
    open(obj);
    obj->changed = true;
    for (auto& [k, v] : obj->members)
      if (k == key) {
        v = value;
        return;
      }
    obj->members.emplace_back(key, value);
  }

  // Adds a written list's elements to the object's list under `key`; anything other
  // than two lists replaces the value, and the scene check reports what is wrong.
  void append(Node* obj, std::string_view key, const Value& list, int file, const std::string& at) {
    Node* existing = member(obj, key);
    if (!list.isArray() || !existing || !existing->orig->isArray()) {
      set(obj, key, wrap(&list, file, at));
      return;
    }
    // Without opening, the added nodes would be ignored: build returns the original value for a
    // node that isn't open. The pointers count within the adding file, so with three base objects
    // the first added one sits at "/objects/3" but is placed at "/objects/0".
    open(existing);
    existing->changed = true;
    for (std::size_t i = 0; i < list.size(); ++i)
      existing->members.emplace_back(std::string_view{}, wrap(&list[i], file, at + indexStep(i)));
  }

  // Works from the leaves up and returns either the written value or a new one owned by `out`.
  // Written values are referred to by raw pointer, so the parsed files must stay alive as long as
  // the composition is used.
  const Value* build(Composition& out, Node* n) {
    if (!n->open) return n->orig;
    std::vector<Member> built;
    built.reserve(n->members.size());
    const auto written = n->orig->members();
    // The size comparison also guards the loop below: `written[i]` is read only while `same`
    // holds, that is, when both lists are equally long.
    bool same = !n->changed && n->members.size() == written.size();
    for (std::size_t i = 0; i < n->members.size(); ++i) {
      const Value* v = build(out, n->members[i].second);
      built.push_back(Member{n->members[i].first, v});
      same = same && v == written[i].value;
    }
    if (same) return n->orig;
    // The copy takes over the kind from the original; its member pointer and count are then
    // redirected to the new array, so the written array isn't touched.
    auto copy = std::make_unique<Value>(*n->orig);
    auto array = std::make_unique<Member[]>(built.size());
    std::copy(built.begin(), built.end(), array.get());
    copy->u_.m = array.get();
    copy->n_ = static_cast<std::uint32_t>(built.size());  // at most the members of the files composed
    // Members that stayed as written are recorded too, because their new parent may mix files.
    // Below such a member no entry is needed: origin() extends its pointer step by step.
    for (std::size_t i = 0; i < built.size(); ++i) {
      const Node* m = n->members[i].second;
      out.places_[built[i].value] = Composition::Place{m->file, pointerOf(m)};
    }
    const Value* result = copy.get();
    // Moving the owners leaves the value and the array at their addresses, so `result` and the
    // member pointer stay valid.
    out.values_.push_back(std::move(copy));
    out.members_.push_back(std::move(array));
    return result;
  }

  // Recurses to the innermost base first. With A extending B extending C, C's root is wrapped, B's
  // changes go onto it, then A's, and the same node is returned each time. Returns nullptr with
  // `failed` set if a link of the chain can't be used.
  Node* composeFile(const ParsedFile& pf, std::vector<std::string>& chain, bool& failed) {
    const int file = fileIndex(pf.file);
    const Value& root = pf.doc->root();
    // compose() has already checked the first scene for this, so the error concerns a base.
    if (!root.isObject()) {
      error(pf.file, "", fmt::format("a scene must be an object with \"objects\", got {}", jsonKind(root)));
      failed = true;
      return nullptr;
    }
    const Value* extends = root.find("extends");
    if (!extends) return wrap(&root, file, "");
    const ParsedFile* basePf = readBase(pf.file, *extends, chain);
    if (!basePf) {
      failed = true;
      return nullptr;
    }
    // The chain must hold the base while its own "extends" is followed, or a loop would go
    // unnoticed; the pop restores it for the caller.
    chain.push_back(basePf->file);
    Node* base = composeFile(*basePf, chain, failed);
    chain.pop_back();
    if (!base) return nullptr;
    open(base);
    // Runs before the loop below, wherever "override" stands in the file, so this file's own
    // objects aren't there yet and a change can reach only what the base provides or an earlier
    // change added.
    if (const Value* overrides = root.find("override")) applyOverrides(base, *overrides, pf.file, file, basePf->file);
    for (const Member& m : root.members()) {
      const std::string at = keyStep(m.key);
      if (m.key == "extends" || m.key == "override") continue;
      if (m.key == "include" || m.key == "objects" || m.key == "templates") {
        append(base, m.key, *m.value, file, at);
      } else if (m.key == "assets") {
        // Assets are merged one level deeper: each kind's list is appended to the base's list of
        // that kind, instead of one "assets" object replacing the other.
        Node* assets = member(base, "assets");
        if (!m.value->isObject() || !assets || !assets->orig->isObject()) {
          set(base, m.key, wrap(m.value, file, at));
        } else {
          for (const Member& kind : m.value->members()) append(assets, kind.key, *kind.value, file, at + keyStep(kind.key));
        }
      } else {
        set(base, m.key, wrap(m.value, file, at));  // the scene check names the keys it knows
      }
    }
    return base;
  }

  // The checks go from cheap to costly, and loops are ruled out before the file is read. Returns
  // nullptr on failure; setting `failed` is left to composeFile.
  const ParsedFile* readBase(const std::string& file, const Value& extends, const std::vector<std::string>& chain) {
    if (!extends.isString() || extends.str().empty() || !isSafeContentPath(extends.str())) {
      error(file, "/extends", "expected the path of a scene file inside the content folder (\"scenes/farm.json\")");
      return nullptr;
    }
    const std::string base(extends.str());
    if (std::find(chain.begin(), chain.end(), base) != chain.end()) {
      std::string loop;
      // The message starts at the first occurrence, not at the scene: for the chain a, b, c with c
      // extending b it reads "b -> c -> b".
      for (auto it = std::find(chain.begin(), chain.end(), base); it != chain.end(); ++it) loop += *it + " -> ";
      error(file, "/extends", fmt::format("'{}' extends itself: {}{}", base, loop, base));
      return nullptr;
    }
    if (chain.size() >= kMaxChain) {
      error(file, "/extends", fmt::format("more than {} scene files extend one another", kMaxChain));
      return nullptr;
    }
    auto parsed = files_(base);
    if (!parsed) {
      error(file, "/extends", fmt::format("scene file '{}' not found", base));
      return nullptr;
    }
    // The parse errors are copied only when the file is newly recorded, so a file already in the
    // list isn't reported twice. The entry also keeps the file alive after `parsed` goes out of
    // scope.
    if (std::none_of(used_.begin(), used_.end(), [&](const auto& u) { return u->file == base; })) {
      used_.push_back(*parsed);
      findings_.insert(findings_.end(), (*parsed)->errors.begin(), (*parsed)->errors.end());
    }
    // A file without a document gets no further error here; whatever its parsing reported was
    // handled above.
    return (*parsed)->doc ? parsed->get() : nullptr;
  }

  // -------------------------------------------------------------------------------
  // Overrides

  struct Found {
    Node* list = nullptr;
    std::size_t pos = 0;
  };

  // The object with the id: found through an index of the objects the changes started
  // from, checked against its list (an earlier change may have removed it), else by a
  // search that also sees the objects earlier changes added. Ids are unique in a valid
  // scene; with a repeated id (which the scene check reports) either may be changed.
  Found findObject(Node* root, std::string_view id) {
    // All files of one chain share the root node, so the index is filled once, at the first
    // lookup. Objects that come in later are left to the search below.
    if (indexedRoot_ != root) {
      indexedRoot_ = root;
      index_.clear();
      forEachList(root, [&](Node* list) {
        for (auto& [k, o] : list->members)
          if (const Value* oid = o->orig->isObject() ? peek(o, "id") : nullptr; oid && oid->isString())
            index_.try_emplace(oid->str(), std::make_pair(list, o));
        return false;
      });
    }
    if (auto it = index_.find(id); it != index_.end()) {
      auto& [list, obj] = it->second;
      // The position is looked up anew because insertions and removals by earlier changes shift
      // it; the index stores only the list and the node.
      for (std::size_t i = 0; i < list->members.size(); ++i)
        if (list->members[i].second == obj) return Found{list, i};
    }
    Found found;
    forEachList(root, [&](Node* list) {
      for (std::size_t i = 0; i < list->members.size(); ++i) {
        Node* o = list->members[i].second;
        const Value* oid = o->orig->isObject() ? peek(o, "id") : nullptr;
        if (oid && oid->isString() && oid->str() == id) {
          found = Found{list, i};
          return true;
        }
      }
      return false;
    });
    return found;
  }

  // Calls `fn` on every list of objects (the roots, the templates, each object's
  // children), opened, parents before children, until it returns true.
  template <class Fn>
  bool forEachList(Node* root, Fn&& fn) {
    for (const char* key : {"objects", "templates"})
      if (Node* list = member(root, key))
        if (visitList(list, fn, 0)) return true;
    return false;
  }

  template <class Fn>
  bool visitList(Node* list, Fn& fn, int depth) {
    // The depth limit ends the recursion, and a "children" that isn't a list is passed over.
    if (depth > kMaxDepth || !list->orig->isArray()) return false;
    open(list);
    if (fn(list)) return true;
    for (std::size_t i = 0; i < list->members.size(); ++i) {
      Node* o = list->members[i].second;
      // peek comes first so that an object without children isn't opened for nothing.
      if (o->orig->isObject() && peek(o, "children"))
        if (visitList(member(o, "children"), fn, depth + 1)) return true;
    }
    return false;
  }

  void applyOverrides(Node* root, const Value& list, const std::string& file, int fileIdx, const std::string& base) {
    if (!list.isArray()) {
      error(file, "/override",
            fmt::format("expected a list of changes to the base's objects ([{{\"id\": ...}}]), got {}", jsonKind(list)));
      return;
    }
    // Entries apply in written order, and a later one may address an object that an earlier one
    // added.
    for (std::size_t i = 0; i < list.size(); ++i)
      applyOverride(root, list[i], file, fileIdx, "/override" + indexStep(i), base);
  }

  bool expectList(const Value& v, const std::string& file, const std::string& at, const char* what) {
    if (v.isArray()) return true;
    error(file, at, fmt::format("expected a list of {}, got {}", what, jsonKind(v)));
    return false;
  }

  // A faulty entry is skipped as a whole if its id is unusable; after that, a faulty key costs
  // only that key.
  void applyOverride(Node* root, const Value& e, const std::string& file, int fileIdx, const std::string& at,
                     const std::string& base) {
    if (!e.isObject()) {
      error(file, at, fmt::format("expected a change {{\"id\": ..., ...}}, got {}", jsonKind(e)));
      return;
    }
    const Value* id = e.find("id");
    if (!id || !id->isString() || id->str().empty()) {
      error(file, at, "a change needs the \"id\" of the base's object it changes");
      return;
    }
    Found target = findObject(root, id->str());
    if (!target.list) {
      error(file, at + "/id", fmt::format("no object with id '{}' in '{}'", id->str(), base));
      return;
    }
    Node* obj = target.list->members[target.pos].second;
    // Changes to the sibling list are gathered and made after the loop, so their result doesn't
    // depend on the order of the keys.
    const Value* before = nullptr;
    const Value* after = nullptr;
    bool remove = false;
    for (const Member& m : e.members()) {
      const std::string_view key = m.key;
      const Value& v = *m.value;
      const std::string here = at + keyStep(key);
      if (key == "id") continue;
      if (std::find(std::begin(kObjectKeys), std::end(kObjectKeys), key) != std::end(kObjectKeys)) {
        set(obj, key, wrap(&v, fileIdx, here));
      } else if (key == "components") {
        editComponents(obj, v, file, fileIdx, here, id->str());
      } else if (key == "addComponents") {
        if (expectList(v, file, here, "components")) append(obj, "components", v, fileIdx, here);
      } else if (key == "addChildren") {
        if (expectList(v, file, here, "objects")) append(obj, "children", v, fileIdx, here);
      } else if (key == "addBefore") {
        if (expectList(v, file, here, "objects")) before = &v;
      } else if (key == "addAfter") {
        if (expectList(v, file, here, "objects")) after = &v;
      } else if (key == "remove") {
        if (!v.isBool())
          error(file, here, fmt::format("expected true or false, got {}", jsonKind(v)));
        else
          remove = v.asBool();
      } else {
        error(file, here,
              fmt::format("unknown key '{}' (a change has: id, name, tag, layer, active, position, rotation, scale, "
                          "components, addComponents, addChildren, addBefore, addAfter, remove)",
                          key));
      }
    }
    // Insertions after the target go first, since they don't move it. From [a, T, c] with T at 1,
    // addAfter [x, y] gives [a, T, x, y, c]; addBefore [p] gives [a, p, T, x, y, c] and moves
    // `pos` to 2; remove then erases T there. Combining add and remove thus replaces an object in
    // its place.
    auto& siblings = target.list->members;
    std::size_t pos = target.pos;
    if (after)
      for (std::size_t k = 0; k < after->size(); ++k)
        siblings.emplace(siblings.begin() + static_cast<std::ptrdiff_t>(pos + 1 + k), std::string_view{},
                         wrap(&(*after)[k], fileIdx, at + "/addAfter" + indexStep(k)));
    if (before)
      for (std::size_t k = 0; k < before->size(); ++k, ++pos)
        siblings.emplace(siblings.begin() + static_cast<std::ptrdiff_t>(pos), std::string_view{},
                         wrap(&(*before)[k], fileIdx, at + "/addBefore" + indexStep(k)));
    if (remove) siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(pos));
    if (before || after || remove) target.list->changed = true;
  }

  // The n-th change of a type changes the n-th component of that type, as the base has
  // them.
  void editComponents(Node* obj, const Value& edits, const std::string& file, int fileIdx, const std::string& at,
                      std::string_view id) {
    if (!expectList(edits, file, at, "component changes ([{\"type\": ...}])")) return;
    Node* comps = member(obj, "components");
    if (comps && comps->orig->isArray()) open(comps);
    auto typeOf = [&](Node* c) -> std::string_view {
      const Value* t = c->orig->isObject() ? peek(c, "type") : nullptr;
      return t && t->isString() ? t->str() : std::string_view{};
    };
    // Counts the changes seen per type. With components A, B, A, the first change of A gets 0 and
    // matches the first A, the second gets 1 and matches the last. A third gets 2, matches
    // nothing, and the error says there are 2 and this is change 3.
    std::map<std::string_view, int> seen;
    // All changes are matched before one is applied, so an edit or removal can't shift which
    // component a later change means.
    std::vector<std::pair<std::size_t, Node*>> targets;
    for (std::size_t j = 0; j < edits.size(); ++j) {
      const std::string here = at + indexStep(j);
      const Value& c = edits[j];
      const Value* type = c.isObject() ? c.find("type") : nullptr;
      if (!type || !type->isString()) {
        error(file, here, "a component change needs the \"type\" of the component it changes");
        continue;
      }
      const int nth = seen[type->str()]++;
      Node* found = nullptr;
      std::vector<std::string_view> have;
      int count = 0;
      // The loop doesn't stop at the match, because the error text needs the full count and the
      // list of types.
      if (comps && comps->open)
        for (auto& [k, n] : comps->members) {
          const std::string_view t = typeOf(n);
          have.push_back(t);
          if (t == type->str() && count++ == nth) found = n;
        }
      if (!found) {
        std::string list;
        for (std::string_view t : have) list += (list.empty() ? "" : ", ") + std::string(t);
        error(file, here + "/type",
              nth == 0 ? fmt::format("the object '{}' has no {} component (components: {})", id, type->str(),
                                     list.empty() ? "none" : list)
                       : fmt::format("the object '{}' has {} {} component(s); this is change {} of that type", id,
                                     count, type->str(), nth + 1));
        continue;
      }
      targets.emplace_back(j, found);
    }
    std::vector<Node*> removed;
    for (auto& [j, n] : targets) {
      const std::string here = at + indexStep(j);
      for (const Member& m : edits[j].members()) {
        if (m.key == "type") continue;
        if (m.key == "remove") {
          if (!m.value->isBool())
            error(file, here + "/remove", fmt::format("expected true or false, got {}", jsonKind(*m.value)));
          else if (m.value->asBool())
            removed.push_back(n);
          continue;
        }
        set(n, m.key, wrap(m.value, fileIdx, here + keyStep(m.key)));
      }
    }
    // A removal can come only from a matched component, so `comps` is not null here. Erasing
    // compares nodes, not types, and leaves other components of the same type alone.
    if (!removed.empty()) {
      std::erase_if(comps->members, [&](const auto& kv) {
        return std::find(removed.begin(), removed.end(), kv.second) != removed.end();
      });
      comps->changed = true;
    }
  }

  const FileSource& files_;
  std::vector<Finding>& findings_;
  std::vector<std::shared_ptr<const ParsedFile>>& used_;
  // A deque, because appending to it leaves existing elements where they are; nodes refer to one
  // another by raw pointer. Removed nodes stay here, so pointers to them don't dangle.
  std::deque<Node> nodes_;
  std::vector<std::string> names_;
  const Node* indexedRoot_ = nullptr;
  std::unordered_map<std::string_view, std::pair<Node*, Node*>> index_;  // id: its list, the object
};

// A nullptr has two meanings, told apart by `failed`: false means there is no "extends" to
// compose, true means the chain couldn't be composed.
std::shared_ptr<const Composition> compose(const std::shared_ptr<const ParsedFile>& scene, const FileSource& files,
                                           std::vector<Finding>& findings,
                                           std::vector<std::shared_ptr<const ParsedFile>>& used, bool& failed) {
  failed = false;
  if (!scene->doc || !scene->doc->root().isObject() || !scene->doc->root().find("extends")) return nullptr;
  Composer composer(files, findings, used);
  return composer.run(scene, failed);
}

// Walks the composed document along the pointer, keeping the last recorded place and adding the
// steps since. If object 3 was placed at "/objects/0" of the scene, "/objects/3/name" becomes that
// file's "/objects/0/name".
Composition::Origin Composition::origin(std::string_view pointer) const {
  const Value* at = root_;
  auto place = places_.find(root_);
  int file = place == places_.end() ? 0 : place->second.file;
  std::string out = place == places_.end() ? std::string() : place->second.pointer;
  std::size_t i = 0;
  while (i < pointer.size() && pointer[i] == '/') {
    const std::size_t end = std::min(pointer.find('/', i + 1), pointer.size());
    const std::string_view raw = pointer.substr(i + 1, end - i - 1);
    i = end;
    const Value* next = nullptr;
    if (at) {
      std::string token;
      for (std::size_t t = 0; t < raw.size(); ++t) {
        // Undoes the pointer escapes for the lookup: "a~1b" finds the key "a/b". The output uses
        // `raw`, which is still escaped.
        if (raw[t] == '~' && t + 1 < raw.size()) {
          token.push_back(raw[t + 1] == '1' ? '/' : '~');
          ++t;
        } else {
          token.push_back(raw[t]);
        }
      }
      if (at->isArray()) {
        std::size_t n = 0;
        auto r = std::from_chars(token.data(), token.data() + token.size(), n);
        // The whole token must be a number within the list; "3x" or an index past the end finds
        // nothing.
        if (r.ec == std::errc() && r.ptr == token.data() + token.size() && n < at->size()) next = &(*at)[n];
      } else {
        next = at->find(token);
      }
    }
    if (next) {
      if (auto p = places_.find(next); p != places_.end()) {
        file = p->second.file;
        out = p->second.pointer;
      } else {
        out += '/';
        out += raw;
      }
    } else {
      // A step that leads nowhere, such as a missing key, is still appended, as are the steps
      // after it, so a finding about an absent member names the file of its parent.
      out += '/';
      out += raw;
    }
    at = next;
  }
  return Origin{file >= 0 && static_cast<std::size_t>(file) < files_.size() ? files_[static_cast<std::size_t>(file)]
                                                                               : std::string(),
                out};
}

}  // namespace platform::content
