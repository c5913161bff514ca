; The ocean's common vertex shader, for scene geometry drawn into the ocean's
; maps: the position through the world matrix (c9-c12) and the view-projection
; (c1-c4) in the rows the render state keeps them, the colour white so that the
; pass's texture factor gives the colour.
vs_1_1
dcl_position v0
def c90, 1.0, 1.0, 1.0, 1.0
mul r0, c9, v0.x
mad r0, c10, v0.y, r0
mad r0, c11, v0.z, r0
add r0, c12, r0
mul r1, c1, r0.x
mad r1, c2, r0.y, r1
mad r1, c3, r0.z, r1
mad oPos, c4, r0.w, r1
mov oD0, c90
