#pragma once
// The screen that runs a gang or boat mission scene: a briefing with a start text, Play and Cancel; Play
// brings up the combat and player controls, and once enough objectives are achieved the same screen comes
// back as the result with OK. GangMissionCanvas and BoatMissionCanvas share it.
#include "missions/contract/MissionStatics.h"
#include "platform/core/Component.h"

namespace hc {

class Canvas;
class Text;

class MissionCanvas : public Component {
 public:
  Handle<Canvas> canvas;  // the briefing, and the result screen
  Handle<Canvas> combatCanvas;
  Handle<Canvas> playerCanvas;
  Handle<Text> startText;
  Handle<Text> reason;  // shown on the result after a failure: what lost the mission
  ObjectHandle okButton, cancelButton, playButton;
  int totalObjectives = 0;
  bool isCleared = false;  // the completion has been shown

  virtual void PlayMission();
  void CancelMission();
  void HideCanvas();
  void MissionComplete();
  void MissionFailed();
  static void describe(TypeBuilder<MissionCanvas>& t);

 protected:
  // The first frame's set-up both share: OK and the controls hidden behind the briefing.
  void hideControls();
  // Completion once the counter reaches the total (at least, not exactly).
  void checkCompletion(int achieved);
  void showControls(bool on);
  // The result screen after a failure, naming its cause.
  void failBecause(MissionFailure why);

 private:
  void showResult();
};

}  // namespace hc
