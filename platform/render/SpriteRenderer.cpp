/*
 * Names the sprite's fields for the type builder and passes its own camera list to seenByCamera,
 * which decides whether a camera draws it.
 */
#include "platform/render/SpriteRenderer.h"

#include "platform/render/Camera.h"

namespace hc {

void SpriteRenderer::describe(TypeBuilder<SpriteRenderer>& t) {
  t.field("color", &SpriteRenderer::color).field("sprite", &SpriteRenderer::sprite);
  t.field("size", &SpriteRenderer::size).field("visible", &SpriteRenderer::visible);
  t.field("cameras", &SpriteRenderer::cameras);
}

bool SpriteRenderer::seenBy(const Camera* camera) const { return seenByCamera(cameras, camera); }

}  // namespace hc
