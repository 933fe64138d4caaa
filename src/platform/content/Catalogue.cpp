#include "platform/content/Catalogue.h"

#include "platform/content/ContentJson.h"

#include <fmt/core.h>

#include <charconv>
#include <optional>

namespace platform {

using content::Member;
using content::Value;
using content::Pointer;

int Catalogue::sceneIndex(std::string_view name) const {
  for (std::size_t i = 0; i < scenes.size(); ++i)
    if (scenes[i].name == name) return static_cast<int>(i);
  return -1;
}

namespace {

struct Reader {
  std::string file;
  std::vector<Finding>& out;
  Pointer at;
  bool failed = false;

  void error(std::string message) {
    out.push_back(Finding{Finding::Severity::Error, file, at.str(), std::move(message)});
    failed = true;
  }
  std::optional<std::string_view> string(const Value& v, const char* what) {
    if (!v.isString() || v.str().empty()) {
      error(fmt::format("{} must be a non-empty string, got {}", what, content::jsonKind(v)));
      return std::nullopt;
    }
    return v.str();
  }
  std::optional<std::string_view> contentPath(const Value& v, const char* what) {
    auto s = string(v, what);
    if (s && !content::isSafeContentPath(*s)) {
      error(fmt::format("'{}' must be a path inside the content folder ('scenes/Menu.json')", *s));
      return std::nullopt;
    }
    return s;
  }
};

void readScenes(Reader& r, const Value& list, Catalogue& cat) {
  if (!list.isArray()) {
    r.error(fmt::format("expected an array of scenes, got {}", content::jsonKind(list)));
    return;
  }
  for (std::size_t i = 0; i < list.size(); ++i) {
    Pointer::Scope s(r.at, i);
    const Value& e = list[i];
    if (!e.isObject()) {
      r.error(fmt::format("expected {{\"name\": ..., \"file\": ...}}, got {}", content::jsonKind(e)));
      continue;
    }
    SceneEntry entry;
    for (const Member& m : e.members()) {
      const std::string_view key = m.key;
      const Value& value = *m.value;
      Pointer::Scope k(r.at, key);
      if (key == "name") {
        if (auto n = r.string(value, "a scene name")) {
          if (cat.sceneIndex(*n) >= 0) r.error(fmt::format("scene '{}' is listed twice", *n));
          entry.name = std::string(*n);
        }
      } else if (key == "file") {
        if (auto f = r.contentPath(value, "a scene file")) entry.file = std::string(*f);
      } else {
        r.error(fmt::format("unknown key '{}' (a scene has: name, file)", key));
      }
    }
    if (!e.contains("name")) r.error("a scene needs a name");
    if (!e.contains("file")) r.error("a scene needs a file");
    cat.scenes.push_back(std::move(entry));
  }
}

void readLayers(Reader& r, const Value& layers, Catalogue& cat) {
  if (!layers.isObject()) {
    r.error(fmt::format("expected an object of layer number to name, got {}", content::jsonKind(layers)));
    return;
  }
  for (const Member& m : layers.members()) {
    const std::string_view key = m.key;
    const Value& value = *m.value;
    Pointer::Scope k(r.at, key);
    int n = -1;
    auto res = std::from_chars(key.data(), key.data() + key.size(), n);
    if (res.ec != std::errc() || res.ptr != key.data() + key.size() || n < 0 || n >= kLayerCount) {
      r.error(fmt::format("layer '{}' is not a number from 0 to {}", key, kLayerCount - 1));
      continue;
    }
    auto name = r.string(value, "a layer name");
    if (!name) continue;
    if (const std::string why = cat.layers.refusal(n, *name); !why.empty())
      r.error(why);
    else
      cat.layers.setLayerName(n, std::string(*name));
  }
}

void readAssets(Reader& r, const Value& files, Catalogue& cat) {
  if (!files.isArray()) {
    r.error(fmt::format("expected an array of asset files, got {}", content::jsonKind(files)));
    return;
  }
  for (std::size_t i = 0; i < files.size(); ++i) {
    Pointer::Scope s(r.at, i);
    auto f = r.contentPath(files[i], "an asset file");
    if (!f) continue;
    bool seen = false;
    for (auto& existing : cat.assetFiles) seen = seen || existing == *f;
    if (seen)
      r.error(fmt::format("asset file '{}' is listed twice", *f));
    else
      cat.assetFiles.emplace_back(*f);
  }
}

}  // namespace

Catalogue parseCatalogue(std::string_view text, std::vector<Finding>& findings, std::string_view file) {
  content::ParsedFile parsed = content::parseJson(text, std::string(file));
  if (!parsed.doc || !parsed.errors.empty()) {
    findings.insert(findings.end(), parsed.errors.begin(), parsed.errors.end());
    return Catalogue{};
  }
  Reader r{std::string(file), findings, {}};
  Catalogue cat;
  const Value& doc = parsed.doc->root();
  const std::size_t first = findings.size();
  if (!doc.isObject()) {
    r.error(fmt::format("the catalogue must be an object, got {}", content::jsonKind(doc)));
    return Catalogue{};
  }
  for (const Member& m : doc.members()) {
    const std::string_view key = m.key;
    const Value& value = *m.value;
    Pointer::Scope k(r.at, key);
    if (key == "scenes")
      readScenes(r, value, cat);
    else if (key == "layers")
      readLayers(r, value, cat);
    else if (key == "assets")
      readAssets(r, value, cat);
    else
      r.error(fmt::format("unknown key '{}' (the catalogue has: scenes, layers, assets)", key));
  }
  if (!doc.contains("scenes")) r.error("the catalogue needs a \"scenes\" list");
  content::placeFindings(findings, first, r.file, doc);
  if (r.failed) return Catalogue{};
  return cat;
}

Catalogue loadCatalogue(const std::filesystem::path& contentDir, std::vector<Finding>& findings) {
  auto text = content::readFile(contentDir / kCatalogueFile);
  if (!text) {
    findings.push_back(Finding{Finding::Severity::Error, std::string(kCatalogueFile), "",
                               "file not found or not readable"});
    return Catalogue{};
  }
  return parseCatalogue(*text, findings);
}

}  // namespace platform
