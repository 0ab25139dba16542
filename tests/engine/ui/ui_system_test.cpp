// Pressing UI elements by name and by pointer: listeners, the press/release pair, what cannot be
// pressed, which element is on top, toggles and sliders, and a UI built from data.

#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_slider.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_text.h"
#include "engine/ui/ui_toggle.h"
#include "engine/ui/ui_types.h"
#include "support/world_fixture.h"

namespace {

using engine::Object;
using engine::UiButton;
using engine::Vec2;

// Everything a button told its listeners, in order: "press", "release", "click".
struct ButtonLog {
  std::vector<std::string> calls;
  // The listeners capture this log's address, so a log must not be moved, and must outlive the
  // last call its button can make.
  void Watch(UiButton& button) {
    button.AddPressListener([this](bool down) { calls.push_back(down ? "press" : "release"); });
    button.AddListener([this] { calls.push_back("click"); });
  }
};

Object& MakeCanvas(engine::World& world, const std::string& name, int sortOrder = 0) {
  Object& object = world.CreateObject(name);
  object.AddComponent<engine::Canvas>().sortOrder = sortOrder;
  return object;
}

// A rectangle whose top-left corner sits at screen pixel `topLeft` (canvas at scale 1).
Object& MakeRect(Object& parent, const std::string& name, Vec2 topLeft, Vec2 size) {
  // The position is relative to the parent's top-left corner, so it equals a screen pixel only
  // when that corner is at 0, 0.
  Object& object = parent.GetWorld().CreateObject(name, &parent);
  auto& rect = object.AddComponent<engine::UiRect>();
  // Anchors and pivot at (0, 1) pin the rect's top-left corner to the parent's; y points up here,
  // which is why the downward offset is negated below.
  rect.anchorMin = rect.anchorMax = rect.pivot = Vec2(0, 1);
  rect.anchoredPosition = Vec2(topLeft.x, -topLeft.y);
  rect.size = size;
  return object;
}

UiButton& MakeButton(Object& parent, const std::string& name, Vec2 topLeft = {100, 100},
                     Vec2 size = {200, 100}) {
  Object& object = MakeRect(parent, name, topLeft, size);
  object.AddComponent<engine::UiImage>();
  return object.AddComponent<UiButton>();
}

class UiSystemTest : public test::WorldTest {
 protected:
  // 1280x720 gives a default canvas a scale of 1, so the coordinates given to the Make functions
  // and to the pointer calls are in the same units. world belongs to the base class and so exists
  // before ui is bound to the system in it.
  UiSystemTest() : ui(world.AddSystem<engine::UiSystem>(1280, 720)) {}

  Object& MakeCanvas(const std::string& name, int sortOrder = 0) {
    // The :: is needed: this member hides the free function, and an unqualified call would look no
    // further than the member.
    return ::MakeCanvas(world, name, sortOrder);
  }

  engine::UiSystem& ui;
};

// A button pressed by name stays held until it is released by name. Press and release each report
// whether they found something to act on: a second press of the held button is true but silent, a
// second release is false.
TEST_F(UiSystemTest, PressAndReleaseByNameSendTheStartStopPairThenTheClick) {
  Object& hud = MakeCanvas("HUD");
  ButtonLog punch;
  punch.Watch(MakeButton(hud, "OnPunch_Clicked"));

  EXPECT_TRUE(ui.PressByName("OnPunch_Clicked"));
  EXPECT_EQ(punch.calls, (std::vector<std::string>{"press"}));
  EXPECT_TRUE(ui.PressByName("OnPunch_Clicked")) << "a held button stays held";
  EXPECT_EQ(punch.calls.size(), 1u) << "pressing a held button again calls nobody";
  EXPECT_TRUE(ui.ReleaseByName("OnPunch_Clicked"));
  EXPECT_EQ(punch.calls, (std::vector<std::string>{"press", "release", "click"}));
  EXPECT_FALSE(ui.ReleaseByName("OnPunch_Clicked")) << "nothing is held any more";

  ButtonLog switcher;
  switcher.Watch(MakeButton(hud, "SwitchPlayer:3", {400, 100}));
  EXPECT_TRUE(ui.ClickByName("SwitchPlayer:3"));
  EXPECT_EQ(switcher.calls, (std::vector<std::string>{"press", "release", "click"}));
  EXPECT_FALSE(ui.ClickByName("SwitchPlayer")) << "the bound argument is part of the name";
  EXPECT_FALSE(ui.PressByName("NoSuchButton"));
}

// Each row after the first breaks one condition, and each is tried by both routes, by name and by
// pointer. The live row shows that the pointer position does hit the button, so a miss in the
// other rows comes from what makeDead did.
TEST(UiPressTest, ElementsThatAreNotLiveCannotBePressed) {
  struct Row {
    std::string name;
    std::function<void(Object& canvas, Object& button)> makeDead;
    bool pressable = false;
  };
  const std::vector<Row> rows = {
      {"live (the control row)", [](Object&, Object&) {}, true},
      {"button object inactive", [](Object&, Object& b) { b.SetActive(false); }},
      {"parent inactive", [](Object& c, Object&) { c.Child(0)->SetActive(false); }},
      {"canvas inactive", [](Object& c, Object&) { c.SetActive(false); }},
      {"canvas component disabled",
       [](Object& c, Object&) { c.GetComponent<engine::Canvas>()->SetEnabled(false); }},
      {"button component disabled",
       [](Object&, Object& b) { b.GetComponent<UiButton>()->SetEnabled(false); }},
      {"not interactable",
       [](Object&, Object& b) { b.GetComponent<UiButton>()->interactable = false; }},
      {"outside any canvas", [](Object&, Object& b) { b.SetParent(nullptr); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    engine::World fresh;
    auto& freshUi = fresh.AddSystem<engine::UiSystem>();
    Object& canvas = ::MakeCanvas(fresh, "Menu");
    // The group must stay the canvas's first child: the "parent inactive" row reaches it through
    // Child(0).
    Object& group = MakeRect(canvas, "Group", {0, 0}, {1280, 720});
    UiButton& button = MakeButton(group, "OnMission2_Clicked");
    ButtonLog log;
    log.Watch(button);
    row.makeDead(canvas, button.GetObject());

    EXPECT_EQ(freshUi.PressByName("OnMission2_Clicked"), row.pressable);
    // Ends the hold from the named press, so the pointer press below starts from an idle button;
    // for a dead button there is nothing to release.
    freshUi.ReleaseByName("OnMission2_Clicked");
    freshUi.PointerPress({150, 150});
    EXPECT_EQ(freshUi.PointerTarget() != nullptr, row.pressable);
    freshUi.PointerRelease({150, 150});
    EXPECT_EQ(log.calls.empty(), !row.pressable);
  }
}

// Sort order between canvases comes first, then sibling order within a canvas. First covers 100 to
// 300 across and 100 to 200 down, Second 150 to 350 and 150 to 250, so 160, 160 lies in both and
// 110, 110 in First alone.
TEST_F(UiSystemTest, PointerPressesTheTopmostElement) {
  Object& low = MakeCanvas("Low", 0);
  Object& high = MakeCanvas("High", 5);
  Object& later = MakeCanvas("LaterButLower", -1);  // enabled last, drawn first by its order
  ButtonLog first, second, onTop, below;
  first.Watch(MakeButton(low, "First", {100, 100}));
  second.Watch(MakeButton(low, "Second", {150, 150}));  // a later sibling: drawn over First
  onTop.Watch(MakeButton(high, "OnTop", {500, 100}));
  below.Watch(MakeButton(later, "Below", {500, 100}));

  ui.PointerPress({160, 160});  // where First and Second overlap
  ui.PointerRelease({160, 160});
  EXPECT_TRUE(first.calls.empty());
  EXPECT_EQ(second.calls, (std::vector<std::string>{"press", "release", "click"}));

  ui.PointerPress({550, 150});
  ui.PointerRelease({550, 150});
  EXPECT_EQ(onTop.calls.size(), 3u) << "the higher sort order is on top";
  EXPECT_TRUE(below.calls.empty());

  ui.PointerPress({110, 110});  // only First here
  ui.PointerRelease({1000, 600});
  EXPECT_EQ(first.calls, (std::vector<std::string>{"press", "release"}))
      << "released away from the button: the pair ends, no click";
}

TEST_F(UiSystemTest, PanelsBlockButtonsBelowButIconsAndLabelsPassToTheirButton) {
  Object& hud = MakeCanvas("HUD");
  ButtonLog kick, fly;
  UiButton& kickButton = MakeButton(hud, "OnKick_Clicked", {100, 100});
  kick.Watch(kickButton);
  // At 0, 0 within the button the icon covers pixels 100 to 150 on both axes, so the press at 110,
  // 110 lands on it and has to climb to the parent button.
  MakeRect(kickButton.GetObject(), "Icon", {0, 0}, {50, 50}).AddComponent<engine::UiImage>();
  auto& label =
      MakeRect(kickButton.GetObject(), "Label", {0, 0}, {200, 100}).AddComponent<engine::UiText>();
  label.text = "Kick";
  fly.Watch(MakeButton(hud, "OnFly_Clicked", {600, 100}));
  // Added last, so it is drawn over the fly button; it spans 550 to 950 across and 50 to 350 down
  // and leaves the kick button free.
  Object& panel = MakeRect(hud, "PausePanel", {550, 50}, {400, 300});  // over OnFly_Clicked only
  panel.AddComponent<engine::UiImage>();

  EXPECT_EQ(kickButton.Label(), &label);
  ui.PointerPress({110, 110});  // on the icon, a child of the button
  ui.PointerRelease({110, 110});
  EXPECT_EQ(kick.calls, (std::vector<std::string>{"press", "release", "click"}));

  // The result says that the UI took the press, not that a button did: here it is true while
  // PointerTarget stays null.
  EXPECT_TRUE(ui.PointerPress({650, 150})) << "the panel takes the press";
  EXPECT_EQ(ui.PointerTarget(), nullptr);
  ui.PointerRelease({650, 150});
  EXPECT_TRUE(fly.calls.empty());

  panel.GetComponent<engine::UiImage>()->catchesPointer = false;
  ui.PointerPress({650, 150});
  ui.PointerRelease({650, 150});
  EXPECT_EQ(fly.calls.size(), 3u) << "an image that is no pointer catcher lets the press through";
}

// Deactivating a held button sends its release at once, inside SetActive, so a listener that
// started something on the press is told to stop. The hold is gone for good: activating the button
// again does not bring it back, and the later pointer release finds nothing.
TEST_F(UiSystemTest, HeldButtonThatGoesAwayIsReleasedWithoutAClick) {
  Object& hud = MakeCanvas("HUD");
  UiButton& button = MakeButton(hud, "OnFly_Clicked");
  ButtonLog log;
  log.Watch(button);

  ui.PointerPress({150, 150});
  button.GetObject().SetActive(false);
  EXPECT_EQ(log.calls, (std::vector<std::string>{"press", "release"}));
  button.GetObject().SetActive(true);
  ui.PointerRelease({150, 150});
  EXPECT_EQ(log.calls.size(), 2u) << "the late pointer release reaches nobody";

  // A listener that hides its own button while it is being released.
  button.AddPressListener([&](bool down) {
    // This runs in the middle of the release: hiding the button there must neither send a second
    // release nor swallow the click that follows.
    if (!down) button.GetObject().SetActive(false);
  });
  ASSERT_TRUE(ui.ClickByName("OnFly_Clicked"));
  EXPECT_EQ(log.calls, (std::vector<std::string>{"press", "release", "press", "release", "click"}));
  EXPECT_FALSE(button.IsPressed());
}

TEST_F(UiSystemTest, ToggleFlipsOnClickAndNotifiesOnlyRealChanges) {
  Object& menu = MakeCanvas("Menu");
  Object& object = MakeRect(menu, "MusicToggle", {100, 100}, {80, 80});
  auto& toggle = object.AddComponent<engine::UiToggle>();
  std::vector<bool> seen;
  toggle.AddListener([&](bool on) { seen.push_back(on); });

  ASSERT_TRUE(toggle.IsOn());
  ui.PointerPress({120, 120});
  EXPECT_TRUE(toggle.IsOn()) << "a toggle flips on the release, not the press";
  ui.PointerRelease({120, 120});
  EXPECT_FALSE(toggle.IsOn());
  EXPECT_TRUE(ui.ClickByName("MusicToggle"));
  EXPECT_EQ(seen, (std::vector<bool>{false, true}));

  toggle.SetIsOn(true);
  // The second argument turns notification off: the state changes to false unheard, which is why
  // the next SetIsOn(true) is a real change and adds the third entry.
  toggle.SetIsOn(false, false);
  EXPECT_EQ(seen.size(), 2u) << "no change, and a silent change, notify nobody";
  toggle.SetIsOn(true);
  EXPECT_EQ(seen, (std::vector<bool>{false, true, true}));

  toggle.interactable = false;
  EXPECT_FALSE(ui.ClickByName("MusicToggle"));
  EXPECT_TRUE(toggle.IsOn());
}

TEST_F(UiSystemTest, SliderFollowsThePointerAcrossItsRectangle) {
  Object& menu = MakeCanvas("Menu");
  Object& object = MakeRect(menu, "Volume", {100, 100}, {400, 40});
  auto& slider = object.AddComponent<engine::UiSlider>();
  slider.minValue = 0.0f;
  slider.maxValue = 10.0f;
  std::vector<float> seen;
  slider.AddListener([&](float v) { seen.push_back(v); });

  // The rect spans x 100 to 500, so 200 is (200 - 100) / 400 = 0.25 of the way, and 0.25 of the
  // range 0 to 10 is 2.5.
  ui.PointerPress({200, 120});  // a quarter across
  EXPECT_FLOAT_EQ(slider.Value(), 2.5f);
  // The drag goes on outside the rectangle while the slider is held; the position is clamped to
  // the right end and gives maxValue.
  ui.PointerMove({900, 120});  // dragged past the right end
  EXPECT_FLOAT_EQ(slider.Value(), 10.0f);
  ui.PointerRelease({900, 120});
  ui.PointerMove({100, 120});
  EXPECT_FLOAT_EQ(slider.Value(), 10.0f) << "moves after the release change nothing";
  EXPECT_EQ(seen, (std::vector<float>{2.5f, 10.0f}));

  slider.wholeNumbers = true;
  // Rounded to 3 on setting, and the normalized value follows the rounded one: 3 / 10 = 0.3.
  slider.SetValue(3.4f, false);
  EXPECT_FLOAT_EQ(slider.Value(), 3.0f);
  EXPECT_FLOAT_EQ(slider.NormalizedValue(), 0.3f);
}

// FrontButton is created before Title yet comes after it, because its canvas has the higher sort
// order. A disabled image takes only the panel itself out of the list; its child Title is still
// drawn.
TEST_F(UiSystemTest, VisibleElementsComeInDrawOrderWithOnlyLiveParts) {
  Object& back = MakeCanvas("Back", 0);
  Object& front = MakeCanvas("Front", 1);
  MakeButton(front, "FrontButton");
  Object& panel = MakeRect(back, "Panel", {0, 0}, {500, 500});
  panel.AddComponent<engine::UiImage>().SetEnabled(false);
  MakeRect(panel, "Title", {10, 10}, {100, 30}).AddComponent<engine::UiText>().text = "Paused";
  MakeRect(back, "Hidden", {0, 0}, {10, 10}).AddComponent<engine::UiImage>();
  world.FindByName("Hidden")->SetActive(false);

  std::vector<std::string> names;
  for (const engine::UiElementView& view : ui.VisibleElements()) {
    names.push_back(view.object->Name());
    if (view.object == &panel) {
      EXPECT_EQ(view.image, nullptr) << "a disabled image is not drawn";
    }
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Title", "FrontButton"}))
      << "the panel has nothing enabled to draw; the hidden image is inactive";
  EXPECT_EQ(ui.FindElementByName("Title"), world.FindByName("Title"));
  EXPECT_EQ(ui.FindElementByName("Hidden"), nullptr);
}

TEST_F(UiSystemTest, UiBuiltFromDataIsPressableByName) {
  // The parser looks component names up in world.Types(), so the UI types must be registered
  // before it runs.
  engine::RegisterUiTypes(world.Types());
  // The canvas has a 640x360 reference and matches height, so on a screen 720 high its scale is 2.
  // The slider's value of 9 lies above its maxValue of 5 and is clamped when the object is made.
  const auto node = nlohmann::json::parse(R"({
    "name": "MissionMenu",
    "components": [ { "type": "Canvas", "referenceResolution": { "x": 640, "y": 360 },
                      "matchHeight": 1, "sortOrder": 2 } ],
    "children": [
      { "name": "LoadLevelM1:2",
        "components": [
          { "type": "UiRect", "anchorMin": { "x": 1, "y": 0 }, "anchorMax": { "x": 1, "y": 0 },
            "pivot": { "x": 1, "y": 0 }, "anchoredPosition": { "x": -10, "y": 10 },
            "size": { "x": 100, "y": 50 } },
          { "type": "UiImage", "color": [0.2, 0.4, 0.8], "alpha": 0.5, "fillMethod": 1,
            "fillAmount": 0.75, "sprite": "button" },
          { "type": "UiButton", "interactable": true } ],
        "children": [ { "name": "Label", "components": [
          { "type": "UiRect", "anchorMin": { "x": 0, "y": 0 }, "anchorMax": { "x": 1, "y": 1 },
            "size": { "x": 0, "y": 0 } },
          { "type": "UiText", "text": "Level 2", "fontSize": 18, "alignment": 4 } ] } ] },
      { "name": "Music", "components": [ { "type": "UiRect" }, { "type": "UiToggle", "isOn": false },
                                          { "type": "UiSlider", "maxValue": 5, "value": 9 } ] } ] })");
  std::vector<std::string> errors;
  const auto parsed = engine::ParseObjectTemplate(node, "menu.json", "/templates/0", world.Types(),
                                                  world.Layers(), errors);
  ASSERT_TRUE(parsed) << (errors.empty() ? "" : errors.front());
  Object& menu = world.Instantiate(*parsed);

  Object* level = ui.FindElementByName("LoadLevelM1:2");
  ASSERT_NE(level, nullptr);
  int clicks = 0;
  level->GetComponent<UiButton>()->AddListener([&] { ++clicks; });
  EXPECT_TRUE(ui.ClickByName("LoadLevelM1:2"));
  EXPECT_EQ(clicks, 1);
  ASSERT_NE(level->GetComponent<UiButton>()->Label(), nullptr);
  EXPECT_EQ(level->GetComponent<UiButton>()->Label()->text, "Level 2");

  const engine::UiImage& image = *level->GetComponent<engine::UiImage>();
  EXPECT_FLOAT_EQ(image.color.b, 0.8f);
  // Alpha comes from its own field in the data, as color lists just red, green and blue.
  EXPECT_FLOAT_EQ(image.color.a, 0.5f);
  EXPECT_EQ(image.fillMethod, engine::UiFillMethod::Horizontal);
  // 640x360 reference on 1280x720: scale 2; bottom-right corner 10 reference pixels in.
  const engine::UiScreenRect r = ui.ScreenRectOf(*level);
  // The 100 by 50 size and the margin of 10 double to 200 by 100 and 20, which puts the corner at
  // 1060, 600.
  EXPECT_FLOAT_EQ(r.x, 1280 - 20 - 200);
  EXPECT_FLOAT_EQ(r.y, 720 - 20 - 100);
  ui.PointerPress(r.Center());
  ui.PointerRelease(r.Center());
  EXPECT_EQ(clicks, 2);

  Object* music = menu.Find("Music");
  EXPECT_FALSE(music->GetComponent<engine::UiToggle>()->IsOn());
  EXPECT_FLOAT_EQ(music->GetComponent<engine::UiSlider>()->Value(), 5.0f) << "clamped on creation";

  const auto bad = nlohmann::json::parse(R"({ "name": "Bad", "components": [
      { "type": "UiRect", "pivot": { "x": 0, "z": 1 } }, { "type": "UiText", "color": [1, 1] } ] })");
  errors.clear();
  // Both mistakes have to be reported from one parse; each message carries the path passed in,
  // extended with the component's index and the field, such as /templates/3/components/0/pivot/z
  // for the unknown key.
  EXPECT_FALSE(engine::ParseObjectTemplate(bad, "bad.json", "/templates/3", world.Types(),
                                           world.Layers(), errors));
  const std::string all = [&] {
    std::string joined;
    for (const auto& e : errors)
      joined += e + "\n";
    return joined;
  }();
  EXPECT_NE(all.find("/templates/3/components/0/pivot/z"), std::string::npos) << all;
  EXPECT_NE(all.find("/templates/3/components/1/color"), std::string::npos) << all;
}

}  // namespace
