/*
 * Marks every living enemy for the player with a marker or edge arrow, a health bar after a blow
 * and a dot on the map. OnStart draws the map's blocks and makes the first marks; after that
 * OnLateFrame does all the work, searching for new enemies twice a second and moving what exists.
 * Each frame makes two passes over marks_: the first counts the living and finds a fighter, the
 * second places elements, since their size and color depend on that count. Marks are hidden when
 * an enemy dies but never removed, so marks_ only grows.
 */
#include "game/ui/enemy_tracker.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_image.h"
#include "game/core/combat_target.h"
#include "game/core/tag_manager.h"
#include "game/heroes/player_manager.h"
#include "game/ui/overlay_elements.h"
#include "packages/character/third_person_camera.h"

namespace game::ui {

namespace {

constexpr double kRefreshSeconds = 0.5;  // how often the scene is searched for new enemies
constexpr float kPi = 3.14159265f;
const engine::Vec4 kMarkColor{1.0f, 0.25f, 0.2f, 0.95f};
const engine::Vec4 kStandOutColor{1.0f, 0.8f, 0.15f, 1.0f};
const engine::Vec4 kBarBackColor{0.05f, 0.05f, 0.08f, 0.8f};
const engine::Vec4 kBarFillColor{0.95f, 0.2f, 0.15f, 1.0f};
const engine::Vec4 kStreetColor{0.55f, 0.57f, 0.6f, 0.9f};
const engine::Vec4 kBlockColor{0.16f, 0.18f, 0.24f, 0.95f};
const engine::Vec4 kHeroColor{0.35f, 0.85f, 1.0f, 1.0f};
const engine::Vec2 kMarkSize{22.0f, 18.0f};
const engine::Vec2 kArrowSize{30.0f, 34.0f};
const engine::Vec2 kBarSize{64.0f, 9.0f};

// A mark outlives its enemy in marks_, so callers test the result for null before using it.
CombatTarget* TargetOf(const engine::Handle<engine::Component>& handle) {
  return engine::ComponentCast<CombatTarget>(handle.Get());
}

// Called every frame for each element, so it touches the object only when the state changes. An
// empty handle, such as the dot of a tracker without a map, is passed over.
void Show(const engine::Handle<engine::Object>& handle, bool shown) {
  if (engine::Object* o = handle.Get(); o != nullptr && o->ActiveSelf() != shown) {
    o->SetActive(shown);
  }
}

engine::UiImage* ImageOf(const engine::Handle<engine::Object>& handle) {
  engine::Object* o = handle.Get();
  return o != nullptr ? o->GetComponent<engine::UiImage>() : nullptr;
}

void Resize(const engine::Handle<engine::Object>& handle, const engine::Vec2& size) {
  if (engine::Object* o = handle.Get()) {
    if (auto* rect = o->GetComponent<engine::UiRect>()) rect->size = size;
  }
}

}  // namespace

void EnemyTracker::Fields(engine::FieldVisitor& fields) {
  fields.Field("map", map);
  fields.Field("mapCentreX", mapCentre.x);
  fields.Field("mapCentreZ", mapCentre.y);
  fields.Field("mapHalfSize", mapHalfSize);
  fields.Field("standOutBelow", standOutBelow);
  fields.Field("edgeMargin", edgeMargin);
  fields.Field("barShownFor", barShownFor);
  fields.Field("lookAtFightSeconds", lookAtFightSeconds);
}

void EnemyTracker::OnStart() {
  DrawMap();
  Refresh();
}

// Maps the world square around mapCentre to panel coordinates. With centre 0, half size 100 and a
// panel 200 wide, x = 50 gives 50 / 100 * 0.5 + 0.5 = 0.75, so 150. The clamp pins anything
// outside the square to the panel's border, and the floor of 1 on the half size prevents a
// division by zero.
engine::Vec2 EnemyTracker::MapPoint(const engine::Vec3& world, const engine::Vec2& panel) const {
  const float half = std::max(1.0f, mapHalfSize);
  return {std::clamp((world.x - mapCentre.x) / half * 0.5f + 0.5f, 0.0f, 1.0f) * panel.x,
          std::clamp((world.z - mapCentre.y) / half * 0.5f + 0.5f, 0.0f, 1.0f) * panel.y};
}

void EnemyTracker::DrawMap() {
  engine::Object* panel = map.Get();
  if (panel == nullptr) return;
  const auto* rect = panel->GetComponent<engine::UiRect>();
  if (rect == nullptr) return;
  const engine::Vec2 size = rect->size;
  if (auto* image = panel->GetComponent<engine::UiImage>()) image->color = kStreetColor;
  // The blocks between the streets: every building, flat from above.
  int n = 0;
  for (engine::Object* building : GetWorld().FindAllWithTag(TagManager::Building)) {
    const auto* box = building->GetComponent<engine::BoxCollider>();
    if (box == nullptr) continue;
    const engine::Vec3 at = building->GetTransform().Position();
    const engine::Vec3 extent = box->Size();
    const float perMetre = size.x / (2.0f * std::max(1.0f, mapHalfSize));
    // Depth has its own scale when the panel is not square. On a 200 by 100 panel showing 200
    // metres, a 20 by 10 metre building becomes 20 wide and 10 * 1 * 100 / 200 = 5 high, which
    // agrees with MapPoint.
    engine::Object& block =
        AddImage(*panel, "Block" + std::to_string(n++),
                 {extent.x * perMetre, extent.z * perMetre * size.y / size.x}, kBlockColor);
    block.GetComponent<engine::UiRect>()->anchoredPosition = MapPoint(at, size);
  }
  heroDot_ = &AddImage(*panel, "HeroDot", {14.0f, 16.0f}, kHeroColor, "arrow");
}

// Safe to repeat, because MarkFor returns the existing mark of a known enemy. CombatTarget is not
// itself a Component, hence the cast to get something a handle can hold.
void EnemyTracker::Refresh() {
  for (CombatTarget* target : GetWorld().FindComponents<CombatTarget>()) {
    if (auto* component = dynamic_cast<engine::Component*>(target)) MarkFor(*component);
  }
}

// The returned reference points into marks_, so the next new mark may invalidate it. Numbering by
// marks_.size() keeps element names distinct only as long as marks are never erased.
EnemyTracker::Mark& EnemyTracker::MarkFor(engine::Component& enemy) {
  for (Mark& m : marks_) {
    if (m.target.Get() == &enemy) return m;
  }
  const std::string n = std::to_string(marks_.size());
  Mark m;
  m.target = &enemy;
  m.marker = &AddImage(GetObject(), "EnemyMark" + n, kMarkSize, kMarkColor, "arrow");
  ImageOf(m.marker)->rotation = 180.0f;  // pointing down at the head
  m.arrow = &AddImage(GetObject(), "EnemyArrow" + n, kArrowSize, kMarkColor, "arrow");
  m.barBack = &AddImage(GetObject(), "EnemyBar" + n, kBarSize, kBarBackColor);
  engine::Object& fill = AddImage(GetObject(), "EnemyBarFill" + n, kBarSize, kBarFillColor);
  fill.GetComponent<engine::UiImage>()->fillMethod = engine::UiFillMethod::Horizontal;
  m.barFill = &fill;
  if (engine::Object* panel = map.Get()) {
    m.dot = &AddImage(*panel, "EnemyDot" + n, {9.0f, 9.0f}, kMarkColor, "circle");
  }
  marks_.push_back(m);
  return marks_.back();
}

void EnemyTracker::OnLateFrame() {
  const double now = GetWorld().GetTime().UnscaledTime();
  // Unscaled time keeps the search going while the game is paused.
  if (now >= nextRefresh_) {
    nextRefresh_ = now + kRefreshSeconds;
    Refresh();
  }
  const engine::Camera* camera = engine::Camera::Drawn(GetWorld());
  const OverlayFrame frame = OverlayFrame::Of(GetObject());
  tracked_ = 0;
  const CombatTarget* fighter = nullptr;
  for (const Mark& m : marks_) {
    const CombatTarget* t = TargetOf(m.target);
    if (t == nullptr || !t->IsTargetAlive()) continue;
    ++tracked_;
    if (t->IsFighting() && fighter == nullptr) fighter = t;
  }
  // A fight starts: a short look toward the one who starts it.
  if (fighter != nullptr && !fighting_ && lookAtFightSeconds > 0.0f) {
    if (auto* follow = GetWorld().FindComponent<packages::ThirdPersonCamera>()) {
      follow->LookToward(fighter->TargetPosition(), lookAtFightSeconds);
    }
  }
  // The look is triggered by the change from no fighter to one. A second enemy joining the fight
  // does not turn the camera again; a frame without any fighter arms it anew.
  fighting_ = fighter != nullptr;
  onScreen_ = 0;
  atEdge_ = 0;
  const bool standOut = tracked_ > 0 && tracked_ <= standOutBelow;
  const float pulse = 0.5f + 0.5f * std::sin(static_cast<float>(now) * 7.0f);
  const engine::Vec4 color = standOut ? kStandOutColor : kMarkColor;
  // The pulse goes from 0 to 1 and back about every 0.9 seconds (2 pi / 7), so the last enemies
  // swell between 1.35 and 1.55 times the usual size.
  const float grow = standOut ? 1.35f + 0.2f * pulse : 1.0f;
  const engine::Vec2 panelSize =
      map.Get() != nullptr && map.Get()->GetComponent<engine::UiRect>() != nullptr
          ? map.Get()->GetComponent<engine::UiRect>()->size
          : engine::Vec2(0.0f);
  const float margin = edgeMargin * frame.scale;
  for (Mark& m : marks_) {
    const CombatTarget* t = TargetOf(m.target);
    const bool alive = t != nullptr && t->IsTargetAlive();
    if (!alive) {
      for (auto* h : {&m.marker, &m.arrow, &m.barBack, &m.barFill, &m.dot})
        Show(*h, false);
      continue;
    }
    const engine::Vec3 feet = t->TargetPosition();
    const engine::Vec3 head = feet + engine::kUp * (t->TargetHeight() + 0.45f);
    // The map dot.
    Show(m.dot, true);
    if (engine::Object* dot = m.dot.Get()) {
      dot->GetComponent<engine::UiRect>()->anchoredPosition = MapPoint(feet, panelSize);
      dot->GetComponent<engine::UiRect>()->size = engine::Vec2(9.0f) * grow;
      dot->GetComponent<engine::UiImage>()->color = color;
    }
    // The map needs no camera, so the dot above is already updated when this skips the rest.
    if (camera == nullptr) continue;
    const auto pixel = ScreenPointOf(*camera, head, frame);
    const bool inside =
        pixel && pixel->x >= margin && pixel->x <= static_cast<float>(frame.screenWidth) - margin &&
        pixel->y >= margin && pixel->y <= static_cast<float>(frame.screenHeight) - margin;
    Show(m.marker, inside);
    Show(m.arrow, !inside);
    // A health bar once hurt, for a while after the last blow.
    const float health = t->HealthFraction();
    // Only a drop counts as a blow; healing just moves lastHealth. This runs for enemies off
    // screen too, so one hit out of view still shows its bar if it comes into view in time.
    if (health < m.lastHealth - 1e-4f) m.hurtAt = now;
    m.lastHealth = health;
    const bool bar = inside && m.hurtAt >= 0.0 && now - m.hurtAt < barShownFor;
    Show(m.barBack, bar);
    Show(m.barFill, bar);
    if (inside) {
      ++onScreen_;
      frame.Place(*m.marker.Get(), {pixel->x, pixel->y});
      Resize(m.marker, kMarkSize * grow);
      ImageOf(m.marker)->color = color;
      if (bar) {
        const engine::Vec2 at{pixel->x, pixel->y + 18.0f * frame.scale};
        frame.Place(*m.barBack.Get(), at);
        frame.Place(*m.barFill.Get(), at);
        ImageOf(m.barFill)->fillAmount = health;
      }
      continue;
    }
    // Off screen or behind: an arrow on the edge, pointing the way to turn.
    ++atEdge_;
    const engine::Transform& eye = camera->GetTransform();
    const engine::Vec3 to = head - eye.Position();
    // Uses the camera's own axes instead of the projected point, which is of no use behind the
    // camera. Up is negated because screen y grows downward.
    engine::Vec2 dir{glm::dot(to, eye.Right()), -glm::dot(to, eye.Up())};
    // An enemy straight behind and a little higher would otherwise get an arrow at the top edge,
    // as if it were ahead; down reads as "turn round".
    if (glm::dot(to, eye.Forward()) < 0.0f && std::abs(dir.x) < 1e-2f) dir = {0.0f, 1.0f};
    // A zero vector cannot be normalized.
    if (glm::length(dir) < 1e-4f) dir = {0.0f, 1.0f};
    dir = glm::normalize(dir);
    const engine::Vec2 centre{static_cast<float>(frame.screenWidth) * 0.5f,
                              static_cast<float>(frame.screenHeight) * 0.5f};
    const engine::Vec2 half{std::max(1.0f, centre.x - margin), std::max(1.0f, centre.y - margin)};
    // Distance from the centre to the nearer border along dir. On a 1920 by 1080 screen with
    // margin 40, half is (920, 500); for dir (0.6, 0.8) the smaller of 1533 and 625 wins, so the
    // arrow sits 375 right of and 500 below the centre.
    const float reach = std::min(half.x / std::max(1e-4f, std::abs(dir.x)),
                                 half.y / std::max(1e-4f, std::abs(dir.y)));
    frame.Place(*m.arrow.Get(), centre + dir * reach);
    Resize(m.arrow, kArrowSize * grow);
    if (engine::UiImage* image = ImageOf(m.arrow)) {
      // Zero is up and angles grow clockwise: right (1, 0) gives 90 and down (0, 1) gives 180, the
      // same turn the marker uses to point down.
      image->rotation = std::atan2(dir.x, -dir.y) * 180.0f / kPi;
      image->color = color;
    }
  }
  // The hero on the map, pointing the way the camera looks.
  if (engine::Object* dot = heroDot_.Get()) {
    if (!roster_) roster_ = GetWorld().FindComponent<PlayerManager>();
    PlayerManager* roster = roster_.Get();
    // Asked each frame because the current form can change; only the roster is kept.
    const engine::Transform* hero = roster != nullptr ? roster->GetCurrentPlayer() : nullptr;
    dot->SetActive(hero != nullptr);
    if (hero != nullptr) {
      dot->GetComponent<engine::UiRect>()->anchoredPosition = MapPoint(hero->Position(), panelSize);
      engine::Vec3 look = camera != nullptr ? camera->GetTransform().Forward() : hero->Forward();
      // Looking along +Z gives 0, up on the map, and along +X gives 90, to the right.
      dot->GetComponent<engine::UiImage>()->rotation = std::atan2(look.x, look.z) * 180.0f / kPi;
    }
  }
}

}  // namespace game::ui
