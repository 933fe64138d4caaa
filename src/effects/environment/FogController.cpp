/*
 * Sets up a gameplay scene's look and music in a single pass at start: fog settings first, then
 * the environment variant, then the track. A missing variant is logged and does not hold up the
 * music. The rule in reflect checks the same list as the start does, but reports on its length
 * alone.
 */
#include "effects/environment/FogController.h"

#include "audio/SoundsManager.h"
#include "common/ProgressKeys.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/RenderSystem.h"

#include <fmt/format.h>

namespace game {

void FogController::reflect(platform::Reflector<FogController>& r) {
  r.describe("Sets the scene's linear fog, shows its environment variant and plays its music.");
  r.separator("Music")
      .field("BGM", &FogController::BGM)
      .field("SuggestedBgm", &FogController::SuggestedBgm)
      .separator("Fog")
      .field("fogStartDistance", &FogController::fogStartDistance)
      .field("fogEndDistance", &FogController::fogEndDistance)
      .field("fogColor", &FogController::fogColor)
      .separator("Environment")
      .field("environment", &FogController::environment)
      .help("One variant per environment, in the order City, Desert, Subway, Beach, Woods")
      .field("Env_", &FogController::Env_)
      .rule("the environment has its variant in Env_", [](const FogController& f, std::vector<platform::RuleFinding>& out) {
        // The index counts from 0 while the message counts from 1: with four entries and Woods
        // chosen, i is 4, and the text says that variant 5 shows nothing. An entry that exists but
        // is unset passes here and is caught at start.
        const auto i = static_cast<std::size_t>(f.environment);
        if (i >= f.Env_.size())
          out.push_back({"Env_",
                         fmt::format("has {} variant(s), so {} (variant {}) shows nothing", f.Env_.size(),
                                     platform::enumName(f.environment), i + 1),
                         true});
      });
}

void FogController::onStart() {
  platform::RenderSettings& s = world().system<platform::RenderSystem>().settings();
  s.fogMode = platform::FogMode::Linear;
  s.fogStartDistance = fogStartDistance;
  s.fogEndDistance = fogEndDistance;
  s.fogColor = fogColor;

  // The checks run in this order so that the list is read only at a valid index. The other
  // variants are not switched off, so one that is already active in the scene stays visible too.
  const int i = static_cast<int>(environment);
  if (i >= 0 && static_cast<std::size_t>(i) < Env_.size() && Env_[static_cast<std::size_t>(i)])
    Env_[static_cast<std::size_t>(i)]->setActive(true);
  else
    platform::log::warningf("FogController on '{}': no variant for {} among its {}; none switched on",
                            gameObject().path(), platform::enumName(environment), Env_.size());

  // A scene reached through the menus loses its own sound manager (the start-up's one
  // lives on), and with it the track BGM named: the lasting manager's gameplay track
  // plays the environment's music instead.
  platform::AudioSource* music = BGM.get();
  if (!music)
    if (SoundsManager* sm = SoundsManager::instance.get()) music = sm->GamePlayMusic.get();
  if (!music) return;
  // The clip is set before the setting is read, so it is in place even when the music is off. A
  // setting other than 0 or 1 neither starts nor stops the source.
  music->clip = SuggestedBgm;
  const int setting = prefs().getInt(keys::kMusic);
  if (setting == 1)
    music->play();
  else if (setting == 0)
    music->stop();
}

}  // namespace game
