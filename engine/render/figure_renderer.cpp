/*
 * Turns a character's state into placed, coloured parts for drawing. CurrentPose takes joint
 * angles from an animator's layers, or from the measured speed when they name no action; Build
 * turns the angles into joint matrices, and AppendParts emits boxes or a named model's parts on
 * them, then adds recoil and flash. OnLateFrame first puts carried objects on the joints, then
 * measures movement to advance the speed, stride, flash and recoil that later poses and parts
 * read. OnEnable registers the figure with the render system and OnDisable removes it.
 */
#include "engine/render/figure_renderer.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/animation/animator.h"
#include "engine/core/fields.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/primitive_mesh.h"
#include "engine/render/render_system.h"

namespace engine {

namespace {

// A limb hangs along -Y, so the same positive turn carries it towards -Z. That is why Build
// negates shoulder, elbow and hip pitch to swing them forward, but passes the knee as it is to
// fold the lower leg back.
Mat4 PitchForward(float degrees) {  // tilts the up axis towards +Z
  return glm::rotate(Mat4(1.0f), glm::radians(degrees), Vec3(1.0f, 0.0f, 0.0f));
}
// A positive angle carries a hanging limb towards +X, outwards on the right side; Build flips the
// sign for the left.
Mat4 Roll(float degrees) {
  return glm::rotate(Mat4(1.0f), glm::radians(degrees), Vec3(0.0f, 0.0f, 1.0f));
}
Mat4 Move(const Vec3& offset) {
  return glm::translate(Mat4(1.0f), offset);
}

// A box hanging from a joint frame: `length` down the frame's -Y, centred on it.
FigurePart Hanging(const Mat4& joint, float length, float thickness, float depth, Vec3 color) {
  FigurePart part;
  // The scale is applied first, so it sizes the box without stretching the offset. A length of 0.4
  // puts the centre 0.2 below the joint and the top face at the joint itself.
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
  fields.Field("hairColor", hairColor);
  fields.Field("shoeColor", shoeColor);
  fields.Field("accentColor", accentColor);
}

FigureAction FigureRenderer::LocomotionAction() const {
  // Run is tested before walk because a running speed normally passes the walk threshold as well.
  if (speed_ >= runSpeed) return FigureAction::Run;
  if (speed_ >= walkSpeed) return FigureAction::Walk;
  return FigureAction::Idle;
}

namespace {

// A strike or reaction shown on its own layer (an upper-body attack layer, say) over the body's.
bool OverridesBody(FigureAction action) {
  // Death, jumping, flying, climbing and the locomotion cycles are left out, so an upper layer in
  // such a state does not hide what the body's layer is doing.
  return action == FigureAction::Punch || action == FigureAction::Kick ||
         action == FigureAction::Throw || action == FigureAction::Hit ||
         action == FigureAction::Aim || action == FigureAction::Lift ||
         action == FigureAction::Hold;
}

}  // namespace

const Animator* FigureRenderer::PosingAnimator() const {
  // With no path set, the animator on this same object is used. A path that resolves to nothing
  // gives null without trying the own animator, and the figure then poses by its speed.
  if (animatorObject.path.empty()) return GetComponent<Animator>();
  const Object* source = animatorObject.Get();
  return source != nullptr ? source->GetComponent<Animator>() : nullptr;
}

// Searches the layers from the top down as CurrentPose does, but returns the action alone. A
// change to the choice in one has to be made in the other, or the reported action and the visible
// pose drift apart.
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
        // The strike takes over the whole pose, legs included, and is not scaled by the layer's
        // weight; a weight just above 0 is enough.
        return PoseFor(*action, top.normalizedTime);
      }
    }
    const AnimatorLayerPose layer = animator->GetLayerPose(animatorLayer);
    if (auto action = FindAction(layer.currentState)) {
      const FigurePose current = PoseFor(*action, layer.normalizedTime);
      // With no state fading out, or with the fade complete, the second pose would add nothing, so
      // it is not computed.
      if (layer.previousState.empty() || layer.blendWeight >= 1.0f) return current;
      // The state fading out: its clip time stands in for its cycles (clips are about a second).
      const FigureAction previous = FindAction(layer.previousState).value_or(LocomotionAction());
      // The blend weight belongs to the incoming state: at 0.25 the result is still three quarters
      // of the previous pose.
      return BlendPoses(PoseFor(previous, layer.previousClipTimeS), current, layer.blendWeight);
    }
  }
  const FigureAction action = LocomotionAction();
  // Idle runs on seconds at 0.3 cycles each, about 3.3 seconds per breath. Walk and run use
  // cycle_, which grows with the distance covered, so the feet keep step with the ground at any
  // speed.
  return PoseFor(action, action == FigureAction::Idle ? idleTime_ * 0.3f : cycle_);
}

// Measures and joint frames of one pose, built on request and not stored. Each frame has its
// origin at the joint; arms and legs extend down its -Y, torso and head up its +Y. The frames
// include the object's own transform, while the lengths are in its local units.
struct FigureRenderer::Skeleton {
  float legLength, torsoLength, headSize, armLength, upperArm, upperLeg, lowerLeg;
  float torsoWidth, torsoDepth, armThickness, legThickness, footHeight;
  Mat4 root, hips, torso, neck;
  Mat4 shoulder[2], elbow[2], hand[2], hip[2], knee[2], foot[2];  // 0 left, 1 right
};

FigureRenderer::Skeleton FigureRenderer::Build(const FigurePose& pose) const {
  Skeleton k;
  // The floor keeps a zero or negative height from collapsing the body or turning it inside out;
  // bulk gets the same.
  const float h = std::max(0.05f, style.height);
  const float bulk = std::max(0.05f, style.bulk);
  k.legLength = 0.47f * h;
  k.torsoLength = 0.35f * h;
  k.headSize = 0.13f * h * style.headScale;
  k.armLength = 0.36f * h * style.armScale;
  k.torsoWidth = 0.27f * h * bulk;
  k.torsoDepth = 0.15f * h * bulk;
  k.armThickness = 0.075f * h * bulk;
  k.legThickness = 0.095f * h * bulk;
  k.footHeight = 0.04f * h;
  k.upperArm = k.armLength * 0.5f;
  k.upperLeg = k.legLength * 0.5f;
  // Taking the foot out of the lower leg makes the parts add up to the hip height, so straight
  // legs put the soles at the figure's origin. At height 1.8 that is 0.423 + 0.351 + 0.072 =
  // 0.846.
  k.lowerLeg = k.legLength - k.upperLeg - k.footHeight;

  k.root = GetTransform().LocalToWorld();
  const Mat4 body =
      k.root * PitchForward(pose.bodyPitch) * Move(Vec3(0.0f, pose.bodyLift * h, 0.0f));
  k.hips = body * Move(Vec3(0.0f, k.legLength, 0.0f));
  const Mat4& hips = k.hips;
  // Only the neck and shoulders build on the torso frame. The legs start from the hips, so leaning
  // does not drag them along.
  k.torso = hips * PitchForward(pose.torsoPitch);
  k.neck =
      k.torso * Move(Vec3(0.0f, k.torsoLength + 0.05f * h, 0.0f)) * PitchForward(pose.headPitch);
  for (int side = 0; side < 2; ++side) {
    const std::size_t i = static_cast<std::size_t>(side);
    const float sign = side == 0 ? -1.0f : 1.0f;  // left is towards -X
    // Half the torso plus half the arm places the arm flush against the chest's side: 0.1725 from
    // the middle for height and bulk 1. The pitch acts on the arm before the roll, so the roll
    // tilts an arm that has already swung.
    k.shoulder[i] = k.torso *
                    Move(Vec3(sign * (k.torsoWidth + k.armThickness) * 0.5f,
                              k.torsoLength - k.armThickness * 0.5f, 0.0f)) *
                    Roll(sign * pose.shoulderRoll[i]) * PitchForward(-pose.shoulderPitch[i]);
    k.elbow[i] = k.shoulder[i] * Move(Vec3(0.0f, -k.upperArm, 0.0f)) * PitchForward(-pose.elbow[i]);
    k.hand[i] = k.elbow[i] * Move(Vec3(0.0f, -(k.armLength - k.upperArm), 0.0f));
    k.hip[i] = hips * Move(Vec3(sign * k.torsoWidth * 0.25f, 0.0f, 0.0f)) *
               Roll(sign * pose.hipRoll[i]) * PitchForward(-pose.hipPitch[i]);
    k.knee[i] = k.hip[i] * Move(Vec3(0.0f, -k.upperLeg, 0.0f)) * PitchForward(pose.knee[i]);
    k.foot[i] = k.knee[i] * Move(Vec3(0.0f, -k.lowerLeg, 0.0f));
  }
  return k;
}

void FigureRenderer::Flash(const Vec3& color, float strength, float seconds) {
  flashColor_ = color;
  flashAmount_ = std::clamp(strength, 0.0f, 1.0f);
  // The rate brings the amount to 0 in the given time: strength 0.8 over 0.5 seconds fades by 1.6
  // a second. A zero or negative time avoids the division and gets a rate so steep that the next
  // ordinary frame ends the flash.
  flashFadePerS_ = seconds > 0.0f ? flashAmount_ / seconds : flashAmount_ * 1e6f;
}

void FigureRenderer::Recoil(const Vec3& offset, float seconds) {
  recoil_ = offset;
  // The minimum of a millisecond keeps RecoilOffset from dividing by zero. A new recoil replaces
  // the running one and does not add to it.
  recoilSeconds_ = std::max(seconds, 1e-3f);
  recoilAge_ = 0.0f;
}

Vec3 FigureRenderer::RecoilOffset() const {
  if (recoilAge_ >= recoilSeconds_) return Vec3(0.0f);
  const float left = 1.0f - recoilAge_ / recoilSeconds_;
  // Squaring the remaining share makes most of the return happen early: half way through the time
  // only a quarter of the offset is left.
  return recoil_ * (left * left);  // out at once, back easing in
}

void FigureRenderer::AppendParts(const FigurePose& pose, std::vector<FigurePart>& parts) const {
  // Remembers where this figure's parts begin, so entries already in the list are neither shifted
  // nor tinted.
  const std::size_t first = parts.size();
  AppendBoxes(pose, parts);
  const Vec3 shift = RecoilOffset();
  for (std::size_t i = first; i < parts.size(); ++i) {
    // Multiplying from the left moves the part along world axes, whichever way the figure faces.
    // The skeleton itself is untouched, so carried objects do not get this shift.
    parts[i].world = glm::translate(Mat4(1.0f), shift) * parts[i].world;
    if (flashAmount_ > 0.0f) parts[i].color += (flashColor_ - parts[i].color) * flashAmount_;
  }
}

void FigureRenderer::AppendBoxes(const FigurePose& pose, std::vector<FigurePart>& parts) const {
  const Skeleton k = Build(pose);
  // A model replaces the boxes entirely. A name the library does not find, or a world without a
  // render system, falls through to the plain box figure.
  if (!model.empty()) {
    if (const RenderSystem* render = GetWorld().GetSystem<RenderSystem>()) {
      if (const FigureModel* look = render->Models().Find(model)) {
        AppendModelParts(*look, k, parts);
        return;
      }
    }
  }
  FigurePart chest;
  chest.world = glm::scale(k.torso * Move(Vec3(0.0f, k.torsoLength * 0.5f, 0.0f)),
                           Vec3(k.torsoWidth, k.torsoLength, k.torsoDepth));
  chest.color = style.bodyColor;
  parts.push_back(chest);

  FigurePart head;
  head.world = glm::scale(k.neck * Move(Vec3(0.0f, k.headSize * 0.5f, 0.0f)),
                          Vec3(k.headSize * 0.85f, k.headSize, k.headSize * 0.9f));
  head.color = style.headColor;
  parts.push_back(head);

  for (std::size_t i = 0; i < 2; ++i) {
    parts.push_back(
        Hanging(k.shoulder[i], k.upperArm, k.armThickness, k.armThickness, style.armColor));
    parts.push_back(Hanging(k.elbow[i], k.armLength - k.upperArm, k.armThickness * 0.9f,
                            k.armThickness * 0.9f, style.headColor * 0.5f + style.armColor * 0.5f));
    parts.push_back(Hanging(k.hip[i], k.upperLeg, k.legThickness, k.legThickness, style.legColor));
    parts.push_back(Hanging(k.knee[i], k.lowerLeg, k.legThickness * 0.9f, k.legThickness * 0.9f,
                            style.legColor));
    FigurePart foot;
    // Shifted forward so the toes stick out: in leg thicknesses the foot spans from -0.5 to 1.2,
    // with its heel about level with the back of the leg.
    foot.world = glm::scale(
        k.knee[i] * Move(Vec3(0.0f, -k.lowerLeg - k.footHeight * 0.5f, k.legThickness * 0.35f)),
        Vec3(k.legThickness, k.footHeight, k.legThickness * 1.7f));
    foot.color = style.legColor * 0.55f;
    parts.push_back(foot);
  }
}

namespace {

// Scrambles the bits so that neighbouring inputs give unrelated picks. Each step can be undone, so
// different inputs never share a result; overflow simply wraps in unsigned arithmetic.
uint32_t Mix(uint32_t value) {
  value ^= value >> 16;
  value *= 0x7feb352du;
  value ^= value >> 15;
  value *= 0x846ca68bu;
  return value ^ (value >> 16);
}

}  // namespace

// Returns a reference into the part or this figure's style, so the style's colours are read afresh
// whenever parts are built.
const Vec3& FigureRenderer::SlotColor(const FigureModelPart& part) const {
  switch (part.slotKind) {
    case FigureSlot::Own:
      return part.color;
    case FigureSlot::Skin:
      return style.headColor;
    case FigureSlot::Body:
      return style.bodyColor;
    case FigureSlot::Arm:
      return style.armColor;
    case FigureSlot::Leg:
      return style.legColor;
    case FigureSlot::Hair:
      return style.hairColor;
    case FigureSlot::Shoe:
      return style.shoeColor;
    case FigureSlot::Accent:
      return style.accentColor;
  }
  return part.color;
}

void FigureRenderer::AppendModelParts(const FigureModel& look, const Skeleton& k,
                                      std::vector<FigurePart>& parts) const {
  // Model offsets and sizes apply as written at a height of 1.8; a figure 0.9 tall halves them.
  const float scale = std::max(0.05f, style.height) / 1.8f;
  const float bulk = std::max(0.05f, style.bulk);
  for (const FigureModelPart& part : look.parts) {
    const FigureBone bone = part.boneKind;
    const int onlySide = part.side;
    // Parts on limb bones are visited once per side, those on the four central bones just once.
    const bool limb = bone != FigureBone::Root && bone != FigureBone::Pelvis &&
                      bone != FigureBone::Chest && bone != FigureBone::Head;
    for (int side = 0; side < (limb ? 2 : 1); ++side) {
      // A negative side means both; 0 or 1 keeps the part on the left or right alone. Central
      // bones ignore it.
      if (limb && onlySide >= 0 && side != onlySide) continue;
      const std::size_t i = static_cast<std::size_t>(side);
      Mat4 frame = k.root;
      float length = style.height;
      float up = 1.0f;  // the bone runs up (+1) or hangs down (-1) its frame's y
      switch (bone) {
        case FigureBone::Root:
          break;
        case FigureBone::Pelvis:
          frame = k.hips, length = 0.1f * style.height;
          break;
        case FigureBone::Chest:
          frame = k.torso, length = k.torsoLength;
          break;
        case FigureBone::Head:
          frame = k.neck, length = k.headSize;
          break;
        case FigureBone::UpperArm:
          frame = k.shoulder[i], length = k.upperArm, up = -1.0f;
          break;
        case FigureBone::LowerArm:
          frame = k.elbow[i], length = k.armLength - k.upperArm, up = -1.0f;
          break;
        case FigureBone::Hand:
          frame = k.hand[i], length = k.armThickness * 1.4f, up = -1.0f;
          break;
        case FigureBone::UpperLeg:
          frame = k.hip[i], length = k.upperLeg, up = -1.0f;
          break;
        case FigureBone::LowerLeg:
          frame = k.knee[i], length = k.lowerLeg, up = -1.0f;
          break;
        case FigureBone::Foot:
          frame = k.foot[i], length = k.footHeight, up = -1.0f;
          break;
      }
      // Parts are written for the right side; the left one is their mirror image.
      const bool mirror = limb && onlySide < 0 && side == 0;
      Vec3 offset = part.offset * scale;
      offset.x *= bulk;
      Vec3 euler = part.euler;
      // Mirroring across the figure's middle flips the x offset and the turns about y and z, while
      // the turn about x stays. A part tied to the left side is used exactly as written.
      if (mirror) {
        offset.x = -offset.x;
        euler.y = -euler.y;
        euler.z = -euler.z;
      }
      Vec3 size = part.size * scale * Vec3(bulk, 1.0f, bulk);
      // A positive span overrides the written height with a share of the bone, so such a part
      // follows armScale or headScale; a span of 1 covers the whole bone.
      if (part.span > 0.0f) size.y = part.span * length;
      // For example, 0.5 on an upper arm of length 0.3 gives -0.15, the middle of the hanging
      // bone.
      const Vec3 along(0.0f, up * part.along * length, 0.0f);
      FigurePart out;
      out.kind = part.kind;
      out.mesh = part.mesh;
      out.castShadows = part.castShadows;
      // Read from the right: the part is sized, turned about its own centre, moved along the bone,
      // and only then carried by the joint.
      out.world = glm::scale(frame * Move(along + offset) * glm::mat4_cast(FromEuler(euler)),
                             size * Vec3(1.0f, PrimitiveHeightScale(part.kind), 1.0f));
      out.color = SlotColor(part) * part.shade;
      parts.push_back(out);
    }
  }
}

void FigureRenderer::Vary(FigureModelLibrary& models) {
  if (varied_) return;
  const FigureModel* look = models.Find(model);
  if (look == nullptr) return;
  // Set only once the model is found, so a figure enabled too early tries again at its next
  // enabling. After that it must not repeat, because height and bulk are multiplied and would
  // compound.
  varied_ = true;
  const FigurePalette& p = look->palette;
  const bool crowd = !p.skin.empty() || !p.body.empty() || !p.arm.empty() || !p.leg.empty() ||
                     !p.hair.empty() || !p.shoe.empty() || p.minHeight != p.maxHeight ||
                     p.minBulk != p.maxBulk;
  // Leaves before NextVariant, so figures whose palette offers no choice do not use up a number.
  if (!crowd) return;
  const auto variant = static_cast<uint32_t>(models.NextVariant());
  uint32_t salt = 0;
  auto pick = [&](const std::vector<Vec3>& list, Vec3& slot) {
    // Counts up even for an empty list, so each slot keeps its own salt: filling in the arm
    // colours does not change the legs picked for the same variant. Reordering these calls would.
    ++salt;
    if (!list.empty()) slot = list[Mix(variant * 977u + salt) % list.size()];
  };
  pick(p.skin, style.headColor);
  pick(p.body, style.bodyColor);
  // Has to stand between the two picks: with no arm colours listed, the sleeves match the body
  // colour just chosen.
  style.armColor = style.bodyColor;
  pick(p.arm, style.armColor);
  pick(p.leg, style.legColor);
  pick(p.hair, style.hairColor);
  pick(p.shoe, style.shoeColor);
  auto between = [&](float lo, float hi) {
    ++salt;
    // The remainder runs from 0 to 999, so dividing by 999 makes both ends reachable: with 0.9 and
    // 1.1, 0 gives 0.9 and 999 gives 1.1.
    return lo + (hi - lo) * static_cast<float>(Mix(variant * 977u + salt) % 1000u) / 999.0f;
  };
  style.height *= between(p.minHeight, p.maxHeight);
  style.bulk *= between(p.minBulk, p.maxBulk);
}

Mat4 FigureRenderer::JointFrame(const FigurePose& pose, std::string_view joint) const {
  return Joint(Build(pose), joint);
}

Mat4 FigureRenderer::Joint(const Skeleton& k, std::string_view joint) const {
  if (joint == "Chest") return k.torso;
  if (joint == "LeftHand") return k.hand[0];
  if (joint == "RightHand") return k.hand[1];
  if (joint == "LeftHip") return k.hip[0];
  if (joint == "RightHip") return k.hip[1];
  // An unknown or misspelt joint name ends up at the figure's origin; the comparison is
  // case-sensitive.
  return GetTransform().LocalToWorld();
}

void FigureRenderer::PlaceAttachments() {
  // Spares figures that carry nothing the cost of a pose and a skeleton.
  if (attachments.empty()) return;
  const Skeleton skeleton = Build(CurrentPose());
  for (FigureAttachment& attachment : attachments) {
    Object* carried = attachment.object.Get();
    if (carried == nullptr) continue;
    // The offset is in the joint's own axes, so a carried object swings round with the hand.
    const Mat4 frame = Joint(skeleton, attachment.joint) * Move(attachment.offset);
    const Quat turn = Quat(glm::mat3(frame)) * FromEuler(attachment.euler);
    // The fourth column of the frame holds its position. The object is placed and not parented, so
    // it stays on the joint only because this runs again each late frame.
    carried->GetTransform().SetPositionAndRotation(Vec3(frame[3]), glm::normalize(turn));
  }
}

void FigureAttachment::Fields(FieldVisitor& fields) {
  fields.Field("object", object);
  fields.Field("joint", joint);
  fields.Field("offset", offset);
  fields.Field("euler", euler);
}

// Lists the settings only; speed, cycle, flash and recoil are running state and are not visited.
void FigureRenderer::Fields(FieldVisitor& fields) {
  fields.Field("style", style);
  fields.Field("model", model);
  fields.Field("animatorLayer", animatorLayer);
  fields.Field("walkSpeed", walkSpeed);
  fields.Field("runSpeed", runSpeed);
  fields.Field("strideLength", strideLength);
  fields.Field("castShadows", castShadows);
  fields.Field("animatorObject", animatorObject);
  fields.Field("attachments", attachments);
}

void FigureRenderer::OnEnable() {
  // Makes the next late frame only record the position. Otherwise a move made while disabled would
  // count as one huge step and show as a burst of running.
  measured_ = false;
  speed_ = 0.0f;
  if (RenderSystem* render = GetWorld().GetSystem<RenderSystem>()) {
    render->Registry().figures.Add(*this);
    Vary(render->Models());
  }
}

void FigureRenderer::OnDisable() {
  if (RenderSystem* render = GetWorld().GetSystem<RenderSystem>()) {
    render->Registry().figures.Remove(*this);
  }
}

void FigureRenderer::OnLateFrame() {
  // Comes before the early returns, so carried objects stay on the joints on the first frame and
  // while paused.
  PlaceAttachments();
  const float dt = GetWorld().GetTime().DeltaTime();
  const Vec3 position = GetTransform().Position();
  if (!measured_) {
    lastPosition_ = position;
    measured_ = true;
    return;
  }
  // Also protects the division by dt below.
  if (dt <= 0.0f) return;  // paused: keep the pose as it is
  flashAmount_ = std::max(0.0f, flashAmount_ - flashFadePerS_ * dt);
  recoilAge_ += dt;
  Vec3 moved = position - lastPosition_;
  // Height is ignored, so falling or riding a lift does not look like walking.
  moved.y = 0.0f;
  lastPosition_ = position;
  const float distance = Length(moved);
  const float instant = distance / dt;
  // Smoothed over about a tenth of a second so a frame's hitch does not flip walk and idle.
  const float blend = std::min(1.0f, dt / 0.1f);
  // With dt = 0.02 the speed closes a fifth of the gap, from 0 to 1 when moving at 5. The cap at 1
  // keeps a frame longer than 0.1 seconds from overshooting.
  speed_ += (instant - speed_) * blend;
  // Uses the actual distance, not the smoothed speed, so steps match the ground: 0.3 covered with
  // a stride of 1.5 is 0.2 of a cycle. The floor prevents dividing by zero.
  cycle_ += distance / std::max(0.1f, strideLength);
  idleTime_ += dt;
}

}  // namespace engine
