/*
 * Turns each reported hit into a brief slowdown and a floating number, then plays both out frame
 * by frame. OnHit starts or lengthens the hold and records the number; OnLateFrame ends the hold
 * and moves, fades and destroys the numbers. Both work in unscaled time, because scaled time
 * nearly stands still during a hold.
 */
#include "game/ui/hit_feedback.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_text.h"
#include "game/ui/overlay_elements.h"

namespace game::ui {

namespace {

const engine::Vec4 kHitColor{1.0f, 0.95f, 0.55f, 1.0f};
const engine::Vec4 kKillColor{1.0f, 0.45f, 0.2f, 1.0f};

}  // namespace

void HitFeedback::Fields(engine::FieldVisitor& fields) {
  fields.Field("hitStopSeconds", hitStopSeconds);
  fields.Field("killStopSeconds", killStopSeconds);
  fields.Field("hitStopScale", hitStopScale);
  fields.Field("numberSeconds", numberSeconds);
  fields.Field("numberRisePx", numberRisePx);
  fields.Field("killEffect", killEffect);
}

void HitFeedback::OnHit(const HitReport& hit) {
  engine::Time& time = GetWorld().GetTime();
  const double now = time.UnscaledTime();
  // Hold the game, unless it is paused (or already held: a second blow lengthens the hold).
  if (time.TimeScale() >= 1.0f || holdUntil_ > 0.0) {
    time.SetTimeScale(hitStopScale);
    // The later end wins, so a light blow can't shorten a killing blow's hold: with the defaults a
    // kill at 10.00 holds until 10.12, and a plain hit at 10.02, due to end at 10.07, changes
    // nothing.
    holdUntil_ = std::max(holdUntil_, now + (hit.killed ? killStopSeconds : hitStopSeconds));
  }
  engine::UiText& text = AddText(GetObject(), "Damage" + std::to_string(made_++), {160.0f, 60.0f},
                                 hit.killed ? 46.0f : 32.0f, hit.killed ? kKillColor : kHitColor);
  text.text = std::to_string(static_cast<int>(std::lround(hit.damage)));
  numbers_.push_back({&text.GetObject(), hit.at + engine::kUp * 0.4f, now, hit.killed});
  if (hit.killed) effects_.Show(*this, killEffect, hit.at, engine::kIdentity, 0.0f);
}

void HitFeedback::OnLateFrame() {
  engine::Time& time = GetWorld().GetTime();
  const double now = time.UnscaledTime();
  if (holdUntil_ > 0.0 && now >= holdUntil_) {
    holdUntil_ = 0.0;
    // A pause pressed during the hold set 0: that stays.
    if (time.TimeScale() > 0.0f) time.SetTimeScale(1.0f);
  }
  const engine::Camera* camera = engine::Camera::Main(GetWorld());
  const OverlayFrame frame = OverlayFrame::Of(GetObject());
  for (Number& n : numbers_) {
    engine::Object* element = n.element.Get();
    if (element == nullptr) continue;
    // Age runs from 0 to 1 over numberSeconds; the 0.05 floor prevents a division by zero.
    const float age = static_cast<float>((now - n.shownAt) / std::max(0.05f, numberSeconds));
    if (age >= 1.0f || camera == nullptr) {
      GetWorld().Destroy(*element);
      continue;
    }
    const auto pixel = ScreenPointOf(*camera, n.at, frame);
    // A number without a screen point is only hidden: it keeps ageing and can reappear.
    element->SetActive(pixel.has_value());
    if (!pixel) continue;
    // Up fast, then slower; a killing blow's number swells a little first.
    const float rise = numberRisePx * frame.scale * (1.0f - (1.0f - age) * (1.0f - age));
    // At age 0.5 the rise is 0.75 of numberRisePx, 52.5 of the default 70.
    frame.Place(*element, {pixel->x, pixel->y - rise});
    if (auto* text = element->GetComponent<engine::UiText>()) {
      // Opaque until age 0.6, then a linear fade: alpha 0.5 at age 0.8.
      text->color.a = age < 0.6f ? 1.0f : (1.0f - age) / 0.4f;
      if (n.killing) text->fontSize = 46.0f * (1.0f + 0.3f * std::max(0.0f, 0.3f - age) / 0.3f);
    }
  }
  // Entries are erased after the loop, since erasing inside it would invalidate the iteration.
  std::erase_if(numbers_, [](const Number& n) { return n.element.Get() == nullptr; });
}

}  // namespace game::ui
