; Shoal map, then the ripples' fresnel towards the sky colour.
; The flat ocean's grid is a fan of view rays (x, y, -1); each vertex becomes
; the point where its ray meets the water. Ocean texture coordinates come from
; the point, map coordinates from its place on the screen; the diffuse colour
; carries the water colour (or a packed direction), the specular colour the
; direction the dot-3 stage takes with the ripple normals.
vs_1_1
dcl_position v0
def c90, 0.5, -0.5, 1.0, 0.0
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
; water colour: the dark colour c29 looking down, c28 towards the horizon
mov r8, c29
sub r9, c28, r8
mad oD0, r9, r7.y, r8
; dot-3 direction: f along the normal map's up axis (blue), so the stage's
; dot product gives f x the ripple normal's up component
mov r9, c90.xxxz
mad r9.z, r7.y, c90.x, c90.x
mov oD1, r9
; texture coordinates, one set per stage
mov oT0, r5
mov oT1, r11
mov oT2, r5
mov oT3, r5
