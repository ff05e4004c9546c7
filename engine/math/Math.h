// Everything of engine/math in one include.
//
// Conventions of the game world, which every rotation in the engine and the game follows:
// - Axes: y up, z forward, x right. The frame is left-handed.
// - Euler angles are in degrees and are applied about z first, then x, then y. As rotations
//   composed "parent * child": Euler(x, y, z) == AngleAxis(y, up) * AngleAxis(x, right) *
//   AngleAxis(z, forward). So x is pitch (positive pitches the nose down), y is yaw (positive
//   turns right), z is roll.
// - A positive rotation about an axis is clockwise when seen from the axis' positive end looking
//   back at the origin (from above, a positive yaw turns forward toward right). The three facts
//   everything else follows from:
//     Quaternion::Euler(0, 90, 0) * Vector3::forward == Vector3::right
//     Quaternion::Euler(90, 0, 0) * Vector3::forward == Vector3::down
//     Quaternion::Euler(0, 0, 90) * Vector3::right   == Vector3::up
// - `q * v` rotates the vector v; `a * b` rotates by b first, then by a.
// - Quaternion::eulerAngles() reads each component back in [0, 360).
// - Vector3::Cross uses the usual component formula: Cross(right, up) == forward.
// - Vector, colour and quaternion `==` are approximate (see each type).
#pragma once

#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
