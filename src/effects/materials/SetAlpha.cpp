/*
 * Fades a whole model by writing one shared colour to its renderers. The start collects the
 * renderers of the chosen kind, and the update moves Offset, copies it into the colour's alpha and
 * paints the collected list, then the extra meshes if there are any. The list is built once, so
 * renderers added to the model later are not faded. Painting goes on after the fade has ended.
 */
#include "effects/materials/SetAlpha.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/Materials.h"

namespace game {

namespace {

// A full fade covers an opacity range of 1, so 0.2 per second takes 5 s.
constexpr float kFadePerSecond = 0.2f;

// The model's renderers of one kind: every one on the object and its active descendants.
// The fade expects exactly one on each direct child and no other; a model built otherwise
// still fades what it has, and says so once.
template <class R>
std::vector<platform::Ref<R>> collect(platform::GameObject& model) {
  std::vector<platform::Ref<R>> out;
  const std::vector<R*> present = model.getComponentsInChildren<R>();
  for (R* r : present) out.emplace_back(r);
  // The sizes are compared first, which keeps present[i] in range in the loop. A renderer on the
  // model itself breaks the match: with three children it makes four renderers against three.
  bool matches = present.size() == model.childCount();
  for (std::size_t i = 0; matches && i < model.childCount(); ++i) {
    platform::GameObject* child = model.child(i);
    matches = child && child->activeInHierarchy() && child->getComponents<R>().size() == 1 &&
              &present[i]->gameObject() == child;
  }
  if (!matches)
    platform::log::warningf(
        "SetAlpha on '{}': {} renderers below it do not sit one on each of its {} children; fading the ones present",
        model.path(), present.size(), model.childCount());
  return out;
}

// References are resolved on each call, so a renderer that has gone since the start is skipped.
// Only slot 0 is painted, unlike the extra meshes, which have all their slots painted.
template <class R>
void paint(const std::vector<platform::Ref<R>>& renderers, const platform::Color& c) {
  for (const auto& ref : renderers)
    if (R* r = ref.get()) r->setColor(0, platform::materials::kMainColor, c);
}

}  // namespace

void CustomMeshes::reflect(platform::Reflector<CustomMeshes>& r) {
  r.field("CustomMesh", &CustomMeshes::CustomMesh).field("CustomMeshMaterials", &CustomMeshes::CustomMeshMaterials);
}

void SetAlpha::reflect(platform::Reflector<SetAlpha>& r) {
  r.describe("Fades a model in or out over 5 s by the alpha of its renderers.");
  r.separator("Fade")
      .field("fadeType", &SetAlpha::fadeType)
      .help("Each direct child carries one renderer of this kind; no other renderer of the kind lies below")
      .field("skinType", &SetAlpha::skinType)
      .field("extraMeshes", &SetAlpha::extraMeshes)
      .separator("Renderers")
      .field("SkinMeshColor", &SetAlpha::SkinMeshColor)
      .field("MeshRendererColor", &SetAlpha::MeshRendererColor)
      .field("customMeshes", &SetAlpha::customMeshes)
      .separator("Colour")
      .field("Color_RunTime", &SetAlpha::Color_RunTime)
      .help("Opacity now: 0 to fade in from invisible, 1 to fade out from opaque")
      .field("Offset", &SetAlpha::Offset);
}

void SetAlpha::onStart() {
  if (skinType == SkinType::SkinMeshRenderer)
    SkinMeshColor = collect<platform::SkinnedMeshRenderer>(gameObject());
  else if (skinType == SkinType::MeshRenderer)
    MeshRendererColor = collect<platform::MeshRenderer>(gameObject());
  if (extraMeshes == ExtraMeshes::HaveExtraMeshes)
    for (CustomMeshes& m : customMeshes)
      if (platform::MeshRenderer* r = m.CustomMesh.get()) m.CustomMeshMaterials = r->materials();
}

void SetAlpha::onUpdate() {
  const float step = kFadePerSecond * deltaTime();
  // The limit is tested before the step, so the last step can pass it: at 0.1 s a frame the step
  // is 0.02, and 0.99 becomes 1.01 and then stays there. Offset also sets where the fade begins; a
  // fade in that starts at 0.5 takes half the time.
  if (fadeType == FadeType::FadeOut && Offset > 0.0f) Offset -= step;
  if (fadeType == FadeType::FadeIn && Offset < 1.0f) Offset += step;
  // Only the alpha is replaced; red, green and blue stay as set in Color_RunTime and tint the
  // model.
  Color_RunTime.a = Offset;

  if (skinType == SkinType::SkinMeshRenderer) paint(SkinMeshColor, Color_RunTime);
  if (skinType == SkinType::MeshRenderer) paint(MeshRendererColor, Color_RunTime);
  if (extraMeshes != ExtraMeshes::HaveExtraMeshes) return;
  for (CustomMeshes& m : customMeshes) {
    platform::MeshRenderer* r = m.CustomMesh.get();
    if (!r) continue;
    // Read again on each update, so the field follows a change of the renderer's materials.
    m.CustomMeshMaterials = r->materials();
    for (int slot = 0; slot < r->materialCount(); ++slot)
      r->setColor(slot, platform::materials::kMainColor, Color_RunTime);
  }
}

}  // namespace game
