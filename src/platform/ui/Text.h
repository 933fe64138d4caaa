#pragma once
// A text widget. Game code changes it through the setters, which report changes to
// the UI observers; the fields stay readable (and are what scene content sets).

#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <string>

namespace platform {

template <class T>
class Reflector;

class Text : public Component {
 public:
  std::string text;
  Color color;
  int fontSize = 14;

  static void reflect(Reflector<Text>& r);

  void setText(std::string value);  // observers hear of it only when the text changes
  // Observers hear of a change of colour.
  void setColor(const Color& value);
  void setAlpha(float alpha);  // the colour's alpha, clamped to [0, 1]
  void setFontSize(int size) { fontSize = size < 0 ? 0 : size; }
};

}  // namespace platform
