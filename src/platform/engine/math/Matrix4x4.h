#pragma once

#include <array>

#include "platform/engine/math/Quaternion.h"
#include "platform/engine/math/Vector3.h"
#include "platform/engine/math/Vector4.h"

namespace Kestrel::Engine {

// A 4x4 matrix acting on column vectors (p' = M * p), stored column by column as in the engine.
struct Matrix4x4 {
    // m[column * 4 + row]
    std::array<float, 16> m{};

    static constexpr Matrix4x4 Identity() {
        Matrix4x4 r;
        r.m = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        return r;
    }
    static constexpr Matrix4x4 Zero() { return {}; }

    constexpr float operator()(int row, int column) const { return m[column * 4 + row]; }
    constexpr float& operator()(int row, int column) { return m[column * 4 + row]; }

    static Matrix4x4 Translate(Vector3 translation);
    static Matrix4x4 Rotate(Quaternion rotation);
    static Matrix4x4 Scale(Vector3 scale);
    // Translation * Rotation * Scale.
    static Matrix4x4 TRS(Vector3 translation, Quaternion rotation, Vector3 scale);
    // The engine's projections (clip space -1..1 in every axis, looking down -z): a vertical field of
    // view in degrees, and an orthographic box.
    static Matrix4x4 Perspective(float fieldOfView, float aspect, float zNear, float zFar);
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);

    Vector4 GetColumn(int index) const;
    Vector4 GetRow(int index) const;
    void SetColumn(int index, Vector4 column);
    void SetRow(int index, Vector4 row);

    // With the projective divide.
    Vector3 MultiplyPoint(Vector3 point) const;
    // Affine only: ignores the last row.
    Vector3 MultiplyPoint3x4(Vector3 point) const;
    Vector3 MultiplyVector(Vector3 vector) const;
    Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }

    float Determinant() const;
    // The zero matrix when singular.
    Matrix4x4 Inverse() const;
    Matrix4x4 Transpose() const;

    friend Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
    friend Vector4 operator*(const Matrix4x4& a, Vector4 v);
    friend bool operator==(const Matrix4x4& a, const Matrix4x4& b) { return a.m == b.m; }
};

}  // namespace Kestrel::Engine
