// The engine's small math layer over the D3DX types: row-pair rotations,
// rigid inverses, axis frames from a direction, pose matrices, a fast sine
// and cosine of half an angle, curve segments and the engine's random
// numbers. Matrices are stored by rows and used with row vectors (p x M);
// rows 0-2 are the axes and row 3 the translation. Helpers that work "through
// a temporary" accept an output that is also an input; the others must not
// alias.
#pragma once

#include <d3dx9math.h>

void MatrixRotateRows(D3DXMATRIX* out, const D3DXMATRIX* m, const D3DXMATRIX* in);
void MatrixRotateRowsSafe(D3DXMATRIX* out, const D3DXMATRIX* m, const D3DXMATRIX* in);
// The axis rows of in turned by m, the translation kept; out may be in.
void MatrixRotateAxes(D3DXMATRIX* out, const D3DXMATRIX* in, const D3DXMATRIX* m);
void MatrixTransformRows(D3DXMATRIX* out, const D3DXMATRIX* m, const D3DXMATRIX* in);
void MatrixTransformAxes4(D3DXMATRIX* out, const D3DXMATRIX* m, const D3DXMATRIX* in);
void MatrixExtractScale(D3DXVECTOR4* scale, D3DXMATRIX* out, const D3DXMATRIX* in);
void MatrixNormalizeRows(D3DXMATRIX* out, const D3DXMATRIX* in);
void MatrixScaleRows(D3DXMATRIX* out, const D3DXMATRIX* in, const D3DXVECTOR4* scale);
void MatrixScaleAxes(D3DXMATRIX* out, const D3DXMATRIX* in, const D3DXVECTOR4* scale);
void MatrixScaleColumns(D3DXMATRIX* out, const D3DXVECTOR4* v, const D3DXMATRIX* m);
void MatrixScale(D3DXMATRIX* out, const D3DXMATRIX* m, float s);
void MatrixAddScaled(D3DXMATRIX* out, const D3DXMATRIX* a, const D3DXMATRIX* b, float s);
void MatrixSubScaled(D3DXMATRIX* out, const D3DXMATRIX* a, const D3DXMATRIX* b, float s);
void VectorSubScaled(D3DXVECTOR4* out, const D3DXVECTOR4* a, const D3DXVECTOR4* b, float s);
void MatrixInverseAffine(D3DXMATRIX* out, const D3DXMATRIX* in);
void MatrixInverseRigid(D3DXMATRIX* out, const D3DXMATRIX* in);
void MatrixInverse3x3(D3DXMATRIX* out, const D3DXMATRIX* in);
void VectorSolve3x3(D3DXVECTOR4* out, const D3DXMATRIX* m, const D3DXVECTOR4* v);
void Transpose3x3(D3DXMATRIX* m);
void SetRotationIdentity(D3DXMATRIX* m);
void MatrixRotateYZ(D3DXMATRIX* out, const D3DXMATRIX* in, float c, float s);
void MatrixRotateYZInPlace(D3DXMATRIX* m, float c, float s);
void MatrixRotateZX(D3DXMATRIX* out, const D3DXMATRIX* in, float c, float s);
void MatrixRotateXY(D3DXMATRIX* out, const D3DXMATRIX* in, float c, float s);
void MatrixRotateXYInPlace(D3DXMATRIX* m, float c, float s);
void MatrixRotationAxisCS(D3DXMATRIX* out, const D3DXVECTOR4* axis, float c, float s);
void MatrixRotationAxisCSFull(D3DXMATRIX* out, const D3DXVECTOR4* axis, float c, float s);
void MatrixRotateAxisAngle(D3DXMATRIX* m, const D3DXVECTOR4* axis, float angle);
void VectorRotateAxis(D3DXVECTOR4* out, const D3DXVECTOR4* axis, const D3DXVECTOR4* v, float c, float s);
void MatrixRotationXYZ(D3DXMATRIX* m, float x, float y, float z);
void MatrixScaleRotationPosition(D3DXMATRIX* out, float sx, float sy, float sz, float ax, float ay,
                                 float az, const D3DXVECTOR4* position);
void MatrixScaleRotationTranslation(D3DXMATRIX* out, float sx, float sy, float sz, float ax, float ay,
                                    float az, float tx, float ty, float tz);
void MatrixFromQuaternion(D3DXMATRIX* m, const D3DXQUATERNION* q);
void QuaternionFromAngles(D3DXQUATERNION* q, float x, float y, float z);
void QuaternionProduct(D3DXQUATERNION* out, const D3DXQUATERNION* a, const D3DXQUATERNION* b);
void QuaternionScaleAngle(D3DXQUATERNION* q, float t);
void QuaternionSlerpTo(D3DXQUATERNION* out, const D3DXQUATERNION* a, const D3DXQUATERNION* b, float t);
void VectorRotateQuaternion(D3DXVECTOR4* out, const D3DXQUATERNION* q, const D3DXVECTOR4* v);
// ray: an origin (four floats) followed by a direction (four floats).
BOOL PlaneIntersectRay(const D3DXPLANE* plane, D3DXVECTOR4* out, const D3DXVECTOR4* ray);
BOOL PlaneIntersectLine(const D3DXPLANE* plane, D3DXVECTOR4* out, const D3DXVECTOR4* ray);
BOOL PlaneIntersectSegment(const D3DXPLANE* plane, D3DXVECTOR4* out, const D3DXVECTOR4* ray);
void PlaneProjectVector(const D3DXPLANE* plane, D3DXVECTOR4* out, const D3DXVECTOR4* v);
void PlaneReflectPoint(const D3DXPLANE* plane, D3DXVECTOR4* out, const D3DXVECTOR4* p);
void PlaneReflectVector(const D3DXPLANE* plane, D3DXVECTOR4* out, const D3DXVECTOR4* v);
// Rows 0-2 of m: an orthonormal frame whose row 2 is along dir (row 3 untouched).
void MatrixFromDirection(D3DXMATRIX* m, const D3DXVECTOR4* dir, const D3DXVECTOR4* up);
void QuaternionFromVectors(D3DXQUATERNION* q, const D3DXVECTOR4* a, const D3DXVECTOR4* b);
void MatrixToRotationVector(D3DXVECTOR4* v, const D3DXMATRIX* m);
// sin(angle / 2) and cos(angle / 2) by polynomial, the angle wrapped into [-pi, pi).
void SinCosHalfAngle(float* sinOut, float* cosOut, float angle);
void MatrixIdentity(D3DXMATRIX* m);

// One cubic piece of a curve: value = a + b u + c u^2 + d u^3 with u = t - t0.
// The rows are stored as one matrix (b, c, d, a).
struct CurveSegment
{
    D3DXMATRIX rows;
    float t0;

    void InitLinear(float start, const D3DXVECTOR4* value, const D3DXVECTOR4* slope);
    void InitHermite(float start, const D3DXVECTOR4* p0, const D3DXVECTOR4* m0, float end,
                     const D3DXVECTOR4* p1, const D3DXVECTOR4* m1);
    void Evaluate(D3DXVECTOR4* out, float t) const;
    void Derivative(D3DXVECTOR4* out, float t) const;
    void SecondDerivative(D3DXVECTOR4* out, float t) const;
};

// The engine's Mersenne twister (MT19937 with the 1998 seeding). Unless seeded
// it seeds itself with 4357 on the first draw. Main thread only.
void RandomSeed(UINT seed);
UINT GetRandomUInt();
// [0, 1]: the largest values round to exactly 1.0.
float GetRandomFloat();
