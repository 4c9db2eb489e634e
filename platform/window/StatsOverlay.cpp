/*
 * Keeps a rolling history of frame, work and swap times and draws their averages as a text panel
 * at the top of the picture. Setup builds the program and buffers and needs a current GL context;
 * each recorded frame then overwrites the oldest slot, and drawing sums up whatever slots are
 * filled. The panel and its text are gathered as coloured triangles in one array and sent in a
 * single draw call.
 */
#include "platform/window/StatsOverlay.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_easy_font.h>
#pragma GCC diagnostic pop

#include "platform/window/GlProgram.h"

namespace hc {

namespace {

// Positions arrive in pixels from the top-left with y downwards, so y is flipped: y 0 maps to 1,
// the top edge, and y equal to the height maps to -1.
const char* kVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec4 aColor;
uniform vec2 uScreen;
out vec4 vColor;
void main() {
  vColor = aColor;
  gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";
const char* kFragment = R"(
in vec4 vColor;
out vec4 oColor;
void main() { oColor = vColor; }
)";

}  // namespace

bool StatsOverlay::init(std::string& error) {
  prog_ = linkProgram(glslHeader(), kVertex, kFragment, error);
  if (!prog_) {
    error = "statistics overlay: " + error;
    return false;
  }
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glEnableVertexAttribArray(0);
  // A vertex is six floats, two of position and four of colour, so the stride is 24 bytes and the
  // colour starts at byte 8. The vertex array remembers the buffer bound at this call, which is
  // why it is bound first.
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(2 * sizeof(float)));
  glBindVertexArray(0);
  // Room for 1024 font quads of 64 bytes each; the font stops printing when it is full.
  scratch_.resize(64 * 1024);
  return true;
}

void StatsOverlay::shutdown() {
  if (prog_) glDeleteProgram(prog_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  // Zeroed names make a second shutdown harmless and let draw return early.
  prog_ = vbo_ = vao_ = 0;
}

void StatsOverlay::record(float frameSeconds, float workSeconds, float swapSeconds, const FrameStats& stats) {
  frames_[static_cast<size_t>(next_)] = frameSeconds;
  work_[static_cast<size_t>(next_)] = workSeconds;
  swap_[static_cast<size_t>(next_)] = swapSeconds;
  next_ = (next_ + 1) % kHistory;
  // Until the history is full, averages cover only the frames recorded so far.
  count_ = std::min(count_ + 1, kHistory);
  if (shown_) line_ = stats.line();  // built only while the panel shows it
}

void StatsOverlay::draw(int width, int height) {
  if (!shown_ || !prog_ || width <= 0 || height <= 0) return;
  float sum = 0, worst = 0, work = 0, swap = 0;
  for (int i = 0; i < count_; ++i) {
    sum += frames_[static_cast<size_t>(i)];
    work += work_[static_cast<size_t>(i)];
    swap += swap_[static_cast<size_t>(i)];
    worst = std::max(worst, frames_[static_cast<size_t>(i)]);
  }
  // Before the first record this divides zero sums by 1 rather than by 0.
  float n = static_cast<float>(std::max(count_, 1));
  float avg = sum / n;
  char text[512];
  // The rate comes from the mean time, not from a mean of rates: frames of 10 and 30 ms average 20
  // ms, or 50 fps. Text past the buffer is cut off.
  std::snprintf(text, sizeof text,
                "frame %.2f ms (%.0f fps)  work %.2f ms  swap %.2f ms  worst %.2f ms\n"
                "%s",
                avg * 1000.0f, avg > 0 ? 1.0f / avg : 0.0f, work / n * 1000.0f, swap / n * 1000.0f, worst * 1000.0f,
                line_.c_str());

  // Whole steps keep the font's strokes even: 720 lines give 1, 1080 give 2, 2160 give 4.
  const float scale = std::max(1.0f, std::round(static_cast<float>(height) / 540.0f));
  const float pad = 6.0f, y0 = 8.0f;
  float tw = static_cast<float>(stb_easy_font_width(text)) * scale;
  float th = static_cast<float>(stb_easy_font_height(text)) * scale;
  const float x0 = std::max(8.0f, std::floor((static_cast<float>(width) - tw) * 0.5f) - pad);

  verts_.clear();
  auto quad = [&](float ax, float ay, float bx, float by, const float c[4]) {
    const float xs[6] = {ax, bx, bx, ax, bx, ax}, ys[6] = {ay, ay, by, ay, by, by};
    for (int i = 0; i < 6; ++i) verts_.insert(verts_.end(), {xs[i], ys[i], c[0], c[1], c[2], c[3]});
  };
  const float panel[4] = {0.0f, 0.0f, 0.0f, 0.6f};
  quad(x0, y0, x0 + tw + 2 * pad, y0 + th + 2 * pad, panel);
  // The font's quads: four vertices of x, y, z and a colour each.
  unsigned char white[4] = {255, 255, 255, 255};
  int quads = stb_easy_font_print(0, 0, text, white, scratch_.data(), static_cast<int>(scratch_.size()));
  const float ink[4] = {1.0f, 0.95f, 0.6f, 1.0f};
  for (int q = 0; q < quads; ++q) {
    // Each font vertex fills four floats' space, so v[0], v[1] is the first corner and v[8], v[9]
    // the third, opposite one. The font's own colour is ignored in favour of ink.
    const float* v = reinterpret_cast<const float*>(scratch_.data() + static_cast<size_t>(q) * 64);
    quad(x0 + pad + v[0] * scale, y0 + pad + v[1] * scale, x0 + pad + v[8] * scale, y0 + pad + v[9] * scale, ink);
  }

  // These tests stay off afterwards, so later drawing that needs them must enable them again.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glViewport(0, 0, width, height);
  glUseProgram(prog_);
  glUniform2f(glGetUniformLocation(prog_, "uScreen"), static_cast<float>(width), static_cast<float>(height));
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts_.size() * sizeof(float)), verts_.data(), GL_STREAM_DRAW);
  // Triangles blend in array order, so the panel, added first, lies under the text.
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(verts_.size() / 6));
  glBindVertexArray(0);
  glUseProgram(0);
  glDisable(GL_BLEND);
}

}  // namespace hc
