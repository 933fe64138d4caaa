/*
 * Draws one extracted scene frame with OpenGL, using three fixed meshes (box, sphere, cylinder)
 * that are uploaded once and then drawn in instances, each with its own matrix, colour and
 * emission. init() compiles the two programs and fills the mesh buffers; until it has succeeded,
 * draw() only clears the viewport. A draw goes from opaque meshes to transparent ones to ribbons,
 * because the later groups are blended over what is already there and tested against its depth.
 * Both programs share the fog code and the uniforms that setCommon() writes. The GL context must
 * be current for init, draw and destruction.
 */
#include "window/GlScene.h"

#include "window/GlUtil.h"

#include <epoxy/gl.h>

#include <glm/gtc/type_ptr.hpp>

#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

namespace window {

namespace {

// Locations 0 to 7 must match the attributes set in uploadMesh; the model matrix takes four of
// them, one per column. For the normals, take scale (2, 1, 1) and normal (1, 1, 0): the division
// gives (0.25, 1, 0) and the matrix (0.5, 1, 0), which leans away from the stretched axis as it
// should. The 1e-12 floor avoids dividing by zero when an axis is scaled to nothing.
constexpr const char* kLitVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aM0;
layout(location = 3) in vec4 aM1;
layout(location = 4) in vec4 aM2;
layout(location = 5) in vec4 aM3;
layout(location = 6) in vec4 aColor;
layout(location = 7) in vec4 aEmission;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec4 vEmission;
void main() {
  mat4 m = mat4(aM0, aM1, aM2, aM3);
  vec4 w = m * vec4(aPos, 1.0);
  // Model matrices are rotation times scale: dividing by the squared scale gives the
  // inverse transpose without inverting per vertex.
  vec3 s2 = vec3(dot(aM0.xyz, aM0.xyz), dot(aM1.xyz, aM1.xyz), dot(aM2.xyz, aM2.xyz));
  vNormal = mat3(m) * (aNormal / max(s2, vec3(1e-12)));
  vWorld = w.xyz;
  vColor = aColor;
  vEmission = aEmission;
  gl_Position = uViewProj * w;
}
)";

constexpr const char* kFog = R"(
uniform vec3 uEye;
uniform int uFogMode;  // 0 none, 1 linear, 2 exponential, 3 exponential squared
uniform vec3 uFogParams;  // density, start, end
uniform vec3 uFogColor;
vec3 applyFog(vec3 colour, vec3 world) {
  if (uFogMode == 0) return colour;
  float d = length(world - uEye);
  float f = 1.0;
  if (uFogMode == 1) {
    float span = max(uFogParams.z - uFogParams.y, 1e-4);
    f = clamp((uFogParams.z - d) / span, 0.0, 1.0);
  } else if (uFogMode == 2) {
    f = exp(-uFogParams.x * d);
  } else {
    float k = uFogParams.x * d;
    f = exp(-k * k);
  }
  return mix(uFogColor, colour, f);
}
)";

// Light directions point the way the light travels, so they are negated for the dot product.
// Ambient is scaled by 1.5 on a face looking up, 1.1 on a side and 0.7 on one looking down. The w
// of the emission is no colour but the mark of a textured material. The array size 4 has to agree
// with kMaxLights, as draw() uploads that many entries.
constexpr const char* kLitFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec4 vEmission;
uniform vec3 uLightDir[4];
uniform vec3 uLightColor[4];
uniform int uLightCount;
uniform vec3 uAmbient;
out vec4 fragColor;
void main() {
  vec3 n = normalize(vNormal);
  vec3 base = vColor.rgb;
  if (vEmission.w > 0.5) {
    // A textured material: a faint two-metre pattern stands in for the picture, so
    // movement over a large surface shows.
    float c = mod(floor(vWorld.x * 0.5) + floor(vWorld.z * 0.5), 2.0);
    base *= 0.93 + 0.07 * c;
  }
  // Ambient from above, a little less from below, so sides keep their shape.
  vec3 light = uAmbient * (1.1 + 0.4 * n.y);
  for (int i = 0; i < 4; ++i) {
    if (i >= uLightCount) break;
    light += uLightColor[i] * max(dot(n, -uLightDir[i]), 0.0);
  }
  vec3 colour = base * light + vEmission.rgb;
  fragColor = vec4(applyFog(colour, vWorld), vColor.a);
}
)";

// Ribbon points arrive in world space, so there is no model matrix and no per-instance data.
constexpr const char* kRibbonVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec4 vColor;
void main() {
  vWorld = aPos;
  vColor = aColor;
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// Ribbons are unlit: their vertex colour goes straight to the fog, and the alpha passes through
// unchanged.
constexpr const char* kRibbonFragment = R"(
in vec3 vWorld;
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vec4(applyFog(vColor.rgb, vWorld), vColor.a); }
)";

// Uploaded as it lies in memory; uploadMesh finds both members by offsetof.
struct Vertex {
  glm::vec3 position;
  glm::vec3 normal;
};

struct MeshData {
  std::vector<Vertex> vertices;
  // Sixteen-bit indices limit a mesh to 65536 vertices, and drawInstances tells GL this type.
  std::vector<std::uint16_t> indices;
};

// Triangles wind so that (b - a) x (c - a) points out of the mesh; with the runtime's
// left-handed view that is clockwise on screen.
MeshData makeBox() {
  MeshData m;
  // Each row holds a face's normal and two edge directions u and v with u x v equal to the normal.
  // The winding relies on that: swapping the two turns the face inside out and culling removes it.
  const std::array<std::array<glm::vec3, 3>, 6> faces = {{
      {glm::vec3(1, 0, 0), glm::vec3(0, 1, 0), glm::vec3(0, 0, 1)},
      {glm::vec3(-1, 0, 0), glm::vec3(0, 0, 1), glm::vec3(0, 1, 0)},
      {glm::vec3(0, 1, 0), glm::vec3(0, 0, 1), glm::vec3(1, 0, 0)},
      {glm::vec3(0, -1, 0), glm::vec3(1, 0, 0), glm::vec3(0, 0, 1)},
      {glm::vec3(0, 0, 1), glm::vec3(1, 0, 0), glm::vec3(0, 1, 0)},
      {glm::vec3(0, 0, -1), glm::vec3(0, 1, 0), glm::vec3(1, 0, 0)},
  }};
  for (const auto& f : faces) {
    const auto base = static_cast<std::uint16_t>(m.vertices.size());
    // Halving all three gives a cube of side 1 around the origin. Corners are not shared between
    // faces, since each face needs its own flat normal: 24 vertices and 36 indices.
    const glm::vec3 c = f[0] * 0.5f, u = f[1] * 0.5f, v = f[2] * 0.5f;
    for (const glm::vec3& p : {c - u - v, c + u - v, c + u + v, c - u + v}) m.vertices.push_back({p, f[0]});
    for (int i : {0, 1, 2, 0, 2, 3}) m.indices.push_back(static_cast<std::uint16_t>(base + i));
  }
  return m;
}

// Radius 1, so a position is also its normal, and an instance's scale is the radius, while for the
// box it is the full side. At 12 stacks and 18 slices there are 13 * 19 = 247 vertices.
MeshData makeSphere(int stacks, int slices) {
  MeshData m;
  for (int i = 0; i <= stacks; ++i) {
    const float theta = platform::math::kPi * static_cast<float>(i) / static_cast<float>(stacks);
    // The last column repeats the first, so j + 1 is valid for every slice and the index
    // arithmetic needs no wrap.
    for (int j = 0; j <= slices; ++j) {
      const float phi = 2.0f * platform::math::kPi * static_cast<float>(j) / static_cast<float>(slices);
      const glm::vec3 p(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
      m.vertices.push_back({p, p});
    }
  }
  const int row = slices + 1;
  for (int i = 0; i < stacks; ++i)
    for (int j = 0; j < slices; ++j) {
      // a and d lie on the upper ring, b and c on the one below. At the poles one ring shrinks to
      // a point, so one triangle of each quad there has no area and draws nothing.
      const int a = i * row + j, b = (i + 1) * row + j, c = (i + 1) * row + j + 1, d = i * row + j + 1;
      for (int k : {a, c, b, a, d, c}) m.indices.push_back(static_cast<std::uint16_t>(k));
    }
  return m;
}

// Radius 1 but height 1, from -0.5 to 0.5, so a scale means radius across and full height along y.
MeshData makeCylinder(int slices) {
  MeshData m;
  for (int j = 0; j <= slices; ++j) {
    const float phi = 2.0f * platform::math::kPi * static_cast<float>(j) / static_cast<float>(slices);
    const glm::vec3 n(std::cos(phi), 0.0f, std::sin(phi));
    m.vertices.push_back({n + glm::vec3(0.0f, -0.5f, 0.0f), n});
    m.vertices.push_back({n + glm::vec3(0.0f, 0.5f, 0.0f), n});
  }
  for (int j = 0; j < slices; ++j) {
    // Vertices come in bottom and top pairs: a and d are this slice's, b and c the next one's.
    const int a = 2 * j, d = 2 * j + 1, b = 2 * (j + 1), c = 2 * (j + 1) + 1;
    for (int k : {a, d, c, a, c, b}) m.indices.push_back(static_cast<std::uint16_t>(k));
  }
  // The caps get their own rim vertices because their normals point along y, not outwards as on
  // the side.
  for (float y : {0.5f, -0.5f}) {
    const glm::vec3 n(0.0f, y > 0.0f ? 1.0f : -1.0f, 0.0f);
    const auto centre = static_cast<std::uint16_t>(m.vertices.size());
    m.vertices.push_back({glm::vec3(0.0f, y, 0.0f), n});
    for (int j = 0; j <= slices; ++j) {
      const float phi = 2.0f * platform::math::kPi * static_cast<float>(j) / static_cast<float>(slices);
      m.vertices.push_back({glm::vec3(std::cos(phi), y, std::sin(phi)), n});
    }
    for (int j = 0; j < slices; ++j) {
      const auto r0 = static_cast<std::uint16_t>(centre + 1 + j), r1 = static_cast<std::uint16_t>(centre + 2 + j);
      // Seen from outside, the rim runs the opposite way round on the two caps, so the order is
      // swapped to keep both facing out.
      if (y > 0.0f)
        m.indices.insert(m.indices.end(), {centre, r1, r0});
      else
        m.indices.insert(m.indices.end(), {centre, r0, r1});
    }
  }
  return m;
}

// Each mesh has its own instance buffer, because the vertex array remembers which buffer every
// attribute reads from.
struct GpuMesh {
  GLuint vao = 0;
  GLuint vertices = 0;
  GLuint indices = 0;
  GLuint instances = 0;
  GLsizei indexCount = 0;
};

// The vertex array must be bound first: it records the index buffer and, at each
// glVertexAttribPointer call, the array buffer bound at that moment. That is why the instance
// buffer is bound before attributes 2 to 7 are set. It gets no storage here; drawInstances gives
// it some before each draw.
void uploadMesh(GpuMesh& g, const MeshData& data) {
  glGenVertexArrays(1, &g.vao);
  glBindVertexArray(g.vao);
  glGenBuffers(1, &g.vertices);
  glBindBuffer(GL_ARRAY_BUFFER, g.vertices);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(Vertex)), data.vertices.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), glOffset(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), glOffset(offsetof(Vertex, normal)));
  glGenBuffers(1, &g.indices);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.indices);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint16_t)),
               data.indices.data(), GL_STATIC_DRAW);
  g.indexCount = static_cast<GLsizei>(data.indices.size());
  glGenBuffers(1, &g.instances);
  glBindBuffer(GL_ARRAY_BUFFER, g.instances);
  // A mat4 attribute is passed as four vec4 columns, 16 bytes apart. Divisor 1 advances it once
  // per instance instead of once per vertex.
  for (GLuint i = 0; i < 4; ++i) {
    glEnableVertexAttribArray(2 + i);
    glVertexAttribPointer(2 + i, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          glOffset(offsetof(Instance, model) + i * sizeof(glm::vec4)));
    glVertexAttribDivisor(2 + i, 1);
  }
  glEnableVertexAttribArray(6);
  glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), glOffset(offsetof(Instance, color)));
  glVertexAttribDivisor(6, 1);
  glEnableVertexAttribArray(7);
  glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), glOffset(offsetof(Instance, emission)));
  glVertexAttribDivisor(7, 1);
  // Unbound so that a later index buffer binding cannot change this mesh.
  glBindVertexArray(0);
}

void freeMesh(GpuMesh& g) {
  if (g.vao) glDeleteVertexArrays(1, &g.vao);
  const GLuint buffers[] = {g.vertices, g.indices, g.instances};
  glDeleteBuffers(3, buffers);
  g = GpuMesh{};
}

}  // namespace

struct GlScene::Impl {
  GlProgram lit;
  GlProgram ribbon;
  std::array<GpuMesh, kMeshKinds> meshes;
  GLuint ribbonVao = 0;
  GLuint ribbonBuffer = 0;
  bool ready = false;
  std::vector<Instance> scratch;

  // ready is set at the end of init(), and the meshes are made only after both programs have
  // built, so a failed init leaves nothing here to delete.
  ~Impl() {
    if (!ready) return;
    for (auto& m : meshes) freeMesh(m);
    glDeleteVertexArrays(1, &ribbonVao);
    glDeleteBuffers(1, &ribbonBuffer);
  }

  // glUniform calls write to the program in use, so p must have been made current first. The mode
  // numbers are the ones kFog tests; fog that is switched off gives 0 whatever its mode.
  void setCommon(const GlProgram& p, const SceneFrame& f, const glm::mat4& viewProj) const {
    glUniformMatrix4fv(p.uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform3fv(p.uniform("uEye"), 1, glm::value_ptr(f.cameraPosition));
    int mode = 0;
    if (f.fog) {
      switch (f.fogMode) {
        case platform::FogMode::Linear: mode = 1; break;
        case platform::FogMode::Exponential: mode = 2; break;
        case platform::FogMode::ExponentialSquared: mode = 3; break;
      }
    }
    glUniform1i(p.uniform("uFogMode"), mode);
    glUniform3f(p.uniform("uFogParams"), f.fogDensity, f.fogStart, f.fogEnd);
    glUniform3f(p.uniform("uFogColor"), f.fogColor.x, f.fogColor.y, f.fogColor.z);
  }

  // Replaces the buffer's whole contents, so one mesh can be drawn several times in a frame.
  // Binding the buffer again leaves the attribute setup alone, as the vertex array refers to the
  // same buffer name.
  void drawInstances(MeshKind kind, const Instance* data, std::size_t count) {
    if (count == 0) return;
    GpuMesh& m = meshes[static_cast<std::size_t>(kind)];
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.instances);
    // Orphaned each time, so the driver never waits for the previous draw to finish.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(Instance)), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(count * sizeof(Instance)), data);
    glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_SHORT, nullptr, static_cast<GLsizei>(count));
  }
};

GlScene::GlScene() : impl_(std::make_unique<Impl>()) {}
GlScene::~GlScene() = default;

bool GlScene::init(bool gles, std::string& error) {
  // Put ahead of each fragment shader, because GLSL needs applyFog declared before main calls it.
  const std::string fog = kFog;
  if (!impl_->lit.build(gles, kLitVertex, fog + kLitFragment, error)) return false;
  if (!impl_->ribbon.build(gles, kRibbonVertex, fog + kRibbonFragment, error)) return false;
  uploadMesh(impl_->meshes[static_cast<std::size_t>(MeshKind::Box)], makeBox());
  uploadMesh(impl_->meshes[static_cast<std::size_t>(MeshKind::Sphere)], makeSphere(12, 18));
  uploadMesh(impl_->meshes[static_cast<std::size_t>(MeshKind::Cylinder)], makeCylinder(14));
  glGenVertexArrays(1, &impl_->ribbonVao);
  glBindVertexArray(impl_->ribbonVao);
  glGenBuffers(1, &impl_->ribbonBuffer);
  glBindBuffer(GL_ARRAY_BUFFER, impl_->ribbonBuffer);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(RibbonVertex), glOffset(offsetof(RibbonVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(RibbonVertex), glOffset(offsetof(RibbonVertex, color)));
  glBindVertexArray(0);
  impl_->ready = true;
  return true;
}

void GlScene::draw(const SceneFrame& frame, const PixelRect& viewport) {
  Impl& s = *impl_;
  glViewport(viewport.x, viewport.y, viewport.width, viewport.height);
  // glClear ignores the viewport, so the scissor confines the clear to it; otherwise the scene's
  // colour would fill the letterbox bars.
  glEnable(GL_SCISSOR_TEST);
  glScissor(viewport.x, viewport.y, viewport.width, viewport.height);
  glClearColor(frame.clearColor.x, frame.clearColor.y, frame.clearColor.z, 1.0f);
  // Clearing depth has no effect while depth writes are masked.
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
  // Without a camera the picture is just the clear colour.
  if (!s.ready || !frame.hasCamera) return;

  const glm::mat4 viewProj = frame.projection * frame.view;
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // The meshes are clockwise on screen, while GL takes counter-clockwise as the front by default.
  glFrontFace(GL_CW);
  glDisable(GL_BLEND);

  glUseProgram(s.lit.id());
  s.setCommon(s.lit, frame, viewProj);
  std::array<glm::vec3, kMaxLights> dirs{}, colours{};
  // Lights past the limit are dropped in list order. The arrays are uploaded whole, with unused
  // slots at zero, and the count stops the shader's loop.
  const std::size_t lights = std::min(frame.lights.size(), kMaxLights);
  for (std::size_t i = 0; i < lights; ++i) {
    dirs[i] = frame.lights[i].direction;
    colours[i] = frame.lights[i].color;
  }
  glUniform3fv(s.lit.uniform("uLightDir"), static_cast<GLsizei>(kMaxLights), glm::value_ptr(dirs[0]));
  glUniform3fv(s.lit.uniform("uLightColor"), static_cast<GLsizei>(kMaxLights), glm::value_ptr(colours[0]));
  glUniform1i(s.lit.uniform("uLightCount"), static_cast<GLint>(lights));
  glUniform3fv(s.lit.uniform("uAmbient"), 1, glm::value_ptr(frame.ambient));

  for (std::size_t k = 0; k < kMeshKinds; ++k)
    s.drawInstances(static_cast<MeshKind>(k), frame.opaque[k].data(), frame.opaque[k].size());

  glEnable(GL_BLEND);
  // Alpha has its own factors so the target stays opaque: a surface of alpha 0.25 over 1 gives
  // 0.25 + 0.75 = 1. With the colour factors it would be 0.0625 + 0.75, and screenshots would have
  // see-through patches.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Transparent surfaces are still tested against the opaque depth but write none, so they do not
  // hide each other.
  glDepthMask(GL_FALSE);
  // Far to near, in runs of one mesh so each run is one instanced draw.
  for (std::size_t i = 0; i < frame.transparent.size();) {
    const MeshKind kind = frame.transparent[i].mesh;
    // Only neighbours are joined: box, box, sphere, box makes three draws, since pulling the last
    // box forward would break the order. The inner loop takes at least one entry each time, so the
    // outer one ends.
    s.scratch.clear();
    while (i < frame.transparent.size() && frame.transparent[i].mesh == kind)
      s.scratch.push_back(frame.transparent[i++].instance);
    s.drawInstances(kind, s.scratch.data(), s.scratch.size());
  }

  if (!frame.ribbons.empty()) {
    // A ribbon is a flat strip that may be seen from either side. Blending and the depth test stay
    // on from the transparent pass.
    glDisable(GL_CULL_FACE);
    glUseProgram(s.ribbon.id());
    s.setCommon(s.ribbon, frame, viewProj);
    glBindVertexArray(s.ribbonVao);
    glBindBuffer(GL_ARRAY_BUFFER, s.ribbonBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(frame.ribbons.size() * sizeof(RibbonVertex)),
                 frame.ribbons.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(frame.ribbons.size()));
  }
  glBindVertexArray(0);
  // Must be back on before the next frame, whose first clear does not set the mask itself and
  // would leave the old depth in place.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glUseProgram(0);
}

}  // namespace window
