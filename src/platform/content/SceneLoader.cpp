/*
 * Serves the scenes of a catalogue: it reads a scene's file, has the whole of it checked, and
 * hands back a build just when no error was found. ContentSceneSource keeps the catalogue and a
 * file cache between calls, while checkSceneFile() and prepareSceneText() do one check with a
 * cache of their own. The constructors complete the catalogue from scene content first, since the
 * later checks and lookups use it. prepare() keeps the findings of a refused scene for refusal().
 */
#include "platform/content/SceneLoader.h"

#include "platform/content/SceneModel.h"
#include "platform/content/Validate.h"
#include "platform/core/Log.h"

#include <fmt/core.h>

namespace platform {

namespace {

// The returned function holds the cache by reference and the folder by value, so it must not
// outlive the cache; the callers here use it within one call.
content::FileSource cachedFiles(content::FileCache& cache, const std::filesystem::path& dir) {
  return [&cache, dir](const std::string& file) { return cache.get(dir, file); };
}

Finding missingFile(const std::string& file) {
  return Finding{Finding::Severity::Error, file, "", "file not found or not readable"};
}

}  // namespace

ContentSceneSource::ContentSceneSource(std::filesystem::path contentDir, const Registry& registry)
    : dir_(std::move(contentDir)),
      registry_(registry),
      cache_(std::make_unique<content::FileCache>()),
      rulesFromFolder_(true) {
  catalogue_ = loadCatalogue(dir_, catalogueFindings_);
  content::inferSceneFacts(catalogue_, cachedFiles(*cache_, dir_), registry_, catalogueFindings_);
  for (const Finding& f : catalogueFindings_) log::error(f.toString());
}

// Takes a ready catalogue, so rulesFromFolder_ stays false and prepare() does not run the folder
// rules for its scenes.
ContentSceneSource::ContentSceneSource(std::filesystem::path contentDir, const Registry& registry,
                                       Catalogue catalogue)
    : dir_(std::move(contentDir)),
      registry_(registry),
      catalogue_(std::move(catalogue)),
      cache_(std::make_unique<content::FileCache>()) {
  content::inferSceneFacts(catalogue_, cachedFiles(*cache_, dir_), registry_, catalogueFindings_);
  for (const Finding& f : catalogueFindings_) log::error(f.toString());
}

ContentSceneSource::~ContentSceneSource() = default;

int ContentSceneSource::sceneCount() const { return static_cast<int>(catalogue_.scenes.size()); }

std::string ContentSceneSource::sceneName(int index) const {
  if (index < 0 || index >= sceneCount()) return {};
  return catalogue_.scenes[static_cast<std::size_t>(index)].name;
}

int ContentSceneSource::sceneIndex(std::string_view name) const { return catalogue_.sceneIndex(name); }

void ContentSceneSource::clearCache() { cache_->clear(); }

// Runs the scene check alone; the folder rules that prepare() adds are not part of the result.
std::vector<Finding> ContentSceneSource::check(int index) {
  if (index < 0 || index >= sceneCount())
    return {Finding{Finding::Severity::Error, std::string(kCatalogueFile), "/scenes",
                    fmt::format("no scene at index {}", index)}};
  const std::string& file = catalogue_.scenes[static_cast<std::size_t>(index)].file;
  auto parsed = cache_->get(dir_, file);
  if (!parsed) return {missingFile(file)};
  return content::checkScene(*parsed, cachedFiles(*cache_, dir_), registry_, catalogue_).findings;
}

std::unique_ptr<SceneBuild> ContentSceneSource::prepare(int index) {
  if (index < 0 || index >= sceneCount()) {
    log::errorf("Scene index {} is not in the catalogue", index);
    return nullptr;
  }
  const SceneEntry& entry = catalogue_.scenes[static_cast<std::size_t>(index)];
  auto parsed = cache_->get(dir_, entry.file);
  content::CheckResult res;
  if (parsed)
    res = content::checkScene(*parsed, cachedFiles(*cache_, dir_), registry_, catalogue_);
  else
    res.findings.push_back(missingFile(entry.file));
  refusal_.clear();
  if (!hasErrors(res.findings) && res.plan && rulesFromFolder_) {
    // An engaged but empty ruleErrors_ means the rules ran and found nothing, so validate() is not
    // run again.
    if (!ruleErrors_) {
      ruleErrors_.emplace();
      for (Finding& f : validate(dir_, registry_))
        if (f.isError()) ruleErrors_->push_back(std::move(f));
    }
    // A rule error blocks this scene when it lies in one of the files the plan read, such as an
    // asset file it includes; errors in other scenes' files do not. The finding is copied, because
    // the list is needed again for later scenes.
    for (const Finding& f : *ruleErrors_)
      for (const auto& file : res.plan->files)
        if (file && file->file == f.file) {
          res.findings.push_back(f);
          break;
        }
  }
  if (hasErrors(res.findings) || !res.plan) {
    for (const Finding& f : res.findings) log::error(f.toString());
    std::size_t errors = 0;
    for (const Finding& f : res.findings) errors += f.isError() ? 1u : 0u;
    log::errorf("Scene '{}' ({}) not loaded: {} error(s)", entry.name, entry.file, errors);
    refusal_ = std::move(res.findings);
    return nullptr;
  }
  return content::makeBuild(std::move(res.plan), registry_);
}

std::vector<Finding> checkSceneFile(const std::filesystem::path& contentDir, std::string_view file,
                                    const Registry& registry, const Catalogue& catalogue) {
  content::FileCache cache;
  const std::string name(file);
  auto parsed = cache.get(contentDir, name);
  if (!parsed) return {missingFile(name)};
  return content::checkScene(*parsed, cachedFiles(cache, contentDir), registry, catalogue).findings;
}

std::unique_ptr<SceneBuild> prepareSceneText(const std::filesystem::path& contentDir, std::string_view file,
                                             std::string_view text, const Registry& registry,
                                             const Catalogue& catalogue, std::vector<Finding>& findings) {
  // Serves the base scenes and asset files for this one check. The plan shares ownership of the
  // parsed files it uses, so the build can outlive this cache.
  content::FileCache cache;
  auto parsed = std::make_shared<const content::ParsedFile>(content::parseJson(text, std::string(file)));
  content::CheckResult res = content::checkScene(parsed, cachedFiles(cache, contentDir), registry, catalogue);
  const bool failed = hasErrors(res.findings) || !res.plan;
  // Findings are handed over on success too, so those that are not errors also reach the caller.
  findings.insert(findings.end(), res.findings.begin(), res.findings.end());
  if (failed) return nullptr;
  return content::makeBuild(std::move(res.plan), registry);
}

}  // namespace platform
