#include "window/DevPanel.h"

#include "platform/content/FieldAccess.h"
#include "platform/content/Registry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/timeline/Timeline.h"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

namespace window {

using platform::Component;
using platform::GameObject;
using platform::Ref;

namespace {

constexpr std::size_t kTimelineLines = 40;

std::string number(float v) { return fmt::format("{}", v); }

// Queues a write through the registry; a refused value is logged with the reason.
void queueWrite(std::vector<std::function<void()>>& edits, const platform::Registry& registry, Component& c,
                const std::string& field, std::string value) {
  edits.push_back([&registry, ref = Ref<Component>(&c), field, value = std::move(value)] {
    Component* target = ref.get();
    if (!target) return;
    std::string error;
    if (!platform::writeField(registry, *target, field, value, &error))
      platform::log::warningf("Panel: {}.{} = {} refused: {}", target->gameObject().path(), field, value, error);
  });
}

void fieldRow(std::vector<std::function<void()>>& edits, const platform::Registry& registry, Component& c,
              const platform::FieldDesc& f) {
  const auto value = platform::readField(registry, c, f.name);
  if (!value) return;
  ImGui::PushID(f.name.c_str());
  const char* label = f.name.c_str();
  switch (f.type->kind) {
    case platform::FieldKind::Bool: {
      bool v = value->number.value_or(0.0) != 0.0;
      if (ImGui::Checkbox(label, &v)) queueWrite(edits, registry, c, f.name, v ? "true" : "false");
      break;
    }
    case platform::FieldKind::Int: {
      int v = static_cast<int>(value->number.value_or(0.0));
      if (ImGui::DragInt(label, &v)) queueWrite(edits, registry, c, f.name, std::to_string(v));
      break;
    }
    case platform::FieldKind::Float: {
      float v = static_cast<float>(value->number.value_or(0.0));
      if (ImGui::DragFloat(label, &v, 0.05f, 0.0f, 0.0f, "%.3f"))
        queueWrite(edits, registry, c, f.name, number(v));
      break;
    }
    case platform::FieldKind::String: {
      std::array<char, 512> buffer{};
      const std::size_t n = std::min(value->text.size(), buffer.size() - 1);
      std::memcpy(buffer.data(), value->text.data(), n);
      if (ImGui::InputText(label, buffer.data(), buffer.size(), ImGuiInputTextFlags_EnterReturnsTrue))
        queueWrite(edits, registry, c, f.name, std::string(buffer.data()));
      break;
    }
    case platform::FieldKind::Enum: {
      const auto& names = *f.type->enumNames;
      const int current = static_cast<int>(value->number.value_or(0.0));
      const char* shown = current >= 0 && static_cast<std::size_t>(current) < names.size()
                              ? names[static_cast<std::size_t>(current)].c_str()
                              : "?";
      if (ImGui::BeginCombo(label, shown)) {
        for (std::size_t i = 0; i < names.size(); ++i)
          if (ImGui::Selectable(names[i].c_str(), static_cast<int>(i) == current))
            queueWrite(edits, registry, c, f.name, names[i]);
        ImGui::EndCombo();
      }
      break;
    }
    default:
      ImGui::TextDisabled("%s", label);
      ImGui::SameLine();
      ImGui::TextWrapped("%s", value->text.c_str());
      break;
  }
  ImGui::PopID();
}

void objectNode(std::vector<std::function<void()>>& edits, const platform::Registry* registry, GameObject& o) {
  ImGui::PushID(&o);
  const bool active = o.activeInHierarchy();
  if (!active) ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyleColorVec4(ImGuiCol_TextDisabled));
  const bool open = ImGui::TreeNodeEx("node", ImGuiTreeNodeFlags_OpenOnArrow, "%s", o.name().c_str());
  if (!active) ImGui::PopStyleColor();
  if (open) {
    bool self = o.activeSelf();
    if (ImGui::Checkbox("active", &self))
      edits.push_back([ref = Ref<GameObject>(&o), self] {
        if (GameObject* target = ref.get()) target->setActive(self);
      });
    ImGui::SameLine();
    ImGui::TextDisabled("tag %s, layer %d", o.tag().c_str(), o.layer());
    platform::Vec3 p = o.transform().localPosition();
    if (ImGui::DragFloat3("position", &p.x, 0.05f))
      edits.push_back([ref = Ref<GameObject>(&o), p] {
        if (GameObject* target = ref.get()) target->transform().setLocalPosition(p);
      });
    for (const auto& owned : o.components()) {
      Component& c = *owned;
      const platform::ComponentType* type = registry ? registry->typeOfComponent(c) : nullptr;
      ImGui::PushID(&c);
      bool enabled = c.enabled();
      if (ImGui::Checkbox("##enabled", &enabled))
        edits.push_back([ref = Ref<Component>(&c), enabled] {
          if (Component* target = ref.get()) target->setEnabled(enabled);
        });
      ImGui::SameLine();
      if (ImGui::TreeNode("component", "%s", type ? type->name.c_str() : "(unregistered component)")) {
        if (type)
          for (const auto& f : type->fields) fieldRow(edits, *registry, c, f);
        ImGui::TreePop();
      }
      ImGui::PopID();
    }
    for (GameObject* child : o.children()) objectNode(edits, registry, *child);
    ImGui::TreePop();
  }
  ImGui::PopID();
}

}  // namespace

void DevPanel::draw(platform::World& world, const FrameTimes& times, PanelState& state) {
  history_[next_] = static_cast<float>(times.frame * 1000.0);
  next_ = (next_ + 1) % history_.size();
  if (!state.open) return;
  const ImGuiIO& io = ImGui::GetIO();
  const float width = std::min(460.0f, io.DisplaySize.x * 0.45f);
  ImGui::SetNextWindowPos(ImVec2(io.DisplaySize.x - width - 8.0f, 8.0f), ImGuiCond_Appearing);
  ImGui::SetNextWindowSize(ImVec2(width, io.DisplaySize.y - 16.0f), ImGuiCond_Appearing);
  if (!ImGui::Begin("Developer (F1)", &state.open)) {
    ImGui::End();
    return;
  }
  ImGui::Text("frame %.2f ms  (simulation %.2f, scene %.2f, UI %.2f)", times.frame * 1000.0, times.simulation * 1000.0,
              times.scene * 1000.0, times.ui * 1000.0);
  ImGui::PlotLines("##frames", history_.data(), static_cast<int>(history_.size()), static_cast<int>(next_), nullptr,
                   0.0f, 50.0f, ImVec2(-1.0f, 40.0f));
  const platform::TimeState& t = world.time();
  ImGui::Text("scene %s  frame %llu  game %.2f s  real %.2f s  scale %.2f", world.activeSceneName().c_str(),
              static_cast<unsigned long long>(t.frameCount), t.time, t.realtime, static_cast<double>(t.timeScale));
  ImGui::Checkbox("pause", &state.paused);
  ImGui::SameLine();
  if (ImGui::Button("step")) state.stepOnce = true;
  ImGui::SameLine();
  ImGui::Checkbox("trigger zones", &state.showTriggers);

  if (ImGui::CollapsingHeader("Scene", ImGuiTreeNodeFlags_DefaultOpen)) {
    ImGui::BeginChild("tree", ImVec2(0.0f, ImGui::GetContentRegionAvail().y * 0.62f), true);
    std::vector<GameObject*> roots;
    world.forEachObject([&](GameObject& o) {
      if (!o.parent()) roots.push_back(&o);
    });
    for (GameObject* root : roots) objectNode(edits_, world.registry(), *root);
    ImGui::EndChild();
  }
  if (ImGui::CollapsingHeader("Timeline", ImGuiTreeNodeFlags_DefaultOpen)) {
    ImGui::BeginChild("timeline", ImVec2(0.0f, 0.0f), true, ImGuiWindowFlags_HorizontalScrollbar);
    if (auto* tl = world.findSystem<platform::Timeline>())
      for (const auto& e : tl->last(kTimelineLines)) ImGui::TextUnformatted(platform::Timeline::format(e).c_str());
    if (ImGui::GetScrollY() >= ImGui::GetScrollMaxY() - 4.0f) ImGui::SetScrollHereY(1.0f);
    ImGui::EndChild();
  }
  ImGui::End();
}

void DevPanel::applyEdits() {
  auto edits = std::move(edits_);
  edits_.clear();
  for (auto& e : edits) e();
}

}  // namespace window
