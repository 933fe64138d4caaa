#include "platform/ui/UiTweens.h"

#include "platform/core/World.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace platform {

// The tween system drops a tween before applying it once its target is gone, so the
// raw pointers below never outlive the widget they point at.

Tween tweenAlpha(Image& image, float end, float duration) {
  Image* i = &image;
  return image.world().system<TweenSystem>().to<float>(
      i, [i] { return i->color.a; }, [i](float a) { i->setAlpha(a); }, end, duration);
}

Tween tweenAlpha(Text& text, float end, float duration) {
  Text* t = &text;
  return text.world().system<TweenSystem>().to<float>(
      t, [t] { return t->color.a; }, [t](float a) { t->setAlpha(a); }, end, duration);
}

Tween tweenAlpha(CanvasGroup& group, float end, float duration) {
  CanvasGroup* g = &group;
  return group.world().system<TweenSystem>().to<float>(
      g, [g] { return g->alpha; }, [g](float a) { g->setAlpha(a); }, end, duration);
}

Tween tweenFill(Image& image, float end, float duration) {
  Image* i = &image;
  return image.world().system<TweenSystem>().to<float>(
      i, [i] { return i->fillAmount; }, [i](float f) { i->setFillAmount(f); }, end, duration);
}

}  // namespace platform
