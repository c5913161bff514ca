; The stars: each star direction turned with the sky (c0-c3) and projected
; with the view rotation and the star projection (c4-c7), which puts every
; star at the far depth. Its brightness is the sky darkness b (c8.z) times a
; twinkle read from a periodic table of 48 values kept four to a register
; (c12-c27, values 3u to 3u + 3 in register u), at the twinkle phase (c9.x)
; plus the star's own phase (the colour's alpha), interpolated linearly. The
; point size is the star's size times the point scale (c9.w) and b.
vs_1_1
dcl_position v0
dcl_psize v1
dcl_color v2
def c28, 0.25, 0, 0, 0
def c29, 0, 1, 2, 3
m4x4 r0, v0, c0
m4x4 oPos, r0, c4
; f = frac(phase + own phase) x 16: register floor(f), position frac(f) x 3
add r1.x, c9.x, v2.w
expp r2.y, r1.x
mul r2.x, r2.y, c9.y
expp r3.y, r2.x
add r3.x, r2.x, -r3.y
add r3.x, r3.x, c28.x
mov a0.x, r3.x
mul r3.z, r3.y, c9.z
; weights max(0, 1 - |p - k|) of the four values of the register
add r4, r3.z, -c29
max r4, r4, -r4
add r4, c10.x, -r4
max r4, r4, c10.y
dp4 r5.x, r4, c[a0.x + 12]
mul r5.y, r5.x, c8.z
mov oD0.xyz, v2.xyz
mov oD0.w, r5.y
mul r6.x, v1.x, c9.w
mul oPts.x, r6.x, c8.z
mov oT0, c10.yyyy
