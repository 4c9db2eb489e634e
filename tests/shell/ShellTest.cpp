// The title menu, pause menu and start overlay rules that a console script cannot see: click sounds,
// the master volume, quitting, and where leaving a scene leads.
#include <gtest/gtest.h>

#include "platform/audio/AudioService.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Settings.h"
#include "platform/render/Camera.h"
#include "platform/ui/Widgets.h"
#include "platform/window/GraphicsSettings.h"
#include "shell/DeathScreen.h"
#include "shell/ExitDialog.h"
#include "shell/HitFlash.h"
#include "shell/MenuController.h"
#include "shell/PauseMenu.h"
#include "shell/SettingMenu.h"
#include "shell/StartupCanvas.h"
#include "tests/support/TestWorld.h"

using namespace hc;
using hc::test::TestWorld;

namespace {
// Drives the menus, the pause menu and the screen overlays through their own methods and judges
// them by what the engine then holds: the quit request, the count of clicks, the volume, stored
// settings, time scale and scene name. The title menu and scene tests mostly load real scenes,
// while the life tests build a player, a HUD and a death canvas by hand and feed them a stored
// life. What a script does in its frame update can be read only after a step, so many checks
// follow one.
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

  // A second world, because the first already has its quit request set and could not show that
  // ExitGame makes one.
  TestWorld w2;
  ASSERT_TRUE(w2.load("Title"));
  before = clicks(w2);
  w2.scene().find("MenuController")->get<MenuController>()->ExitGame();
  EXPECT_TRUE(w2.engine().quitRequested());
  EXPECT_EQ(clicks(w2), before + 1);
}

TEST(TitleMenu, TheDialogsNoDoesNothingWithoutAMenuController) {
  TestWorld w;
  // No scene is loaded, so there is no MenuController for the dialog to pick up and mc stays
  // empty.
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
  // The slider still exists behind the closed panel, so its value can move while nothing passes it
  // on.
  slider->setValue(0.9f);
  w.step();
  EXPECT_FLOAT_EQ(audio.masterVolume(), 0.3f) << "a closed panel leaves the volume alone";
  // Reads 0 while 0.3 is in force: the volume is not stored under this key, and the audio service
  // is what carries it across scene loads.
  EXPECT_EQ(w.engine().settings().getFloat("Volume"), 0.0f);
  ASSERT_TRUE(w.load("Main"));
  EXPECT_FLOAT_EQ(audio.masterVolume(), 0.3f) << "the volume outlives a scene load";

  // Back at the title, the slider starts from the volume in force (its content says full) and shows it.
  ASSERT_TRUE(w.load("Title"));
  w.scene().find("MenuController")->get<MenuController>()->ShowSettingMenu();
  w.step();
  // Fetched again because the loads in between replaced the scene, and the earlier pointer
  // belonged to the old one.
  slider = w.scene().find("Canvas/SettingsPanel/Volume")->get<Slider>();
  EXPECT_FLOAT_EQ(slider->value, 0.3f);
  EXPECT_FLOAT_EQ(audio.masterVolume(), 0.3f) << "opening the panel changes nothing one hears";
  EXPECT_EQ(w.scene().find("Canvas/SettingsPanel/VolumeValue")->get<Text>()->text, "30%");
}

TEST(TitleMenu, TheGraphicsButtonsStepThroughTheStoredChoicesFromAuto) {
  TestWorld w;
  ASSERT_TRUE(w.load("Title"));
  w.scene().find("MenuController")->get<MenuController>()->ShowSettingMenu();
  w.step();
  auto label = [&](const char* button) {
    return w.scene().find((std::string("Canvas/SettingsPanel/") + button + "/Label").c_str())->get<Text>()->text;
  };
  EXPECT_EQ(label("AntiAliasing"), "AUTO");
  EXPECT_EQ(label("RenderScale"), "AUTO");
  SettingMenu* menu = w.scene().find("Canvas/SettingsPanel")->get<SettingMenu>();
  Settings& s = w.engine().settings();
  const char* shadows[] = {"HIGH", "LOW", "OFF", "AUTO"};
  for (int i = 0; i < 4; ++i) {
    // The label is read with no step in between, so the press itself must refresh it.
    menu->CycleShadows();
    EXPECT_EQ(label("Shadows"), shadows[i]);
    // The stored number is the place in the cycle, with 0 for AUTO: the presses store 1 for HIGH,
    // 2 for LOW and 3 for OFF, and the fourth comes round to 0.
    EXPECT_EQ(s.getInt(GraphicsSettings::kShadowsKey), (i + 1) % 4);
  }
  const char* scales[] = {"100%", "75%", "50%", "AUTO"};
  for (const char* want : scales) {
    menu->CycleRenderScale();
    EXPECT_EQ(label("RenderScale"), want);
  }
  menu->CycleAntiAliasing();
  menu->CycleAntiAliasing();
  EXPECT_EQ(label("AntiAliasing"), "OFF");
  EXPECT_EQ(s.getInt(GraphicsSettings::kAntiAliasingKey), 2) << "stored, so the next run keeps it";
}

// The player's life as the HUD sees it: the stored "PlayerHealth" his Ped writes every frame.
class LifeOnScreen : public ::testing::Test {
 protected:
  // Builds the objects but wakes none of them. Each test stores a life first and then calls wake,
  // because the scripts' first reading is whatever is stored at that time.
  void SetUp() override {
    player = &w.object("Player");
    player->setTag("Player");
    hud = &w.object("HUD");
    Object& flashObject = w.object("Flash", hud);
    image = flashObject.add<Image>();
    // The script sits on the HUD and not on the image's object, which is switched off between
    // flashes.
    flash = hud->add<HitFlash>();
    flash->flash = image->handleAs<Image>();
    canvas = &w.object("DeathCanvas");
    Object& panel = w.object("DeathPanel", canvas);
    death = canvas->add<DeathScreen>();
    death->panel = panel.handle();
    death->hides.push_back(hud->handle());
    death->delay = 0.5f;
  }
  // The player here is a bare object with no Ped, so nothing overwrites the value stored by hand.
  void life(float v) { w.engine().settings().setFloat("PlayerHealth", v); }
  void wake() {
    for (Object* o : {player, hud, canvas}) w.wake(*o);
  }

  TestWorld w;
  Object *player = nullptr, *hud = nullptr, *canvas = nullptr;
  Image* image = nullptr;
  HitFlash* flash = nullptr;
  DeathScreen* death = nullptr;
};

TEST_F(LifeOnScreen, AHitFlashesRedAndFadesOutOverItsTime) {
  life(100);
  wake();
  w.step(3);
  EXPECT_FALSE(image->object().activeSelf()) << "no flash before a hit, nor for the first reading";
  life(75);
  w.step();
  EXPECT_TRUE(image->object().activeSelf());
  EXPECT_FLOAT_EQ(image->color.a, flash->strength);
  w.step(15);  // a quarter of a second
  EXPECT_NEAR(image->color.a, flash->strength * 0.5f, 0.03f);
  // That makes 35 frames since the hit. Half the strength gone after 15 frames means a fade of
  // about 30, so it is over by now.
  w.step(20);
  EXPECT_FALSE(image->object().activeSelf()) << "gone once faded, so it never takes a tap";
  life(80);  // healed, or a new scene's player
  w.step();
  EXPECT_FALSE(image->object().activeSelf());
}

TEST_F(LifeOnScreen, TheDeathScreenComesUpAfterItsDelayOnlyForADeathItSaw) {
  life(0);  // what the last run left stored
  wake();
  // 60 frames are twice the delay of 0.5 seconds, so a panel raised by mistake would be up by now.
  w.step(60);
  EXPECT_FALSE(death->playerDied()) << "a stale life from an earlier run is no death";
  EXPECT_FALSE(death->panel.get()->activeSelf());

  // The step after this matters: a death counts only once a life above zero has been seen. The
  // drop to -15 shows that the life may fall past zero without landing on it.
  life(30);
  w.step();
  life(-15);
  w.step();
  EXPECT_TRUE(death->playerDied());
  EXPECT_FALSE(hud->activeSelf()) << "the HUD went at once";
  EXPECT_FALSE(death->panel.get()->activeSelf()) << "the panel waits for the fall";
  // The delay is 30 frames at 60 a second, and one more leaves room for rounding.
  w.step(31);
  EXPECT_TRUE(death->panel.get()->activeSelf());
}

TEST_F(LifeOnScreen, TheViewStaysWhereItWasWhenThePlayerTakesHisCameraWithHim) {
  Object& cam = w.object("Main Camera", player);
  cam.setTag("MainCamera");
  cam.add<Camera>();
  player->transform().setPosition({10, 0, 5});
  // Relative to the player at (10, 0, 5), who is not turned, this puts the camera at (10, 3, -1),
  // the place expected after he is gone.
  cam.transform().setLocalPosition({0, 3, -6});
  life(100);
  wake();
  w.step();
  life(0);
  w.step();
  ASSERT_TRUE(death->playerDied());
  // The camera began as his child and would go with him, so it must have been detached by the time
  // the death was seen.
  w.scene().destroy(*player);
  w.step();
  Object* left = w.scene().find("Main Camera");
  ASSERT_TRUE(left) << "the camera stays in the scene when the player's body goes";
  EXPECT_EQ(left->transform().position(), glm::vec3(10, 3, -1));
  EXPECT_EQ(Camera::main(w.scene()), left->get<Camera>());
}

TEST(SceneFlow, ASceneLoadedAtSpeedZeroStartsPausedUntilAnOperationResumesIt) {
  TestWorld w;
  ASSERT_TRUE(w.load("Main"));
  EXPECT_EQ(w.engine().timeScale(), 0.0f) << "the start overlay holds the city";
  w.scene().find("StartCanvas")->get<StartupCanvas>()->ShowAd();
  EXPECT_EQ(w.engine().timeScale(), 1.0f);
  EXPECT_FALSE(w.scene().find("StartCanvas")->get<Canvas>()->shown());
  // ShowAd left the speed at 1, so it is set to 0 again to tell a speed kept across the load from
  // one that was reset.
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
    // The pause menu goes on an object of its own, so the test does not depend on what either
    // scene contains.
    Object& o = w.scene().create("Pause");
    auto* pause = o.add<PauseMenu>();
    w.step();
    pause->PauseGame();
    EXPECT_EQ(w.engine().timeScale(), 0.0f);
    pause->ExitGame();
    // The speed must be back at 1 when the scene changes: a load keeps the speed in force, and the
    // next scene would otherwise start frozen.
    EXPECT_EQ(w.engine().timeScale(), 1.0f);
    w.step();
    EXPECT_EQ(w.scene().name(), c.to) << "from " << c.from;
  }
}
