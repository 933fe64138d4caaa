#include "platform/content/Validate.h"

#include "platform/content/SceneModel.h"

#include <fmt/core.h>

#include <algorithm>
#include <map>
#include <set>

namespace platform {

namespace {

struct AssetUse {
  AssetKind kind;
  std::string name;
  std::string source;
  bool used = false;
};

using CatalogueRules = std::vector<std::unique_ptr<CatalogueRule>>;

void runRules(std::shared_ptr<const content::ScenePlan> plan, const Registry& registry, const Catalogue& catalogue,
              int index, const std::string& file, CatalogueRules& acrossScenes, std::vector<Finding>& out) {
  World scratch;
  scratch.setRegistry(&registry);
  {
    World::Assembly assembly(scratch);
    content::makeBuild(std::move(plan), registry)->build(scratch);
    assembly.cancel();
  }
  scratch.forEachComponent([&](Component& c) {
    const ComponentType* type = registry.typeOfComponent(c);
    if (!type || type->rules.empty()) return;
    std::vector<RuleFinding> found;
    for (const ContentRule& rule : type->rules) rule(c, found);
    for (RuleFinding& f : found)
      out.push_back(Finding{f.warning ? Finding::Severity::Warning : Finding::Severity::Error, file,
                            c.gameObject().path(),
                            fmt::format("{}{}{}: {}", type->name, f.path.empty() ? "" : ".", f.path, f.message)});
  });
  for (auto& rule : acrossScenes) rule->scene(catalogue, index, file, scratch);
}

}  // namespace

std::vector<Finding> validate(const std::filesystem::path& contentDir, const Registry& registry) {
  std::vector<Finding> out;
  Catalogue catalogue = loadCatalogue(contentDir, out);
  content::FileCache cache;
  content::FileSource files = [&](const std::string& f) { return cache.get(contentDir, f); };
  content::inferSceneFacts(catalogue, files, registry, out);
  std::map<std::pair<std::string, std::string>, AssetUse> assets;  // by (file, pointer)
  std::set<std::string> seenFiles{std::string(kCatalogueFile)};
  for (const std::string& f : catalogue.assetFiles) seenFiles.insert(f);
  CatalogueRules acrossScenes;
  for (const CatalogueRuleFactory& make : registry.catalogueRules())
    if (auto rule = make()) acrossScenes.push_back(std::move(rule));

  for (std::size_t i = 0; i < catalogue.scenes.size(); ++i) {
    const SceneEntry& entry = catalogue.scenes[i];
    seenFiles.insert(entry.file);
    auto parsed = cache.get(contentDir, entry.file);
    if (!parsed) {
      out.push_back(Finding{Finding::Severity::Error, std::string(kCatalogueFile), fmt::format("/scenes/{}/file", i),
                            fmt::format("scene file '{}' not found", entry.file)});
      continue;
    }
    content::CheckResult res = content::checkScene(*parsed, files, registry, catalogue);
    const bool valid = !hasErrors(res.findings) && res.plan;
    out.insert(out.end(), res.findings.begin(), res.findings.end());
    if (!res.plan) continue;
    for (const auto& pf : res.plan->files) seenFiles.insert(pf->file);
    for (std::size_t a = 0; a < res.plan->assets.size(); ++a) {
      const content::AssetDef& def = res.plan->assets[a];
      AssetUse& use = assets.try_emplace({def.file, def.pointer}, AssetUse{def.kind, std::string(def.name),
                                                                           std::string(def.source)})
                          .first->second;
      use.used = use.used || res.plan->assetUsed[a];
    }
    if (valid) runRules(res.plan, registry, catalogue, static_cast<int>(i), entry.file, acrossScenes, out);
  }
  for (auto& rule : acrossScenes) rule->finish(out);

  for (const auto& [where, use] : assets) {
    if (!use.used)
      out.push_back(Finding{Finding::Severity::Warning, where.first, where.second,
                            fmt::format("{} '{}' is not used by any scene", assetKindName(use.kind), use.name)});
    std::error_code ec;
    if (!use.source.empty() && content::isSafeContentPath(use.source) &&
        !std::filesystem::exists(contentDir / use.source, ec))
      out.push_back(Finding{Finding::Severity::Warning, where.first, where.second + "/file",
                            fmt::format("{} '{}': file '{}' not found", assetKindName(use.kind), use.name, use.source)});
  }

  std::error_code ec;
  const std::filesystem::path scenesDir = contentDir / "scenes";
  if (std::filesystem::is_directory(scenesDir, ec)) {
    std::vector<std::string> stray;
    for (const auto& e : std::filesystem::directory_iterator(scenesDir, ec)) {
      if (!e.is_regular_file() || e.path().extension() != ".json") continue;
      const std::string rel = "scenes/" + e.path().filename().string();
      if (!seenFiles.count(rel)) stray.push_back(rel);
    }
    std::sort(stray.begin(), stray.end());
    for (const std::string& f : stray)
      out.push_back(Finding{Finding::Severity::Warning, f, "", "this scene file is not in the catalogue"});
  }

  // An asset file seen by several scenes reports its own errors once.
  std::vector<Finding> unique;
  std::set<std::string> lines;
  for (Finding& f : out)
    if (lines.insert(f.toString()).second) unique.push_back(std::move(f));
  return unique;
}

}  // namespace platform
