#pragma once
// Trilinear interpolation inside one voxel cell, written as a polynomial so the value, the exact gradient and
// the cubic along a ray come from the same coefficients. Corner i sits at (i & 1, (i >> 1) & 1, (i >> 2) &
// 1).

#include <glm/glm.hpp>

namespace engine::terrain {

/// One cell's density as k0 + kx x + ky y + kz z + kxy xy + kyz yz + kxz xz + kxyz xyz over [0,1]^3.
struct Trilinear {
    float K0, Kx, Ky, Kz, Kxy, Kyz, Kxz, Kxyz;

    explicit Trilinear(const float* c)
        : K0(c[0]),
          Kx(c[1] - c[0]),
          Ky(c[2] - c[0]),
          Kz(c[4] - c[0]),
          Kxy(c[3] - c[2] - c[1] + c[0]),
          Kyz(c[6] - c[4] - c[2] + c[0]),
          Kxz(c[5] - c[4] - c[1] + c[0]),
          Kxyz(c[7] - c[6] - c[5] - c[3] + c[1] + c[2] + c[4] - c[0]) {}

    float Value(glm::vec3 p) const {
        return K0 + Kx * p.x + Ky * p.y + Kz * p.z + Kxy * p.x * p.y + Kyz * p.y * p.z + Kxz * p.x * p.z +
               Kxyz * p.x * p.y * p.z;
    }

    glm::vec3 Gradient(glm::vec3 p) const {
        return {Kx + Kxy * p.y + Kxz * p.z + Kxyz * p.y * p.z, Ky + Kxy * p.x + Kyz * p.z + Kxyz * p.x * p.z,
                Kz + Kyz * p.y + Kxz * p.x + Kxyz * p.x * p.y};
    }

    /// Coefficients c0..c3 of the value along p0 + s * d as a cubic in s.
    void AlongRay(glm::vec3 p0, glm::vec3 d, float* c) const {
        const float ax = p0.x, ay = p0.y, az = p0.z, bx = d.x, by = d.y, bz = d.z;
        c[0] = Value(p0);
        c[1] = Kx * bx + Ky * by + Kz * bz + Kxy * (ax * by + bx * ay) + Kyz * (ay * bz + by * az) +
               Kxz * (ax * bz + bx * az) + Kxyz * (ax * ay * bz + ax * by * az + bx * ay * az);
        c[2] = Kxy * bx * by + Kyz * by * bz + Kxz * bx * bz +
               Kxyz * (ax * by * bz + bx * ay * bz + bx * by * az);
        c[3] = Kxyz * bx * by * bz;
    }
};

}  // namespace engine::terrain
