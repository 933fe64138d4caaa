/*
 * Fills a LoadingPlan from its own fields and hands it to runLoading, which does the showing,
 * waiting and loading. onStart publishes the component as the shared instance.
 */
#include "frontend/Loading.h"

#include "frontend/LoadingSequence.h"

#include "platform/ui/Image.h"

#include "platform/core/World.h"

namespace game {

void Loading::reflect(platform::Reflector<Loading>& r) {
  r.describe("A loading screen that loads a scene by index behind its panel.");
  r.field("LoadingObj", &Loading::LoadingObj)
      .field("LoadingTitile", &Loading::LoadingTitile)
      .field("LoadingAd", &Loading::LoadingAd)
      .op("SetLoadingText", &Loading::SetLoadingText)
      .op("LoadingScreen", &Loading::LoadingScreen)
      .namesScene();
}

void Loading::onStart() { instance = platform::Ref<Loading>(this); }

// SceneNum should be 0 or higher, since a negative index makes runLoading load by name and no name
// is set here. No advert steps are given, so those are skipped.
void Loading::LoadingScreen(int SceneNum, float TimeToLoad) {
  LoadingPlan plan;
  plan.panel = LoadingObj;
  plan.title = LoadingTitile;
  plan.adSprite = LoadingAd;
  plan.swapTitle = TitleSwap::Online;
  // Added to TimeToLoad: with 3 the scene loads about five seconds after the call.
  plan.firstDelay = 2.0f;
  plan.timeToLoad = TimeToLoad;
  plan.sceneIndex = SceneNum;
  startSequence(runLoading(*this, std::move(plan)));
}

// Does the title swap alone, without showing the panel or starting a load.
void Loading::SetLoadingText() {
  swapLoadingTitle(world(), LoadingTitile.get(), LoadingAd, TitleSwap::Online);
}

}  // namespace game
