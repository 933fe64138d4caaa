/*
 * Pulses the emission colour of one material slot on a repeating timer. The start looks up the
 * renderer kind that meshType names and schedules the matching method; both methods lead to the
 * same pulse, which works out the colour and writes it. The rule in reflect checks the renderer
 * and the slot number against the object beforehand.
 */
#include "effects/materials/Emission.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"

#include <fmt/format.h>

namespace game {

namespace {

constexpr platform::Color kBlack{0.0f, 0.0f, 0.0f, 1.0f};
constexpr platform::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// Gives -1 when the object lacks the renderer, which keeps that case apart from a renderer with 0
// materials; the rule words the two differently.
int materialsOn(const platform::GameObject& o, MeshType type) {
  if (type == MeshType::Mesh) {
    const auto* r = o.getComponent<platform::MeshRenderer>();
    return r ? r->materialCount() : -1;
  }
  const auto* r = o.getComponent<platform::SkinnedMeshRenderer>();
  return r ? r->materialCount() : -1;
}

}  // namespace

void Emission::reflect(platform::Reflector<Emission>& r) {
  r.describe("Makes one material of its renderer glow once a second.");
  r.field("meshType", &Emission::meshType)
      .field("mesh", &Emission::mesh)
      .field("ThisMesh", &Emission::ThisMesh)
      .help("Which of the renderer's materials glows, counted from 0")
      .field("MaterialNum", &Emission::MaterialNum)
      .op("OnMeshEmission", &Emission::OnMeshEmission)
      .op("OnSkinEmission", &Emission::OnSkinEmission)
      .rule("MaterialNum is within the renderer's materials", [](const Emission& e, std::vector<platform::RuleFinding>& out) {
        const int count = materialsOn(e.gameObject(), e.meshType);
        if (count < 0)
          out.push_back({"meshType", fmt::format("the object has no {} to glow",
                                                 e.meshType == MeshType::Mesh ? "MeshRenderer" : "SkinnedMeshRenderer"),
                         true});
        else if (e.MaterialNum < 0 || e.MaterialNum >= count)
          out.push_back({"MaterialNum", fmt::format("is {}, outside the renderer's {} material(s); nothing glows",
                                                    e.MaterialNum, count),
                         true});
      });
}

void Emission::onStart() {
  if (meshType == MeshType::Mesh) {
    // The lookup replaces whatever reference the field held before the start.
    mesh = platform::Ref<platform::MeshRenderer>(gameObject().getComponent<platform::MeshRenderer>());
    invokeRepeating(1.0f, 1.0f, [this] { OnMeshEmission(); });
  } else if (meshType == MeshType::skinMesh) {
    ThisMesh = platform::Ref<platform::SkinnedMeshRenderer>(gameObject().getComponent<platform::SkinnedMeshRenderer>());
    invokeRepeating(1.0f, 1.0f, [this] { OnSkinEmission(); });
  }
}

void Emission::OnMeshEmission() { pulse(mesh.get()); }

void Emission::OnSkinEmission() { pulse(ThisMesh.get()); }

void Emission::pulse(platform::Renderer* renderer) {
  // The wave climbs from 0 to 3 in one second and falls back in the next, while the timer samples
  // it once a second, so the start time decides what is seen. Sampled at 1 s and 2 s it gives 3
  // and 0, white then black; at 1.5 s and 2.5 s it gives 1.5 both times, white throughout.
  const float q = platform::math::pingPong(time() * 3.0f, 3.0f);
  // A false result from setColor is treated as a slot the renderer does not have. Later pulses
  // still try again, but the warning comes once.
  if (renderer && renderer->setColor(MaterialNum, "_EmissionColor", platform::math::lerp(kBlack, kWhite, q))) return;
  if (warned_) return;
  warned_ = true;
  platform::log::warningf("Emission on '{}': {}; the glow is skipped", gameObject().path(),
                          renderer ? fmt::format("material {} is not among the renderer's {}", MaterialNum,
                                                 renderer->materialCount())
                                   : std::string("no renderer"));
}

}  // namespace game
