// Vectors, rotations and angle helpers. Y is up; an object's forward is its local +Z, right +X,
// up +Y. Euler angles are in degrees and apply roll (Z) first, then pitch (X), then yaw (Y).
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline constexpr Vec3 kForward{0.0f, 0.0f, 1.0f};
inline constexpr Vec3 kRight{1.0f, 0.0f, 0.0f};
inline constexpr Vec3 kUp{0.0f, 1.0f, 0.0f};
inline const Quat kIdentity{1.0f, 0.0f, 0.0f, 0.0f};

// Rotation from Euler degrees (x = pitch, y = yaw, z = roll), applied roll, pitch, yaw.
Quat FromEuler(const Vec3& degrees);
// Euler degrees of a rotation, each in [0, 360), as FromEuler would take them back.
Vec3 ToEuler(const Quat& rotation);

// The rotation whose forward is `forward` and whose up is as close to `up` as possible.
// A zero forward gives the identity.
Quat LookRotation(const Vec3& forward, const Vec3& up = kUp);

// Shortest rotation from direction `from` to direction `to`.
Quat FromToRotation(const Vec3& from, const Vec3& to);

// Angle in degrees between two directions, 0..180; 0 when either is zero.
float Angle(const Vec3& a, const Vec3& b);
// Angle in degrees between two rotations, 0..180.
float Angle(const Quat& a, const Quat& b);

Quat Slerp(const Quat& a, const Quat& b, float t);  // t clamped to 0..1
Vec3 Lerp(const Vec3& a, const Vec3& b, float t);   // t clamped to 0..1
float Lerp(float a, float b, float t);              // t clamped to 0..1
// Rotates `from` towards `to` by at most maxDegrees.
Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);
Vec3 MoveTowards(const Vec3& from, const Vec3& to, float maxDistance);

float Distance(const Vec3& a, const Vec3& b);
float Length(const Vec3& v);
float SqrLength(const Vec3& v);
// Unit vector, or zero for a (near) zero vector.
Vec3 Normalized(const Vec3& v);
Vec3 ProjectOnPlane(const Vec3& v, const Vec3& planeNormal);
// Two vectors are equal when the squared length of their difference is below 1e-10.
bool ApproximatelyEqual(const Vec3& a, const Vec3& b);

float Clamp01(float v);
float DeltaAngle(float currentDegrees, float targetDegrees);  // -180..180

}  // namespace engine
