/*
 * Builds a world with one canvas and adds widgets below it, so a UI test needs no scene file.
 * panel() and button() both go through rect(), which parents to the first canvas unless told
 * otherwise. Counter and Recorder sit on the other end: they collect events and observer calls for
 * a test to compare.
 */
#pragma once
// A screen-space canvas with widgets built in code.

#include "platform/content/Assets.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiObserver.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"

#include <string>
#include <vector>

namespace uitest {

using platform::Vec2;

struct Ui {
  platform::World world;
  platform::GameObject* canvasObject = nullptr;
  platform::Canvas* canvas = nullptr;

  Ui() { canvas = makeCanvas("Canvas", 0); }

  platform::UiSystem& ui() { return world.system<platform::UiSystem>(); }

  platform::Canvas* makeCanvas(const char* name, int sortingOrder) {
    platform::GameObject* o = world.createObject(name);
    auto* c = o->addComponent<platform::Canvas>();
    c->sortingOrder = sortingOrder;
    // Later canvases leave the default parent alone, so widgets made without a parent stay under
    // the first one.
    if (!canvasObject) canvasObject = o;
    return c;
  }

  // A rect with its bottom-left corner at `min`.
  platform::GameObject* rect(const char* name, platform::GameObject* parent, Vec2 min, Vec2 size) {
    platform::GameObject* o = world.createObject(name, parent ? parent : canvasObject);
    auto* r = o->addComponent<platform::UiRect>();
    // With a zero pivot the anchored position is the corner itself. It counts from the parent's
    // pivot point, so below another rect `min` is an offset, not a screen position.
    r->pivot = Vec2(0.0f);
    r->size = size;
    r->anchoredPosition = min;
    return o;
  }

  platform::Image* panel(const char* name, platform::GameObject* parent = nullptr) {
    return rect(name, parent, Vec2(0.0f), Vec2(1920.0f, 1080.0f))->addComponent<platform::Image>();
  }

  // The default rect spans 900 to 1020 by 500 to 580 and so covers (960, 540), the centre of a
  // 1920 x 1080 screen.
  platform::Button* button(const char* name, platform::GameObject* parent = nullptr,
                           Vec2 min = Vec2(900.0f, 500.0f)) {
    platform::GameObject* o = rect(name, parent, min, Vec2(120.0f, 80.0f));
    o->addComponent<platform::Image>();
    return o->addComponent<platform::Button>();
  }
};

struct Counter {
  int calls = 0;
  void attach(platform::Event& e) {
    // The listener holds `this`, so the counter must stay in place for as long as the event can
    // fire.
    e.addListener([this] { ++calls; });
  }
};

// Writes what the UI reports as short lines: "text Canvas/Title=Go".
struct Recorder : platform::UiObserver {
  std::vector<std::string> lines;
  void textChanged(const platform::Text& t) override {
    lines.push_back("text " + t.gameObject().path() + "=" + t.text);
  }
  void spriteChanged(const platform::Image& i) override {
    // A cleared sprite is written as an empty name, leaving a line that ends in "=".
    lines.push_back("sprite " + i.gameObject().path() + "=" + (i.sprite ? i.sprite->name : ""));
  }
  void fillChanged(const platform::Image& i) override {
    lines.push_back("fill " + i.gameObject().path());
  }
  void clicked(const platform::Selectable& s) override {
    lines.push_back("click " + s.gameObject().path());
  }
  void clickRefused(const platform::ClickResult& r) override {
    lines.push_back("refused " + r.describe());
  }
  void toggleChanged(const platform::Toggle& t) override {
    lines.push_back(std::string("toggle ") + (t.isOn ? "on" : "off"));
  }
  void sliderChanged(const platform::Slider& s) override {
    // std::to_string prints six decimals, so 0.5 becomes "slider 0.500000".
    lines.push_back("slider " + std::to_string(s.value));
  }
};

}  // namespace uitest
