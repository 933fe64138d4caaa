/*
 * Paints the extracted UI items through ImGui's background draw list, behind ImGui's own windows.
 * loadFonts must have run first, since paint returns at once without a face. Items are drawn in
 * list order, each rect converted from content to window pixels through the letterbox. Painted
 * images are remembered along the way, so that a later text can be recoloured or outlined to stand
 * out from what lies under it.
 */
#include "window/UiPaint.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string_view>

namespace window {

namespace {

// Must stay in ascending order, because fontFor takes the first face that is large enough.
constexpr float kFontSizes[] = {13.0f, 15.0f, 17.0f, 23.0f, 31.0f, 42.0f, 58.0f, 80.0f};
constexpr std::size_t kPanelFont = 1;  // 15 px: the developer panel's text
constexpr float kInvisible = 0.5f / 255.0f;  // alphas below this round to nothing in 8 bits
// Latin-1 and the common punctuation a writer types (dashes, curly quotes, ellipsis).
constexpr ImWchar kGlyphs[] = {0x0020, 0x00FF, 0x2010, 0x205E, 0x20AC, 0x20AC, 0};

ImU32 colour(const glm::vec4& c) { return ImGui::ColorConvertFloat4ToU32(ImVec4(c.x, c.y, c.z, c.w)); }

ImVec2 im(Vec2 v) { return ImVec2(v.x, v.y); }

// Window pixels with y growing downwards. contains leaves out the right and bottom edges, so two
// touching rects never both claim the pointer.
struct WindowRect {
  ImVec2 min;  // top-left
  ImVec2 max;
  float width() const { return max.x - min.x; }
  float height() const { return max.y - min.y; }
  ImVec2 centre() const { return ImVec2((min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f); }
  bool contains(ImVec2 p) const { return p.x >= min.x && p.y >= min.y && p.x < max.x && p.y < max.y; }
};

// Content y grows upwards, so the top-left corner comes from the rect's upper edge: min (10, 20)
// with size (100, 50) maps content points (10, 70) and (110, 20).
WindowRect toWindow(const platform::ScreenRect& r, const Letterbox& box) {
  const Vec2 topLeft = box.toWindow(Vec2(r.min.x, r.min.y + r.size.y));
  const Vec2 bottomRight = box.toWindow(Vec2(r.min.x + r.size.x, r.min.y));
  return {im(topLeft), im(bottomRight)};
}

// Scene means no sufficiently opaque image lies under the text, Good that the image's brightness
// differs enough from the ink, Poor that the two are too close.
enum class Backdrop : std::uint8_t { Scene, Good, Poor };

// Rec. 709 weights applied to the stored channel values; green counts most, so pure green gives
// about 0.72 and pure blue 0.07.
float luminance(const glm::vec4& c) { return 0.2126f * c.x + 0.7152f * c.y + 0.0722f * c.z; }

// Breaks at newlines, then greedily at spaces; a width of 0 turns wrapping off. It returns at
// least one line, and a trailing newline adds an empty one, so "a\n" gives "a" and "".
std::vector<std::string> wrap(const ImFont* font, float px, std::string_view text, float width) {
  std::vector<std::string> lines;
  const auto measure = [&](std::string_view s) {
    return font->CalcTextSizeA(px, FLT_MAX, 0.0f, s.data(), s.data() + s.size()).x;
  };
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    const std::string_view paragraph = text.substr(start, end - start);
    std::string line;
    std::size_t i = 0;
    while (i < paragraph.size()) {
      const std::size_t space = std::min(paragraph.find(' ', i), paragraph.size());
      const std::string_view word = paragraph.substr(i, space - i);
      const std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
      // The test on line lets an overlong word stand alone on its line, unsplit, instead of
      // pushing a blank line before it.
      if (width > 0.0f && !line.empty() && measure(candidate) > width) {
        lines.push_back(line);
        line = std::string(word);
      } else {
        line = candidate;
      }
      i = space + 1;
    }
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

}  // namespace

// A non-empty HG_UI_FONT overrides the default path; whether the file exists is checked by
// loadFonts.
std::string uiFontPath() {
  if (const char* env = std::getenv("HG_UI_FONT"); env && *env) return env;
  return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

// Fills fonts_ and sizes_ in step, so one index serves both. However loading goes, at least one
// face is left, and note is written only when the built-in one had to be used.
void UiPaint::loadFonts(std::string& note) {
  ImGuiIO& io = ImGui::GetIO();
  fonts_.clear();
  sizes_.clear();
  const std::string path = uiFontPath();
  if (!std::filesystem::exists(path)) {
    note = "UI font " + path + " not found: using ImGui's built-in face";
    ImFont* f = io.Fonts->AddFontDefault();
    fonts_.push_back(f);
    sizes_.push_back(13.0f);
    return;
  }
  for (float size : kFontSizes) {
    ImFontConfig cfg;
    // Big faces need no sub-pixel oversampling; it only grows the atlas.
    cfg.OversampleH = size < 30.0f ? 2 : 1;
    cfg.OversampleV = 1;
    // ImGui keeps the pointer to the glyph ranges instead of copying them, so kGlyphs has to be
    // static data.
    ImFont* f = io.Fonts->AddFontFromFileTTF(path.c_str(), size, &cfg, kGlyphs);
    // A size that fails is skipped in both lists, which keeps their indices matched.
    if (!f) continue;
    fonts_.push_back(f);
    sizes_.push_back(size);
  }
  if (fonts_.empty()) {
    note = "UI font " + path + " could not be read: using ImGui's built-in face";
    fonts_.push_back(io.Fonts->AddFontDefault());
    sizes_.push_back(13.0f);
    return;
  }
  // The index is clamped because skipped sizes can leave fewer faces than kPanelFont expects.
  io.FontDefault = static_cast<ImFont*>(fonts_[std::min(kPanelFont, fonts_.size() - 1)]);
}

void UiPaint::paint(const std::vector<UiItem>& items, const Letterbox& box, Vec2 pointer, bool held) const {
  // Without a face fontFor would call back() on an empty list, and a scale of zero or less leaves
  // no area to draw in.
  if (fonts_.empty() || box.scale() <= 0.0f) return;
  ImDrawList* dl = ImGui::GetBackgroundDrawList();
  const float scale = box.scale();
  // Keeps items that reach past the content area off the letterbox bars; false replaces the
  // current clip rect instead of intersecting with it.
  dl->PushClipRect(im(box.origin), im(box.origin + box.size), false);
  // The pointer arrives in content coordinates and is converted once, so it can be tested against
  // window rects.
  const ImVec2 cursor = im(box.toWindow(pointer));

  // Allows a face to be enlarged by up to about a ninth: 16 px asks for 14.4 and gets the 15 px
  // face, while 48 px asks for 43.2, passes over 42 and gets 58. Beyond the largest, the last face
  // is scaled up.
  const auto fontFor = [&](float px) -> const ImFont* {
    for (std::size_t i = 0; i < sizes_.size(); ++i)
      if (sizes_[i] >= px * 0.9f) return static_cast<const ImFont*>(fonts_[i]);
    return static_cast<const ImFont*>(fonts_.back());
  };

  // Centred lines, wrapped to the rect's width (unwrapped around the point of an empty rect).
  const auto text = [&](const WindowRect& r, std::string_view s, float px, const glm::vec4& c, Backdrop back) {
    // Written as a negated comparison so that a NaN alpha is rejected as well.
    if (s.empty() || !(c.w > 0.0f)) return;
    const ImFont* font = fontFor(px);
    const auto lines = wrap(font, px, s, r.width() > 1.0f ? r.width() : 0.0f);
    const float lineHeight = px * 1.2f;
    const ImVec2 centre = r.centre();
    // The block is centred vertically: three lines at 20 px are 24 px apart and 72 px tall, so the
    // first starts 36 px above the centre.
    const float top = centre.y - lineHeight * static_cast<float>(lines.size()) * 0.5f;
    const bool lightText = luminance(c) > 0.5f;
    // Over an image of its own shade (white on a white key) a plain white, grey or black
    // text takes the opposite shade, at its own alpha; a coloured one keeps its colour
    // and is outlined as over the scene.
    const bool neutral = std::max({c.x, c.y, c.z}) - std::min({c.x, c.y, c.z}) < 0.15f;
    const glm::vec4 ink = back != Backdrop::Poor || !neutral ? c
                          : lightText                        ? glm::vec4(0.16f, 0.18f, 0.24f, c.w)
                                                             : glm::vec4(1.0f, 1.0f, 1.0f, c.w);
    const bool outlined = back == Backdrop::Scene || (back == Backdrop::Poor && !neutral);
    const glm::vec4 edge = lightText ? glm::vec4(0.0f, 0.0f, 0.0f, 0.65f * c.w) : glm::vec4(1.0f, 1.0f, 1.0f, 0.55f * c.w);
    std::vector<float> widths;
    for (const std::string& line : lines) {
      widths.push_back(font->CalcTextSizeA(px, FLT_MAX, 0.0f, line.data(), line.data() + line.size()).x);
    }
    float y = top;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const char* b = lines[i].data();
      const char* e = b + lines[i].size();
      // Rounded to whole pixels, since glyphs placed between pixels would be blurred by texture
      // filtering.
      const ImVec2 at(std::round(centre.x - widths[i] * 0.5f), std::round(y + (lineHeight - px) * 0.5f));
      // Eight copies, each shifted by one pixel, form the outline. They go in before the ink so
      // that the letter covers their middle.
      if (outlined)
        for (int dx = -1; dx <= 1; ++dx)
          for (int dy = -1; dy <= 1; ++dy)
            if (dx != 0 || dy != 0)
              dl->AddText(font, px, ImVec2(at.x + static_cast<float>(dx), at.y + static_cast<float>(dy)), colour(edge), b, e);
      dl->AddText(font, px, at, colour(ink), b, e);
      y += lineHeight;
    }
  };

  // A button's face as a key: rounded, with a darker lip along its foot and a rim that
  // keeps a white key apart from a white panel; lit under the pointer, darker while held,
  // greyed while it cannot be pressed.
  const auto key = [&](const WindowRect& r, const UiItem& item) {
    glm::vec4 face = item.color;
    if (!item.interactable) {
      const float grey = luminance(face);
      // Moves 60% of the way to the colour's own grey, then darkens by a fifth, so a disabled key
      // still hints at its hue.
      face = glm::mix(face, glm::vec4(grey, grey, grey, face.w), 0.6f) * glm::vec4(0.8f, 0.8f, 0.8f, 1.0f);
    } else if (r.contains(cursor)) {
      face = held ? face * glm::vec4(0.78f, 0.78f, 0.78f, 1.0f)
                  : glm::min(face * glm::vec4(1.1f, 1.1f, 1.1f, 1.0f) + glm::vec4(0.05f, 0.05f, 0.05f, 0.0f), glm::vec4(1.0f));
    }
    // The tints above are meant for colour only; the item's alpha is put back so that fading stays
    // exact.
    face.w = item.color.w;
    const glm::vec4 lip = face * glm::vec4(0.62f, 0.62f, 0.62f, 1.0f);
    const float rounding = std::min(r.height() * 0.22f, 16.0f * scale + 2.0f);
    const float lipHeight = std::max(2.0f, std::min(r.height() * 0.08f, 7.0f * scale));
    // The lip fills the whole key and the shorter face covers all but its foot. At scale 1 a key
    // 60 px high shows a lip of 4.8 px.
    dl->AddRectFilled(r.min, r.max, colour(lip), rounding);
    dl->AddRectFilled(r.min, ImVec2(r.max.x, r.max.y - lipHeight), colour(face), rounding);
    dl->AddRect(r.min, r.max, colour(glm::vec4(lip.x, lip.y, lip.z, 0.9f * face.w)), rounding, 0,
                std::max(1.0f, 2.0f * scale));
  };

  // What a text is read against: the topmost image drawn so far under its centre.
  std::vector<const UiItem*> images;
  // Walks the images from the newest back and skips those under half opacity, since the layer
  // beneath shows through them. The whole rect is tested, not the drawn shape or fill. White ink
  // over a 0.7 grey differs by 0.3 and is Poor; over a 0.5 grey it is Good.
  const auto backdropOf = [&](const platform::ScreenRect& rect, const glm::vec4& ink) {
    // An empty rect has no usable centre, so its anchor point is tested instead.
    const Vec2 p = rect.empty() ? rect.min : rect.center();
    for (auto it = images.rbegin(); it != images.rend(); ++it) {
      const UiItem& under = **it;
      if (!under.rect.contains(p) || under.color.w < 0.5f) continue;
      return std::fabs(luminance(under.color) - luminance(ink)) < 0.4f ? Backdrop::Poor : Backdrop::Good;
    }
    return Backdrop::Scene;
  };

  for (const UiItem& item : items) {
    const WindowRect r = toWindow(item.rect, box);
    const float alpha = item.color.w;
    switch (item.kind) {
      case UiItemKind::Image: {
        // A fader at rest is a transparent full-screen quad: costly to blend, nothing to see.
        if (item.rect.empty() || !(alpha >= kInvisible)) break;
        const ImU32 fill = colour(item.color);
        const ImVec2 c = r.centre();
        const float radius = std::min(r.width(), r.height()) * 0.5f;
        switch (item.shape) {
          case platform::SpriteShape::Box: {
            if (item.pressable && item.fill >= 1.0f) {
              key(r, item);
              break;
            }
            ImVec2 max = r.max;
            // The fill is cut from the right: a 200 px wide image at 0.25 paints its left 50 px.
            max.x = r.min.x + r.width() * item.fill;
            dl->AddRectFilled(r.min, max, fill);
            break;
          }
          case platform::SpriteShape::Disc: dl->AddCircleFilled(c, radius, fill, 48); break;
          case platform::SpriteShape::Diamond:
            dl->AddQuadFilled(ImVec2(c.x, r.min.y), ImVec2(r.max.x, c.y), ImVec2(c.x, r.max.y), ImVec2(r.min.x, c.y), fill);
            break;
          case platform::SpriteShape::Star: {
            // Five points, drawn as the ten triangles around the centre: a star is not convex.
            constexpr float kPi = platform::math::kPi;
            const float inner = radius * 0.42f;
            auto at = [&](int i, float rr) {
              // Index 0 points straight up, as y grows downwards, and each step turns 36 degrees.
              // Even indices are tips and odd ones the notches between them.
              const float a = -kPi * 0.5f + static_cast<float>(i) * kPi / 5.0f;
              return ImVec2(c.x + std::cos(a) * rr, c.y + std::sin(a) * rr);
            };
            // Without edge smoothing: smoothed edges between the triangles would show as seams.
            const ImDrawListFlags flags = dl->Flags;
            dl->Flags &= ~ImDrawListFlags_AntiAliasedFill;
            for (int i = 0; i < 10; i += 2) {
              dl->AddTriangleFilled(c, at(i - 1, inner), at(i, radius), fill);
              dl->AddTriangleFilled(c, at(i, radius), at(i + 1, inner), fill);
            }
            // The draw list is shared, so the flags are restored or every later shape would lose
            // its smoothing.
            dl->Flags = flags;
            break;
          }
        }
        // Added only once drawn, so a text is compared with images beneath it and never with later
        // ones. The pointers hold because items does not change during the call.
        images.push_back(&item);
        if (!item.text.empty()) {
          // The caption's ink is already chosen against the image's own brightness, which is why
          // it is passed as Good and gets neither outline nor recolouring.
          const glm::vec4 ink = luminance(item.color) > 0.5f ? glm::vec4(0.25f, 0.25f, 0.3f, 0.9f * alpha)
                                                              : glm::vec4(1.0f, 1.0f, 1.0f, 0.9f * alpha);
          // The size is capped in content pixels before scaling and floored after it: a 100 px
          // high picture at scale 2 gets 28 * 2 = 56 px.
          const float px = std::max(std::min(item.rect.size.y * 0.28f, 48.0f) * scale, kMinTextPixels);
          text(r, item.text, px, ink, Backdrop::Good);
        }
        break;
      }
      case UiItemKind::Text: {
        const float px = std::max(item.fontSize * scale, kMinTextPixels);
        text(r, item.text, px, item.color, backdropOf(item.rect, item.color));
        break;
      }
      case UiItemKind::Button: {
        if (item.rect.empty() || !(alpha > 0.0f)) break;
        const bool over = r.contains(cursor);
        glm::vec4 fill = item.interactable ? glm::vec4(0.16f, 0.42f, 0.78f, alpha) : glm::vec4(0.45f, 0.46f, 0.5f, alpha);
        // Scaling the whole vector changes alpha too, so the next line restores it.
        if (item.interactable && over) fill = held ? fill * 0.75f : glm::min(fill * 1.2f, glm::vec4(1.0f));
        fill.w = alpha;
        const float rounding = std::min(r.height() * 0.25f, 14.0f * scale + 2.0f);
        dl->AddRectFilled(r.min, r.max, colour(fill), rounding);
        dl->AddRect(r.min, r.max, colour(glm::vec4(1.0f, 1.0f, 1.0f, 0.55f * alpha)), rounding, 0,
                    std::max(1.0f, 3.0f * scale));
        float px = std::max(std::min(item.rect.size.y * 0.42f, 44.0f) * scale, kMinTextPixels);
        // A long name shrinks to fit its button rather than spill over it.
        const float w = fontFor(px)->CalcTextSizeA(px, FLT_MAX, 0.0f, item.text.c_str()).x;
        // A name 300 px wide at 40 px in a 200 px button drops to 40 * 200 * 0.9 / 300 = 24 px. At
        // the 8 px floor a longer name is left to the wrapping in text.
        if (w > r.width() * 0.9f && w > 0.0f) px = std::max(px * r.width() * 0.9f / w, 8.0f);
        text(r, item.text, px, glm::vec4(1.0f, 1.0f, 1.0f, alpha), Backdrop::Good);
        break;
      }
      case UiItemKind::Toggle: {
        if (item.rect.empty() || !(alpha > 0.0f)) break;
        // The box takes 70% of the height, up to 56 content pixels: 42 px for a 60 px row at scale
        // 1.
        const float side = std::min(r.height() * 0.7f, 56.0f * scale);
        const ImVec2 b0(r.min.x + 8.0f * scale, r.centre().y - side * 0.5f);
        const ImVec2 b1(b0.x + side, b0.y + side);
        dl->AddRectFilled(b0, b1, colour(glm::vec4(1.0f, 1.0f, 1.0f, 0.95f * alpha)), side * 0.15f);
        dl->AddRect(b0, b1, colour(glm::vec4(0.2f, 0.25f, 0.3f, alpha)), side * 0.15f, 0, std::max(1.0f, 3.0f * scale));
        if (item.on) {
          const ImU32 tick = colour(glm::vec4(0.1f, 0.6f, 0.25f, alpha));
          const float w = std::max(2.0f, side * 0.14f);
          // The tick is two strokes sharing the point at 42% across and 78% down the box; moving
          // one end means moving the other.
          dl->AddLine(ImVec2(b0.x + side * 0.2f, b0.y + side * 0.55f), ImVec2(b0.x + side * 0.42f, b0.y + side * 0.78f),
                      tick, w);
          dl->AddLine(ImVec2(b0.x + side * 0.42f, b0.y + side * 0.78f), ImVec2(b0.x + side * 0.82f, b0.y + side * 0.22f),
                      tick, w);
        }
        WindowRect label = r;
        label.min.x = b1.x + 10.0f * scale;
        const float px = std::max(std::min(item.rect.size.y * 0.42f, 40.0f) * scale, kMinTextPixels);
        if (!item.text.empty()) {
          // Left-aligned beside the box: centre it in a rect exactly its own width.
          const float w = fontFor(px)->CalcTextSizeA(px, FLT_MAX, 0.0f, item.text.c_str()).x;
          label.max.x = label.min.x + w;
          // White stands in for the ink because the label is drawn white; the whole toggle's rect
          // decides what lies behind it.
          text(label, item.text, px, glm::vec4(1.0f, 1.0f, 1.0f, alpha), backdropOf(item.rect, glm::vec4(1.0f)));
        }
        break;
      }
      case UiItemKind::Slider: {
        if (item.rect.empty() || !(alpha > 0.0f)) break;
        const float cy = r.centre().y;
        const float th = std::max(3.0f, r.height() * 0.22f);
        // Both the end of the filled part and the knob's centre: at 0.25 on a 200 px track, 50 px
        // from the left. At either end the knob reaches past the track by its radius.
        const float x = r.min.x + r.width() * item.fill;
        // The full track goes first, the filled part over it and the knob last, each covering the
        // one before.
        dl->AddRectFilled(ImVec2(r.min.x, cy - th * 0.5f), ImVec2(r.max.x, cy + th * 0.5f),
                          colour(glm::vec4(0.25f, 0.27f, 0.3f, 0.85f * alpha)), th * 0.5f);
        dl->AddRectFilled(ImVec2(r.min.x, cy - th * 0.5f), ImVec2(x, cy + th * 0.5f),
                          colour(glm::vec4(0.16f, 0.42f, 0.78f, alpha)), th * 0.5f);
        // One that cannot be moved is a meter: its fill says it all, a knob would invite a drag.
        if (item.interactable)
          dl->AddCircleFilled(ImVec2(x, cy), std::max(4.0f, r.height() * 0.38f), colour(glm::vec4(1.0f, 1.0f, 1.0f, alpha)));
        break;
      }
    }
  }
  // Balances the push at the top; the cases leave by break, and a return inside the loop would
  // leave the clip rect on the shared list.
  dl->PopClipRect();
}

}  // namespace window
