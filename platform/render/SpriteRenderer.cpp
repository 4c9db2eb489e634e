#include "platform/render/SpriteRenderer.h"

namespace hc {

void SpriteRenderer::describe(TypeBuilder<SpriteRenderer>& t) {
  t.field("color", &SpriteRenderer::color).field("sprite", &SpriteRenderer::sprite);
  t.field("size", &SpriteRenderer::size).field("visible", &SpriteRenderer::visible);
}

}  // namespace hc
