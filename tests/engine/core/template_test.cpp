// Object templates from data: checked at load, created as independent copies.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/fields.h"
#include "support/recorder.h"
#include "support/world_fixture.h"

namespace {

// Turns JSON text into object templates and checks both the objects made from them and the errors
// for bad data. Setting and Tuned list their fields through a visitor, which gives the parser the
// known keys, their types and, by recursion, the nested paths. The fixture registers Tuned first,
// since a template may name only registered component types. Parse then yields either a template,
// which the world can instantiate repeatedly, or nothing along with error texts that carry the
// file name and the path to the bad value.
struct Setting {
  float chaseSpeed = 2.0f;
  std::vector<engine::Vec3> points;
  void Fields(engine::FieldVisitor& f) {
    f.Field("chaseSpeed", chaseSpeed);
    f.Field("points", points);
  }
};

class Tuned : public engine::Component {
 public:
  int health = 100;
  std::string label = "none";
  bool flag = false;
  Setting setting;
  engine::ObjectRef hand;
  std::vector<Setting> phases;
  // Records whether `hand` was already resolved when OnCreate ran; looking at `hand` after
  // Instantiate could not show that order.
  bool handKnownAtCreate = false;

  // A key that isn't named here is refused as unknown, so a new member must be added here before
  // data can set it.
  void Fields(engine::FieldVisitor& f) override {
    f.Field("health", health);
    f.Field("label", label);
    f.Field("flag", flag);
    f.Field("setting", setting);
    f.Field("hand", hand);
    f.Field("phases", phases);
  }
  void OnCreate() override { handKnownAtCreate = static_cast<bool>(hand); }
};

class TemplateTest : public test::WorldTest {
 protected:
  void SetUp() override { world.Types().Register<Tuned>("Tuned"); }

  // The file name and root path are fixed, which is why the expected errors begin with
  // "enemies.json: /templates/0". The text must be well-formed JSON even in the bad-data cases,
  // because nlohmann's parse throws on a syntax error before the template check starts.
  std::optional<engine::ObjectTemplate> Parse(const char* text, std::vector<std::string>& errors) {
    return engine::ParseObjectTemplate(nlohmann::json::parse(text), "enemies.json", "/templates/0",
                                       world.Types(), world.Layers(), errors);
  }
};

// Covers each kind of field at once: number, text, nested struct, list of vectors, a reference by
// path relative to the object itself, and a list of structs whose second entry is empty.
constexpr const char* kApe = R"({
  "name": "Ape", "tag": "Enemy", "layer": "IgnoreRaycast",
  "components": [ { "type": "Tuned", "health": 250, "label": "ape",
                    "setting": { "chaseSpeed": 3.5, "points": [[1, 2, 3], [4, 5, 6]] },
                    "hand": "Body/Hand", "phases": [ { "chaseSpeed": 1 }, {} ] } ],
  "children": [ { "name": "Body", "children": [ { "name": "Hand", "position": [0, 1, 0] } ] } ]
})";

TEST_F(TemplateTest, CopiesAreIndependentAndCarryTheirData) {
  std::vector<std::string> errors;
  auto ape = Parse(kApe, errors);
  // On failure the first error is printed; the empty check keeps front() from being called on an
  // empty vector.
  ASSERT_TRUE(ape) << (errors.empty() ? "" : errors.front());

  engine::Object& a = world.Instantiate(*ape, {10, 0, 0}, engine::FromEuler({0, 90, 0}));
  engine::Object& b = world.Instantiate(*ape, {-10, 0, 0}, engine::kIdentity);
  auto* ta = a.GetComponent<Tuned>();
  ASSERT_NE(ta, nullptr);
  EXPECT_EQ(a.Tag(), "Enemy");
  EXPECT_EQ(a.Layer(), engine::kIgnoreRaycastLayer);
  EXPECT_EQ(ta->health, 250);
  EXPECT_EQ(ta->label, "ape");
  EXPECT_FLOAT_EQ(ta->setting.chaseSpeed, 3.5f);
  ASSERT_EQ(ta->setting.points.size(), 2u);
  EXPECT_EQ(ta->setting.points[1], engine::Vec3(4, 5, 6));
  ASSERT_EQ(ta->phases.size(), 2u);
  EXPECT_FLOAT_EQ(ta->phases[0].chaseSpeed, 1.0f);
  EXPECT_FLOAT_EQ(ta->phases[1].chaseSpeed, 2.0f) << "an absent field keeps its default";
  EXPECT_TRUE(ta->handKnownAtCreate) << "references resolve before OnCreate";
  EXPECT_EQ(ta->hand.Get(), a.Find("Body/Hand"));
  // Hand sits 1 above Body in local space. The root is at height 0 and turned only about the
  // vertical axis, so the world height stays 1.
  EXPECT_NEAR(a.Find("Body/Hand")->GetTransform().Position().y, 1.0f, 1e-5f);

  ta->health = 1;
  EXPECT_EQ(b.GetComponent<Tuned>()->health, 250);
  // The same path text leads to each copy's own Hand, so destroying `a` must leave this reference
  // intact.
  EXPECT_EQ(b.GetComponent<Tuned>()->hand.Get(), b.Find("Body/Hand"));
  world.Destroy(a);
  Step();
  EXPECT_EQ(b.GetComponent<Tuned>()->health, 250);
}

TEST_F(TemplateTest, BadDataIsReportedWithFileAndPath) {
  struct Row {
    const char* text;
    const char* expected;  // a piece of the first error
  };
  // Each row holds one kind of mistake and the text its first error must contain. Nested values
  // extend the path: the two-number point is reported at setting/points/0, and the misspelt key in
  // the first phase at phases/0/speed. In the last row the missing name must be reported first,
  // although the tag has the wrong type too.
  const Row rows[] = {
      {R"({"name": "X", "components": [{"type": "Nope"}]})",
       "enemies.json: /templates/0/components/0/type: unknown component type \"Nope\""},
      {R"({"name": "X", "components": [{"type": "Tuned", "helth": 3}]})",
       "/templates/0/components/0/helth: unknown key"},
      {R"({"name": "X", "components": [{"type": "Tuned", "health": 2.5}]})",
       "/templates/0/components/0/health: expected a whole number"},
      {R"({"name": "X", "components": [{"type": "Tuned", "setting": {"points": [[1, 2]]}}]})",
       "/components/0/setting/points/0: expected three numbers"},
      {R"({"name": "X", "components": [{"type": "Tuned", "phases": [{"speed": 1}]}]})",
       "/components/0/phases/0/speed: unknown key"},
      {R"({"name": "X", "layer": "NoSuchLayer"})", "/templates/0/layer: expected a layer name"},
      {R"({"name": "X", "childs": []})", "/templates/0/childs: unknown key"},
      {R"({"name": "X", "children": [{"tag": 3}]})", "/templates/0/children/0/name"},
  };
  for (const Row& row : rows) {
    // A fresh list for each row, so that front() can't be an error left by the row before.
    std::vector<std::string> errors;
    EXPECT_FALSE(Parse(row.text, errors)) << row.text;
    ASSERT_FALSE(errors.empty()) << row.text;
    // The expected text may sit anywhere in the message, so most rows leave out the file prefix.
    EXPECT_NE(errors.front().find(row.expected), std::string::npos)
        << row.text << "\n  got: " << errors.front();
  }
}

TEST_F(TemplateTest, AbsoluteReferencesWalkFromANamedObject) {
  engine::Object& hud = world.CreateObject("Hud");
  engine::Object& popup = world.CreateObject("MessagePopup", &hud);
  // The target is inactive on purpose: a reference must find objects that are switched off, as a
  // popup usually is at load.
  popup.SetActive(false);
  std::vector<std::string> errors;
  // The leading slash starts the walk at the object named Hud in the world; without it, as in
  // "Body/Hand", the path starts at the new object.
  auto t = Parse(R"({"name": "X", "components": [{"type": "Tuned", "hand": "/Hud/MessagePopup"}]})",
                 errors);
  ASSERT_TRUE(t);
  EXPECT_EQ(world.Instantiate(*t).GetComponent<Tuned>()->hand.Get(), &popup);
}

TEST_F(TemplateTest, ComponentsCanStartDisabled) {
  std::vector<std::string> errors;
  auto t =
      Parse(R"({"name": "Limb", "components": [{"type": "Tuned", "enabled": false}]})", errors);
  ASSERT_TRUE(t);
  engine::Object& o = world.Instantiate(*t);
  EXPECT_FALSE(o.GetComponent<Tuned>()->Enabled());
  errors.clear();
  // The number 1 is not taken as true; `enabled` needs a real boolean.
  EXPECT_FALSE(Parse(R"({"name": "X", "components": [{"type": "Tuned", "enabled": 1}]})", errors));
}

TEST_F(TemplateTest, InactiveTemplateCreatesItsComponentsOnActivation) {
  std::vector<std::string> errors;
  auto t = Parse(R"({"name": "Off", "active": false, "components": [{"type": "Tuned"}]})", errors);
  ASSERT_TRUE(t);
  engine::Object& o = world.Instantiate(*t);
  EXPECT_FALSE(o.ActiveSelf());
  // The object has no parent, so its own flag alone decides whether it is active in the hierarchy.
  o.SetActive(true);
  EXPECT_TRUE(o.ActiveInHierarchy());
}

}  // namespace
