/*
 * Keeps the console's scrollback and command history and draws them over the game with an ImGui
 * input line. A typed line passes from draw to submit, which echoes it, hands it to the executor
 * and splits the answer into lines through add. Log lines arrive by pullLog, and logSeen_ marks
 * how far the log has been taken in, so submit moves it past whatever a command logged to keep
 * those lines from showing twice.
 */
#include "platform/window/ConsoleOverlay.h"

#include <imgui.h>

#include <algorithm>
#include <cstring>

#include "platform/core/Log.h"

namespace hc {

// Starting at the log's current end leaves out whatever was logged before the console was made.
ConsoleOverlay::ConsoleOverlay(Log& log) : log_(log), logSeen_(log.next()) {}

void ConsoleOverlay::setOpen(bool on) {
  // Only the change from closed to open asks for focus and a scroll to the end; opening an open
  // console leaves both alone.
  if (on && !open_) {
    focus_ = true;
    scrollToEnd_ = true;
  }
  open_ = on;
}

void ConsoleOverlay::add(std::string line) {
  lines_.push_back(std::move(line));
  while (lines_.size() > kKeepLines) lines_.pop_front();
  scrollToEnd_ = true;
}

void ConsoleOverlay::pullLog() {
  for (const LogLine& l : log_.since(logSeen_))
    if (log_.echo().shows(l)) add("log " + l.text);
  // Moves past the lines the echo filter refused as well, so a later change of filter does not
  // bring them back.
  logSeen_ = log_.next();
}

void ConsoleOverlay::submit(const std::string& line) {
  // Waiting log lines go in first, so they stand above the command they came before.
  pullLog();
  std::string trimmed = line;
  while (!trimmed.empty() && (trimmed.back() == ' ' || trimmed.back() == '\r' || trimmed.back() == '\n'))
    trimmed.pop_back();
  add("> " + trimmed);
  // Only a repeat of the newest entry is dropped: a, a, b, a is kept as a, b, a.
  if (!trimmed.empty() && (history_.empty() || history_.back() != trimmed)) {
    history_.push_back(trimmed);
    while (history_.size() > kKeepHistory) history_.pop_front();
  }
  historyPos_ = history_.size();
  if (trimmed.empty()) return;
  if (!run_) {
    add("error the console is not connected to the game");
    return;
  }
  std::string answer = run_(trimmed);
  // The answer already holds the log lines written while the command ran.
  logSeen_ = log_.next();
  size_t from = 0;
  // Empty lines are skipped: "ok\n\ndone" adds "ok", finds nothing between the two breaks, then
  // adds "done".
  while (from < answer.size()) {
    size_t nl = answer.find('\n', from);
    if (nl == std::string::npos) nl = answer.size();
    if (nl > from) add(answer.substr(from, nl - from));
    from = nl + 1;
  }
}

const std::string& ConsoleOverlay::historyOlder() {
  if (history_.empty()) return empty_;
  // With three entries the position starts at 3, so the first step back gives entry 2, the newest;
  // at 0 it stays on the oldest.
  if (historyPos_ > 0) --historyPos_;
  return history_[historyPos_];
}

const std::string& ConsoleOverlay::historyNewer() {
  if (historyPos_ < history_.size()) ++historyPos_;
  return historyPos_ < history_.size() ? history_[historyPos_] : empty_;
}

void ConsoleOverlay::draw(float screenW, float screenH, ImFont* font) {
  if (!open_) return;
  pullLog();
  if (font) ImGui::PushFont(font);
  ImGui::SetNextWindowPos(ImVec2(0, 0));
  ImGui::SetNextWindowSize(ImVec2(screenW, std::max(200.0f, screenH * 0.45f)));
  ImGui::PushStyleColor(ImGuiCol_WindowBg, IM_COL32(8, 10, 16, 225));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.0f);
  const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                 ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing;
  if (ImGui::Begin("##console", nullptr, flags)) {
    // Readable at any window size: the font was made for a screen about 1000 pixels high.
    ImGui::SetWindowFontScale(std::clamp(screenH / 1000.0f, 0.7f, 2.5f));
    const float inputH = ImGui::GetFrameHeightWithSpacing();
    // The negative height leaves room for the input line below.
    ImGui::BeginChild("##lines", ImVec2(0, -inputH), false, ImGuiWindowFlags_HorizontalScrollbar);
    for (const std::string& l : lines_) {
      ImU32 col = IM_COL32(225, 230, 240, 255);
      if (l.rfind("error", 0) == 0)
        col = IM_COL32(255, 110, 100, 255);
      else if (l.rfind("log ", 0) == 0)
        col = IM_COL32(150, 160, 180, 255);
      else if (l.rfind("> ", 0) == 0)
        col = IM_COL32(120, 200, 255, 255);
      ImGui::PushStyleColor(ImGuiCol_Text, col);
      ImGui::TextUnformatted(l.c_str());
      ImGui::PopStyleColor();
    }
    if (scrollToEnd_) ImGui::SetScrollHereY(1.0f);
    scrollToEnd_ = false;
    ImGui::EndChild();

    ImGui::SetNextItemWidth(-1);
    auto callback = [](ImGuiInputTextCallbackData* d) -> int {
      auto* self = static_cast<ConsoleOverlay*>(d->UserData);
      if (d->EventFlag == ImGuiInputTextFlags_CallbackHistory) {
        const std::string& s = d->EventKey == ImGuiKey_UpArrow ? self->historyOlder() : self->historyNewer();
        d->DeleteChars(0, d->BufTextLen);
        d->InsertChars(0, s.c_str());
      }
      return 0;
    };
    if (focus_) ImGui::SetKeyboardFocusHere();
    focus_ = false;
    if (ImGui::InputText("##line", edit_, sizeof edit_,
                         ImGuiInputTextFlags_EnterReturnsTrue | ImGuiInputTextFlags_CallbackHistory, callback, this)) {
      std::string line = edit_;
      edit_[0] = 0;
      submit(line);
      focus_ = true;  // keep typing
    }
  }
  // ImGui wants End even when Begin returned false, so this and the pops stand outside the if.
  ImGui::End();
  ImGui::PopStyleVar();
  ImGui::PopStyleColor();
  if (font) ImGui::PopFont();
}

}  // namespace hc
