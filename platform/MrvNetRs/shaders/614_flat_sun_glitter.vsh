; The sun glitter pass: the sun colour where the mirrored view meets the sun, the half vector for the ripples, the shadow map on stage 1.
; The flat ocean's grid is a fan of view rays (x, y, -1); each vertex becomes
; the point where its ray meets the water. Ocean texture coordinates come from
; the point, map coordinates from its place on the screen; the diffuse colour
; carries the water colour (or a packed direction), the specular colour the
; direction the dot-3 stage takes with the ripple normals.
vs_1_1
dcl_position v0
def c90, 0.5, -0.5, 1.0, 0.0
def c91, 20.0, 0.0, 0.0, 0.0
; The grid vertex through c0-c3 is a world direction from the eye; the ray
; meets the water plane c20 (relative to the eye c19) at t = c20.w / dir.y.
dp4 r0.x, v0, c0
dp4 r0.y, v0, c1
dp4 r0.z, v0, c2
mov r0.w, c90.w
dp3 r1.x, r0, c20
rcp r1.y, r1.x
mul r1.z, c20.w, r1.y
mul r2.xyz, r0.xyz, r1.z
add r3.xyz, r2.xyz, c19.xyz
mov r3.w, c90.z
; placed by the view-projection c4-c7
dp4 r4.x, r3, c4
dp4 r4.y, r3, c5
dp4 r4.z, r3, c6
dp4 r4.w, r3, c7
mov oPos, r4
; where the point lies on the screen, for the maps drawn from this camera
rcp r5.w, r4.w
mul r5.xy, r4.xy, r5.w
mad r5.xy, r5.xy, c90.xy, c90.xx
mov r5.zw, c90.wz
; unit view direction; f = 1 - |dir.y| grows towards the horizon
dp3 r6.w, r0, r0
rsq r6.w, r6.w
mul r6.xyz, r0.xyz, r6.w
max r7.x, r6.y, -r6.y
add r7.y, c90.z, -r7.x
; fog from the eye distance with the device's linear fog factors c26
rcp r8.x, r6.w
mul r8.x, r8.x, r1.z
mad oFog, r8.x, c26.x, c26.y
; the ocean texture repeats every c27.x units, which divides the repeat period
rcp r11.x, c27.x
mul r11.xy, r3.xz, r11.x
mov r11.zw, c90.wz
; the view ray mirrored at the level surface against the sun direction c16,
; sharpened to the power c15.w; the sun factor c16.w (0.05 in clear weather)
; scales it so that clear weather gives full strength
mov r8, r6
mov r8.y, -r6.y
dp3 r9.x, r8, c16
mov r9.y, r9.x
mov r9.w, c15.w
lit r9, r9
mul r9.z, r9.z, c16.w
mul r9.z, r9.z, c91.x
mul oD0.xyz, c15.xyz, r9.z
mov oD0.w, c90.z
; the half vector between the sun and the eye, packed (x, z, up) for the
; dot-3 stage with the ripple normals
add r8.xyz, c16.xyz, -r6.xyz
dp3 r8.w, r8, r8
rsq r8.w, r8.w
mul r8.xyz, r8.xyz, r8.w
mov r9.x, r8.x
mov r9.y, r8.z
mov r9.z, r8.y
mov r9.w, c90.z
mad oD1, r9, c90.x, c90.x
; texture coordinates, one set per stage
mov oT0, r11
mov oT1, r5
