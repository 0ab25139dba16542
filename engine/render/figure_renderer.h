// A character drawn as an articulated low-poly figure: the parts of its model (figure_model.h)
// on the bones of a skeleton, or without a model torso, head, two-part arms and legs and feet, all
// boxes; standing on its object's position and facing its forward (+Z). Its pose follows
// the object's Animator: the current state's name picks the action (see figure_pose.h) and its
// normalized time the moment in it, blended over cross-fades. Without an Animator, or in a state
// whose name names no action, the figure idles, walks or runs by the speed its object moves at.
//
// The look of each hero form and enemy kind is data: a FigureStyle on the template.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/math.h"
#include "engine/render/figure_model.h"
#include "engine/render/figure_pose.h"

namespace engine {

class Animator;

struct FigureStyle {
  float height = 1.8f;     // metres, feet to the top of the head
  float bulk = 1.0f;       // widths and depths times this (a monster form is bulkier)
  float armScale = 1.0f;   // arm length times this (apes have long arms)
  float headScale = 1.0f;  // head size times this
  Vec3 headColor{0.93f, 0.76f, 0.62f};
  Vec3 bodyColor{0.2f, 0.35f, 0.75f};
  Vec3 armColor{0.2f, 0.35f, 0.75f};
  Vec3 legColor{0.15f, 0.15f, 0.2f};
  Vec3 hairColor{0.25f, 0.17f, 0.1f};
  Vec3 shoeColor{0.12f, 0.12f, 0.14f};
  Vec3 accentColor{0.95f, 0.8f, 0.2f};

  void Fields(FieldVisitor& fields);
};

// An object carried by a figure's joint (a weapon in a hand, a holster at the hip): each late frame
// it is placed at the joint's frame of the current pose, moved by `offset` and turned by `euler`
// (degrees) in that frame. A joint frame hangs its limb along -Y, with +Z the figure's forward
// when the limb hangs straight. Joints: "Chest", "RightHand", "LeftHand", "RightHip", "LeftHip".
struct FigureAttachment {
  ObjectRef object;
  std::string joint = "RightHand";
  Vec3 offset{0.0f};
  Vec3 euler{0.0f};

  void Fields(FieldVisitor& fields);
};

// One shape of a figure: the matrix maps the kind's unit shape (extents -0.5..0.5) to the world.
struct FigurePart {
  Mat4 world{1.0f};
  Vec3 color{1.0f};
  ShapeKind kind = ShapeKind::Box;
  int mesh = -1;  // a glTF model of the library (FigureModelPart::mesh) drawn instead of kind
  bool castShadows = true;
};

class FigureRenderer : public Component {
 public:
  FigureStyle style;
  // The model in the render system's library that gives the figure its shapes; empty or unknown:
  // the plain boxes.
  std::string model;
  int animatorLayer = 0;      // the Animator layer whose state poses the figure
  float walkSpeed = 0.3f;     // m/s: slower than this the figure stands
  float runSpeed = 3.5f;      // m/s: from this on it runs
  float strideLength = 1.6f;  // metres per walk or run cycle at the measured speed
  bool castShadows = true;
  // The object whose Animator poses the figure; empty: the figure's own object. Lets a model
  // object that tilts or turns on its own show the animation of the character it belongs to.
  ObjectRef animatorObject;
  std::vector<FigureAttachment> attachments;

  // The action and pose the figure shows now. Any phase; reads the Animator as it is.
  FigureAction CurrentAction() const;
  FigurePose CurrentPose() const;
  // Horizontal speed in m/s measured over the last frame steps (smoothed).
  float MeasuredSpeed() const { return speed_; }

  // Lights the whole figure up in `color` (a struck figure): `strength` 0..1 of the colour at
  // once, fading out over `seconds` of game time. A new flash replaces one still fading.
  void Flash(const Vec3& color, float strength, float seconds);
  float FlashAmount() const { return flashAmount_; }
  // Draws the figure shifted by `offset` (world metres) at once, easing back to its place over
  // `seconds` of game time: a struck figure reeling back. Only the drawing moves.
  void Recoil(const Vec3& offset, float seconds);
  Vec3 RecoilOffset() const;

  // The figure's shapes in the world for a pose, appended to `parts` (12 boxes without a model).
  void AppendParts(const FigurePose& pose, std::vector<FigurePart>& parts) const;
  // The world frame of a named joint (see FigureAttachment) in a pose; the root for an unknown
  // name.
  Mat4 JointFrame(const FigurePose& pose, std::string_view joint) const;

  void Fields(FieldVisitor& fields) override;
  void OnEnable() override;
  void OnDisable() override;
  // Measures the speed once the frame's movement is done.
  void OnLateFrame() override;

 private:
  const Animator* PosingAnimator() const;
  // The action by speed, and the cycle time that goes with it.
  FigureAction LocomotionAction() const;
  // Every joint frame of a pose, with the sizes the boxes hanging from them take.
  struct Skeleton;
  Skeleton Build(const FigurePose& pose) const;
  Mat4 Joint(const Skeleton& skeleton, std::string_view joint) const;
  void PlaceAttachments();
  void AppendBoxes(const FigurePose& pose, std::vector<FigurePart>& parts) const;
  // The colour a model part takes before its shade: its own or the style's for its slot.
  const Vec3& SlotColor(const FigureModelPart& part) const;
  void AppendModelParts(const FigureModel& look, const Skeleton& skeleton,
                        std::vector<FigurePart>& parts) const;
  // Takes a crowd model's colours and build, once.
  void Vary(FigureModelLibrary& models);
  bool varied_ = false;

  Vec3 lastPosition_{0.0f};
  bool measured_ = false;
  float speed_ = 0.0f;
  float cycle_ = 0.0f;  // walk/run cycles travelled
  float idleTime_ = 0.0f;
  Vec3 flashColor_{1.0f};
  float flashAmount_ = 0.0f;
  float flashFadePerS_ = 0.0f;
  Vec3 recoil_{0.0f};
  float recoilSeconds_ = 0.0f;
  float recoilAge_ = 0.0f;
};

}  // namespace engine
