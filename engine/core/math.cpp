/*
 * Builds rotations from angles or directions, reads angles back out, and steps or blends values.
 * Most of the special cases guard against zero lengths, parallel directions and rounding just past
 * 1, which would otherwise give divisions by zero or NaN.
 */
#include "engine/core/math.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

float WrapDegrees(float d) {
  d = std::fmod(d, 360.0f);
  // fmod keeps the sign of its input, so -90 stays -90 here and becomes 270.
  if (d < 0.0f) d += 360.0f;
  // A tiny negative angle plus 360 can round to exactly 360, which must read as 0.
  if (d >= 360.0f) d -= 360.0f;
  return d;
}

}  // namespace

Quat FromEuler(const Vec3& degrees) {
  const Vec3 r = glm::radians(degrees);
  const Quat yaw = glm::angleAxis(r.y, kUp);
  const Quat pitch = glm::angleAxis(r.x, kRight);
  const Quat roll = glm::angleAxis(r.z, kForward);
  // The rightmost factor acts on a vector first.
  return yaw * pitch * roll;
}

Vec3 ToEuler(const Quat& q) {
  // M = Ry(yaw) * Rx(pitch) * Rz(roll); glm matrices are indexed [column][row].
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  auto at = [&m](int row, int col) { return m[col][row]; };
  // Row 1, column 2 of the matrix is -sin(pitch). Rounding can push it slightly past 1, where asin
  // gives NaN.
  const float sinPitch = std::clamp(-at(1, 2), -1.0f, 1.0f);
  float pitch = std::asin(sinPitch);
  float yaw, roll;
  // Beyond about 89.2 degrees of pitch, cos(pitch) is near zero, and so are the matrix entries the
  // other branch divides yaw and roll from. Yaw 30 and roll 10 at pitch 90 come back as yaw 20,
  // roll 0.
  if (std::abs(sinPitch) > 0.9999f) {
    // Gimbal lock: roll folds into yaw.
    roll = 0.0f;
    yaw = std::atan2(-at(2, 0), at(0, 0));
  } else {
    yaw = std::atan2(at(0, 2), at(2, 2));
    roll = std::atan2(at(1, 0), at(1, 1));
  }
  return {WrapDegrees(glm::degrees(pitch)), WrapDegrees(glm::degrees(yaw)),
          WrapDegrees(glm::degrees(roll))};
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
  const Vec3 f = Normalized(forward);
  if (SqrLength(f) == 0.0f) return kIdentity;
  Vec3 r = glm::cross(up, f);
  // A zero `up` lands here too. The helper axis is X unless forward lies mostly along X, so the
  // cross product cannot vanish; straight up gives right = +Z and up = +X.
  if (SqrLength(r) < 1e-12f) {
    // Forward parallel to up: pick any right that is perpendicular.
    r = glm::cross(std::abs(f.x) < 0.9f ? kRight : kForward, f);
    r = glm::cross(f, r);
    r = glm::cross(r, f);
  }
  r = glm::normalize(r);
  const Vec3 u = glm::cross(f, r);
  glm::mat3 basis(r, u, f);  // columns: right, up, forward
  return glm::normalize(glm::quat_cast(basis));
}

Quat FromToRotation(const Vec3& from, const Vec3& to) {
  const Vec3 a = Normalized(from);
  const Vec3 b = Normalized(to);
  if (SqrLength(a) == 0.0f || SqrLength(b) == 0.0f) return kIdentity;
  const float d = glm::dot(a, b);
  // For opposite directions both 1 + d and the cross product shrink to nothing, so the formula
  // below has no axis. Any perpendicular axis serves for a half turn; Y steps in when `a` lies
  // along X.
  if (d < -0.999999f) {
    Vec3 axis = glm::cross(kRight, a);
    if (SqrLength(axis) < 1e-6f) axis = glm::cross(kUp, a);
    return glm::angleAxis(glm::pi<float>(), glm::normalize(axis));
  }
  const Vec3 c = glm::cross(a, b);
  // Half-angle form without trigonometry: at 90 degrees w is 1 and the vector part has length 1,
  // which normalizes to w = 0.707, the cosine of 45 degrees.
  return glm::normalize(Quat(1.0f + d, c.x, c.y, c.z));
}

float Angle(const Vec3& a, const Vec3& b) {
  const float denom = std::sqrt(SqrLength(a) * SqrLength(b));
  if (denom < 1e-15f) return 0.0f;
  return glm::degrees(std::acos(std::clamp(glm::dot(a, b) / denom, -1.0f, 1.0f)));
}

float Angle(const Quat& a, const Quat& b) {
  // q and -q are the same rotation, so the sign of the dot product is dropped.
  const float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
  return glm::degrees(2.0f * std::acos(d));
}

Quat Slerp(const Quat& a, const Quat& b, float t) {
  return glm::slerp(a, b, Clamp01(t));
}
Vec3 Lerp(const Vec3& a, const Vec3& b, float t) {
  return a + (b - a) * Clamp01(t);
}
float Lerp(float a, float b, float t) {
  return a + (b - a) * Clamp01(t);
}

Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
  const float angle = Angle(from, to);
  if (angle == 0.0f) return to;
  // With 90 degrees between them and a limit of 30, t is 1/3. The cap at 1 prevents overshoot.
  return glm::slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

Vec3 MoveTowards(const Vec3& from, const Vec3& to, float maxDistance) {
  const Vec3 d = to - from;
  const float len = Length(d);
  if (len <= maxDistance || len == 0.0f) return to;
  return from + d / len * maxDistance;
}

float Distance(const Vec3& a, const Vec3& b) {
  return glm::length(a - b);
}
float Length(const Vec3& v) {
  return glm::length(v);
}
float SqrLength(const Vec3& v) {
  return glm::dot(v, v);
}

Vec3 Normalized(const Vec3& v) {
  const float len = Length(v);
  return len > 1e-5f ? v / len : Vec3(0.0f);
}

Vec3 ProjectOnPlane(const Vec3& v, const Vec3& n) {
  const float sq = SqrLength(n);
  if (sq < 1e-15f) return v;
  // Dividing by the squared length lets n have any length: v (1, 2, 3) with n (0, 2, 0) gives (1,
  // 0, 3).
  return v - n * (glm::dot(v, n) / sq);
}

bool ApproximatelyEqual(const Vec3& a, const Vec3& b) {
  return SqrLength(a - b) < 1e-10f;
}

float Clamp01(float v) {
  return std::clamp(v, 0.0f, 1.0f);
}

float DeltaAngle(float current, float target) {
  // fmod leaves a value between -360 and 360, so one correction is enough: from 350 to 10 gives
  // -340, then 20.
  float d = std::fmod(target - current, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d < -180.0f) d += 360.0f;
  return d;
}

}  // namespace engine
