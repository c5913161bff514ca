; The pass-through vertex shader: the position through the matrix in c0-c3,
; the diffuse colour and the first texture coordinates unchanged.
vs_1_1
dcl_position v0
dcl_color v1
dcl_texcoord v2
m4x4 oPos, v0, c0
mov oD0, v1
mov oT0, v2
