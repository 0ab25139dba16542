#include "engine/render/figure_renderer.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/animation/animator.h"
#include "engine/core/fields.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/render_system.h"

namespace engine {

namespace {

Mat4 PitchForward(float degrees) {  // tilts the up axis towards +Z
  return glm::rotate(Mat4(1.0f), glm::radians(degrees), Vec3(1.0f, 0.0f, 0.0f));
}
Mat4 Roll(float degrees) {
  return glm::rotate(Mat4(1.0f), glm::radians(degrees), Vec3(0.0f, 0.0f, 1.0f));
}
Mat4 Move(const Vec3& offset) {
  return glm::translate(Mat4(1.0f), offset);
}

// A box hanging from a joint frame: `length` down the frame's -Y, centred on it.
FigurePart Hanging(const Mat4& joint, float length, float thickness, float depth, Vec3 color) {
  FigurePart part;
  part.world =
      glm::scale(joint * Move(Vec3(0.0f, -length * 0.5f, 0.0f)), Vec3(thickness, length, depth));
  part.color = color;
  return part;
}

}  // namespace

void FigureStyle::Fields(FieldVisitor& fields) {
  fields.Field("height", height);
  fields.Field("bulk", bulk);
  fields.Field("armScale", armScale);
  fields.Field("headScale", headScale);
  fields.Field("headColor", headColor);
  fields.Field("bodyColor", bodyColor);
  fields.Field("armColor", armColor);
  fields.Field("legColor", legColor);
}

FigureAction FigureRenderer::LocomotionAction() const {
  if (speed_ >= runSpeed) return FigureAction::Run;
  if (speed_ >= walkSpeed) return FigureAction::Walk;
  return FigureAction::Idle;
}

namespace {

// A strike or reaction shown on its own layer (an upper-body attack layer, say) over the body's.
bool OverridesBody(FigureAction action) {
  return action == FigureAction::Punch || action == FigureAction::Kick ||
         action == FigureAction::Throw || action == FigureAction::Hit;
}

}  // namespace

const Animator* FigureRenderer::PosingAnimator() const {
  if (animatorObject.path.empty()) return GetComponent<Animator>();
  const Object* source = animatorObject.Get();
  return source != nullptr ? source->GetComponent<Animator>() : nullptr;
}

FigureAction FigureRenderer::CurrentAction() const {
  const Animator* animator = PosingAnimator();
  if (animator != nullptr && animator->Enabled() && animator->Controller() != nullptr &&
      animatorLayer < animator->LayerCount()) {
    for (int upper = animator->LayerCount() - 1; upper > animatorLayer; --upper) {
      if (animator->GetLayerWeight(upper) <= 0.0f) continue;
      auto action = FindAction(animator->GetCurrentStateName(upper));
      if (action && OverridesBody(*action)) return *action;
    }
    if (auto action = FindAction(animator->GetCurrentStateName(animatorLayer))) return *action;
  }
  return LocomotionAction();
}

FigurePose FigureRenderer::CurrentPose() const {
  const Animator* animator = PosingAnimator();
  if (animator != nullptr && animator->Enabled() && animator->Controller() != nullptr &&
      animatorLayer >= 0 && animatorLayer < animator->LayerCount()) {
    // The topmost weighted layer above ours that plays a strike shows it.
    for (int upper = animator->LayerCount() - 1; upper > animatorLayer; --upper) {
      if (animator->GetLayerWeight(upper) <= 0.0f) continue;
      const AnimatorLayerPose top = animator->GetLayerPose(upper);
      if (auto action = FindAction(top.currentState); action && OverridesBody(*action)) {
        return PoseFor(*action, top.normalizedTime);
      }
    }
    const AnimatorLayerPose layer = animator->GetLayerPose(animatorLayer);
    if (auto action = FindAction(layer.currentState)) {
      const FigurePose current = PoseFor(*action, layer.normalizedTime);
      if (layer.previousState.empty() || layer.blendWeight >= 1.0f) return current;
      // The state fading out: its clip time stands in for its cycles (clips are about a second).
      const FigureAction previous = FindAction(layer.previousState).value_or(LocomotionAction());
      return BlendPoses(PoseFor(previous, layer.previousClipTimeS), current, layer.blendWeight);
    }
  }
  const FigureAction action = LocomotionAction();
  return PoseFor(action, action == FigureAction::Idle ? idleTime_ * 0.3f : cycle_);
}

void FigureRenderer::AppendParts(const FigurePose& pose, std::vector<FigurePart>& parts) const {
  const float h = std::max(0.05f, style.height);
  const float bulk = std::max(0.05f, style.bulk);
  const float legLength = 0.47f * h;
  const float torsoLength = 0.35f * h;
  const float headSize = 0.13f * h * style.headScale;
  const float armLength = 0.36f * h * style.armScale;
  const float torsoWidth = 0.27f * h * bulk;
  const float torsoDepth = 0.15f * h * bulk;
  const float armThickness = 0.075f * h * bulk;
  const float legThickness = 0.095f * h * bulk;
  const float footHeight = 0.04f * h;

  const Mat4 root = GetTransform().LocalToWorld();
  const Mat4 body = root * PitchForward(pose.bodyPitch) * Move(Vec3(0.0f, pose.bodyLift * h, 0.0f));
  const Mat4 hips = body * Move(Vec3(0.0f, legLength, 0.0f));
  const Mat4 torso = hips * PitchForward(pose.torsoPitch);

  FigurePart chest;
  chest.world = glm::scale(torso * Move(Vec3(0.0f, torsoLength * 0.5f, 0.0f)),
                           Vec3(torsoWidth, torsoLength, torsoDepth));
  chest.color = style.bodyColor;
  parts.push_back(chest);

  FigurePart head;
  const Mat4 neck =
      torso * Move(Vec3(0.0f, torsoLength + 0.05f * h, 0.0f)) * PitchForward(pose.headPitch);
  head.world = glm::scale(neck * Move(Vec3(0.0f, headSize * 0.5f, 0.0f)),
                          Vec3(headSize * 0.85f, headSize, headSize * 0.9f));
  head.color = style.headColor;
  parts.push_back(head);

  for (int side = 0; side < 2; ++side) {
    const std::size_t i = static_cast<std::size_t>(side);
    const float sign = side == 0 ? -1.0f : 1.0f;  // left is towards -X

    const Mat4 shoulder = torso *
                          Move(Vec3(sign * (torsoWidth + armThickness) * 0.5f,
                                    torsoLength - armThickness * 0.5f, 0.0f)) *
                          Roll(sign * pose.shoulderRoll[i]) * PitchForward(-pose.shoulderPitch[i]);
    const float upperArm = armLength * 0.5f;
    parts.push_back(Hanging(shoulder, upperArm, armThickness, armThickness, style.armColor));
    const Mat4 elbow = shoulder * Move(Vec3(0.0f, -upperArm, 0.0f)) * PitchForward(-pose.elbow[i]);
    parts.push_back(Hanging(elbow, armLength - upperArm, armThickness * 0.9f, armThickness * 0.9f,
                            style.headColor * 0.5f + style.armColor * 0.5f));

    const Mat4 hip = hips * Move(Vec3(sign * torsoWidth * 0.25f, 0.0f, 0.0f)) *
                     Roll(sign * pose.hipRoll[i]) * PitchForward(-pose.hipPitch[i]);
    const float upperLeg = legLength * 0.5f;
    parts.push_back(Hanging(hip, upperLeg, legThickness, legThickness, style.legColor));
    const Mat4 knee = hip * Move(Vec3(0.0f, -upperLeg, 0.0f)) * PitchForward(pose.knee[i]);
    const float lowerLeg = legLength - upperLeg - footHeight;
    parts.push_back(
        Hanging(knee, lowerLeg, legThickness * 0.9f, legThickness * 0.9f, style.legColor));
    FigurePart foot;
    foot.world =
        glm::scale(knee * Move(Vec3(0.0f, -lowerLeg - footHeight * 0.5f, legThickness * 0.35f)),
                   Vec3(legThickness, footHeight, legThickness * 1.7f));
    foot.color = style.legColor * 0.55f;
    parts.push_back(foot);
  }
}

void FigureRenderer::Fields(FieldVisitor& fields) {
  fields.Field("style", style);
  fields.Field("animatorLayer", animatorLayer);
  fields.Field("walkSpeed", walkSpeed);
  fields.Field("runSpeed", runSpeed);
  fields.Field("strideLength", strideLength);
  fields.Field("castShadows", castShadows);
  fields.Field("animatorObject", animatorObject);
}

void FigureRenderer::OnEnable() {
  measured_ = false;
  speed_ = 0.0f;
  if (RenderSystem* render = GetWorld().GetSystem<RenderSystem>())
    render->Registry().figures.Add(*this);
}

void FigureRenderer::OnDisable() {
  if (RenderSystem* render = GetWorld().GetSystem<RenderSystem>()) {
    render->Registry().figures.Remove(*this);
  }
}

void FigureRenderer::OnLateFrame() {
  const float dt = GetWorld().GetTime().DeltaTime();
  const Vec3 position = GetTransform().Position();
  if (!measured_) {
    lastPosition_ = position;
    measured_ = true;
    return;
  }
  if (dt <= 0.0f) return;  // paused: keep the pose as it is
  Vec3 moved = position - lastPosition_;
  moved.y = 0.0f;
  lastPosition_ = position;
  const float distance = Length(moved);
  const float instant = distance / dt;
  // Smoothed over about a tenth of a second so a frame's hitch does not flip walk and idle.
  const float blend = std::min(1.0f, dt / 0.1f);
  speed_ += (instant - speed_) * blend;
  cycle_ += distance / std::max(0.1f, strideLength);
  idleTime_ += dt;
}

}  // namespace engine
