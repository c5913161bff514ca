; The scattering sky dome. v0 is a dome point relative to its centre (y is
; the height above the horizon). c0-c3 the transposed view x projection,
; c4 the dome's centre, c5-c12 the model's constants:
;   c5  light direction             c6  P (extinguished light colour), I
;   c7  inscatter colour, kA        c8  extinction T, kB
;   c9  ambient colour, -1/radius   c10 -2g, 1 + g^2, (1 - g)^2 mie, rayleigh
;   c11 rayleigh, A, B, C amounts   c12 haze colour, kC
; The colour is the same evaluation the processor writes into the vertex
; colours of the fixed-function dome. vs_1_1 reads one constant register per
; instruction, so the constants used beside another are copied first.
vs_1_1
dcl_position v0
def c13, 0, 1, 0, 0

mov r11, c13                    ; r11 = (0, 1, 0, 0)
mov r10, c10                    ; the phase terms

; position
add r0.xyz, v0, c4
mov r0.w, r11.y
m4x4 oPos, r0, c0

; unit view direction and cosTheta = -(v . L)
dp3 r1.w, v0, v0
rsq r1.w, r1.w
mul r1.xyz, v0, r1.w
dp3 r2.x, r1, c5
mov r2.x, -r2.x

; height factors a = 2^(kA y), b = 2^(kB y), f = min(C 2^(kC y), 1)
mul r3.x, v0.y, c7.w
mul r3.y, v0.y, c8.w
mul r3.z, v0.y, c12.w
exp r4.x, r3.x
exp r4.y, r3.y
exp r4.z, r3.z
mul r4.z, r4.z, c11.w
min r4.z, r4.z, r11.y

; phase = ((1 - g)^2 mie / d^1.5 + max(cos, 0)^2 rayleigh) I, d = 1 + g^2 - 2g cos
mad r5.x, r10.x, r2.x, r10.y
rsq r5.y, r5.x
rcp r5.z, r5.x
mul r5.y, r5.y, r5.z
mul r5.y, r5.y, r10.z
max r5.w, r2.x, r11.x
mul r5.w, r5.w, r5.w
mad r5.y, r5.w, r10.w, r5.y
mul r5.y, r5.y, c6.w

; S = min((A + P s) I + P phase, 1), s = A.amount a
mul r6.x, r4.x, c11.y
mov r7, c7
mad r7.xyz, c6, r6.x, r7
mul r7.xyz, r7, c6.w
mad r7.xyz, c6, r5.y, r7
min r7.xyz, r7, r11.y

; M = E + (T b + 1 - b) S
mov r8, c8
add r8.xyz, r8, -r11.y
mad r8.xyz, r8, r4.y, r11.y
mad r8.xyz, r8, r7, c9

; N = M + f (C - M), clamped
mov r9, c12
add r9.xyz, r9, -r8
mad r8.xyz, r9, r4.z, r8
max r8.xyz, r8, r11.x
min oD0.xyz, r8, r11.y
mov oD0.w, r11.y
