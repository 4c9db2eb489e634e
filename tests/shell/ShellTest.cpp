// The title menu, pause menu and start overlay rules that a console script cannot see: click sounds,
// the master volume, quitting, and where leaving a scene leads.
#include <gtest/gtest.h>

#include "platform/audio/AudioService.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Widgets.h"
#include "shell/ExitDialog.h"
#include "shell/MenuController.h"
#include "shell/PauseMenu.h"
#include "shell/StartupCanvas.h"
#include "tests/support/TestWorld.h"

using namespace hc;
using hc::test::TestWorld;

namespace {
int clicks(TestWorld& w) { return w.engine().service<AudioService>()->playedCount("click"); }
}  // namespace

TEST(TitleMenu, ExitGameClicksAndQuitsButTheDialogsYesQuitsSilently) {
  TestWorld w;
  ASSERT_TRUE(w.load("Title"));
  int before = clicks(w);
  Object* exitPanel = w.scene().find("Canvas")->transform().find("ExitPanel");  // inactive: not found by name
  exitPanel->setActive(true);
  w.step();
  exitPanel->get<ExitDialog>()->Yes();
  EXPECT_TRUE(w.engine().quitRequested());
  EXPECT_EQ(clicks(w), before) << "Yes plays no click";

  TestWorld w2;
  ASSERT_TRUE(w2.load("Title"));
  before = clicks(w2);
  w2.scene().find("MenuController")->get<MenuController>()->ExitGame();
  EXPECT_TRUE(w2.engine().quitRequested());
  EXPECT_EQ(clicks(w2), before + 1);
}

TEST(TitleMenu, TheDialogsNoDoesNothingWithoutAMenuController) {
  TestWorld w;
  Object& panel = w.object("ExitPanel");
  auto* dialog = panel.add<ExitDialog>();
  w.wake(panel);
  w.step();
  EXPECT_FALSE(dialog->mc);
  dialog->No();  // nothing to call, nothing breaks
  EXPECT_FALSE(w.engine().quitRequested());
}

TEST(TitleMenu, TheVolumeSliderSetsTheMasterVolumeOnlyWhileItsPanelIsOpen) {
  TestWorld w;
  ASSERT_TRUE(w.load("Title"));
  AudioService& audio = *w.engine().service<AudioService>();
  w.scene().find("MenuController")->get<MenuController>()->ShowSettingMenu();
  Slider* slider = w.scene().find("Canvas/SettingsPanel/Volume")->get<Slider>();
  slider->setValue(0.3f);
  w.step();
  EXPECT_FLOAT_EQ(audio.masterVolume(), 0.3f);
  w.scene().find("MenuController")->get<MenuController>()->ShowMainMenu();
  slider->setValue(0.9f);
  w.step();
  EXPECT_FLOAT_EQ(audio.masterVolume(), 0.3f) << "a closed panel leaves the volume alone";
  EXPECT_EQ(w.engine().settings().getFloat("Volume"), 0.0f);
  ASSERT_TRUE(w.load("Main"));
  EXPECT_FLOAT_EQ(audio.masterVolume(), 0.3f) << "the volume outlives a scene load";
}

TEST(SceneFlow, ASceneLoadedAtSpeedZeroStartsPausedUntilAnOperationResumesIt) {
  TestWorld w;
  ASSERT_TRUE(w.load("Main"));
  EXPECT_EQ(w.engine().timeScale(), 0.0f) << "the start overlay holds the city";
  w.scene().find("StartCanvas")->get<StartupCanvas>()->ShowAd();
  EXPECT_EQ(w.engine().timeScale(), 1.0f);
  EXPECT_FALSE(w.scene().find("StartCanvas")->get<Canvas>()->shown());
  w.engine().setTimeScale(0.0f);
  ASSERT_TRUE(w.load("Title"));
  EXPECT_EQ(w.engine().timeScale(), 0.0f) << "a load keeps the speed in force";
}

TEST(SceneFlow, LeavingThroughThePauseMenuGoesToTheTitleOnlyFromTheCityItself) {
  TestWorld w;
  struct Case {
    const char* from;
    const char* to;
  } cases[] = {{"Main", "Title"}, {"Title", "Main"}};
  for (const Case& c : cases) {
    ASSERT_TRUE(w.load(c.from));
    Object& o = w.scene().create("Pause");
    auto* pause = o.add<PauseMenu>();
    w.step();
    pause->PauseGame();
    EXPECT_EQ(w.engine().timeScale(), 0.0f);
    pause->ExitGame();
    EXPECT_EQ(w.engine().timeScale(), 1.0f);
    w.step();
    EXPECT_EQ(w.scene().name(), c.to) << "from " << c.from;
  }
}
