#include "scripting/dialogue/CurrentText.h"

#include "scripting/dialogue/ChildRefs.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace game {

using platform::GameObject;

void CurrentText::reflect(platform::Reflector<CurrentText>& r) {
  r.describe("Shows one chosen child of a text container, or hides them all.");
  r.field("ShowText", &CurrentText::ShowText)
      .field("TextContainer", &CurrentText::TextContainer)
      .field("TextList", &CurrentText::TextList)
      .field("TextNumToShow", &CurrentText::TextNumToShow)
      .op("onCurrentText", &CurrentText::onCurrentText)
      .rule("TextNumToShow is a child index of TextContainer when ShowText is Show", [](const CurrentText& t, std::vector<platform::RuleFinding>& out) {
        const GameObject* c = t.TextContainer.get();
        const std::size_t n = c ? c->childCount() : 0;
        if (t.ShowText == game::ShowText::Show && (t.TextNumToShow < 0 || static_cast<std::size_t>(t.TextNumToShow) >= n))
          out.push_back({"TextNumToShow", "must be a child index of TextContainer"});
      });
}

void CurrentText::onStart() {
  TextList = childRefs(TextContainer);
  onCurrentText();
}

void CurrentText::onCurrentText() {
  if (ShowText != game::ShowText::Show && ShowText != game::ShowText::Hide) return;
  for (auto& t : TextList)
    if (GameObject* g = t.get()) g->setActive(false);
  if (ShowText != game::ShowText::Show) return;
  if (TextNumToShow < 0 || TextNumToShow >= static_cast<int>(TextList.size())) {
    platform::log::warningf("Text index {} is outside the {} texts of '{}'", TextNumToShow, TextList.size(),
                            gameObject().path());
    return;
  }
  if (GameObject* g = TextList[static_cast<std::size_t>(TextNumToShow)].get()) g->setActive(true);
}

}  // namespace game
