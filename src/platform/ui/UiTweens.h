#pragma once
// Fade and fill tweens on widgets. Each tween belongs to the widget component: it
// dies with it, and world.system<TweenSystem>().kill(&widget) stops it. Values go
// through the widgets' setters, so fill changes reach the UI observers.

#include "platform/tween/Tween.h"

namespace platform {

class Image;
class Text;
class CanvasGroup;

Tween tweenAlpha(Image& image, float end, float duration);
Tween tweenAlpha(Text& text, float end, float duration);
Tween tweenAlpha(CanvasGroup& group, float end, float duration);
Tween tweenFill(Image& image, float end, float duration);

}  // namespace platform
