/*
 * Publishes the fields of the graphics components under text names, and enters the component types
 * in the type registry. Each Register function ties a name to a member, so renaming a string here
 * changes the name by which that field is known, even if the member stays the same.
 * RegisterGraphicsTypes then hands the types to the one shared TypeRegistry.
 */
#include "engine/graphics/graphics_components.h"

#include "engine/graphics/particle_system.h"
#include "engine/graphics/terrain.h"

namespace dm {

void MeshRenderer::Register(TypeBuilder<MeshRenderer>& t) {
  t.Field("mesh", &MeshRenderer::mesh);
  t.Field("material", &MeshRenderer::material);
  t.Field("castShadows", &MeshRenderer::castShadows);
}

void Camera::Register(TypeBuilder<Camera>& t) {
  t.Field("fieldOfView", &Camera::fieldOfView);
  t.Field("nearClipPlane", &Camera::nearClipPlane);
  t.Field("farClipPlane", &Camera::farClipPlane);
  t.Field("rect", &Camera::rect);
  t.Field("depth", &Camera::depth);
  t.Field("clearColor", &Camera::clearColor);
  t.Field("clearColorBuffer", &Camera::clearColorBuffer);
  t.Field("orthographic", &Camera::orthographic);
  t.Field("orthographicSize", &Camera::orthographicSize);
  t.Field("targetTexture", &Camera::targetTexture);
  t.Field("cullingMask", &Camera::cullingMask);
}

// Looks only at enabled cameras, since OnEnable and OnDisable keep the list, and skips those that
// draw into a texture. The strict comparison lets the earlier one in the list win a tie: with
// depths 2, 0, 0 the second camera is returned. The result is null when no camera qualifies, so
// callers must check it.
Camera* Camera::main() {
  Camera* best = nullptr;
  for (Camera* c : LiveList<Camera>::All())
    if (!c->targetTexture && (!best || c->depth < best->depth)) best = c;
  return best;
}

void Light::Register(TypeBuilder<Light>& t) {
  t.Field("color", &Light::color);
  t.Field("intensity", &Light::intensity);
  t.Field("shadows", &Light::shadows);
}

void RenderEnvironment::Register(TypeBuilder<RenderEnvironment>& t) {
  t.Field("ambientColor", &RenderEnvironment::ambientColor);
  t.Field("groundAmbientColor", &RenderEnvironment::groundAmbientColor);
  t.Field("fogMode", &RenderEnvironment::fogMode);
  t.Field("fogColor", &RenderEnvironment::fogColor);
  t.Field("fogStart", &RenderEnvironment::fogStart);
  t.Field("fogEnd", &RenderEnvironment::fogEnd);
  t.Field("fogDensity", &RenderEnvironment::fogDensity);
  t.Field("sky", &RenderEnvironment::sky);
  t.Field("skyZenith", &RenderEnvironment::skyZenith);
  t.Field("skyHorizon", &RenderEnvironment::skyHorizon);
  t.Field("skyGround", &RenderEnvironment::skyGround);
  t.Field("sunDiscDegrees", &RenderEnvironment::sunDiscDegrees);
}

// `points` is left out because it is filled at run time through AddPoint.
void TrailStrip::Register(TypeBuilder<TrailStrip>& t) {
  t.Field("color", &TrailStrip::color);
  t.Field("width", &TrailStrip::width);
}

void RegisterGraphicsTypes() {
  TypeRegistry& r = TypeRegistry::Instance();
  r.Register<MeshRenderer>();
  r.Register<Camera>();
  r.Register<Light>();
  r.Register<RenderEnvironment>();
  r.Register<ParticleSystem>();
  r.Register<TrailStrip>();
  r.Register<Terrain>();
}

}  // namespace dm
