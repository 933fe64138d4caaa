#pragma once
// What the timeline and scenario checks hear from the UI. Every hook receives the
// widget after the change, so the new value is read from it. Hooks run synchronously
// inside the setter or the click, before the click's own handlers run.

namespace platform {

class Text;
class Image;
class Selectable;
class Toggle;
class Slider;
class CanvasGroup;
struct ClickResult;

class UiObserver {
 public:
  virtual ~UiObserver() = default;
  virtual void textChanged(const Text& /*text*/) {}
  virtual void spriteChanged(const Image& /*image*/) {}
  virtual void fillChanged(const Image& /*image*/) {}
  // The tint of a text or an image, the alpha of a canvas group (only when it differs).
  virtual void textColorChanged(const Text& /*text*/) {}
  virtual void imageColorChanged(const Image& /*image*/) {}
  virtual void groupAlphaChanged(const CanvasGroup& /*group*/) {}
  virtual void clicked(const Selectable& /*target*/) {}
  // A click that did not reach its target, with the reason.
  virtual void clickRefused(const ClickResult& /*result*/) {}
  virtual void toggleChanged(const Toggle& /*toggle*/) {}
  virtual void sliderChanged(const Slider& /*slider*/) {}
};

}  // namespace platform
