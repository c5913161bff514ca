// Clip-space positions; the colour tells the macro values: red REFLECT,
// green SHADOW_TEX, blue CAP. It assembles only when all eight ocean macros
// are defined.
vs_1_1
dcl_position v0
#if defined(SHOAL) && defined(REFRACT) && defined(REFLECT) && defined(FOAM) && defined(SUN) && defined(SHADOW) && defined(SHADOW_TEX) && defined(CAP)
#if REFLECT
def c90, 1, 0, 0, 0
#else
def c90, 0, 0, 0, 0
#endif
#if SHADOW_TEX
def c91, 0, 1, 0, 0
#else
def c91, 0, 0, 0, 0
#endif
#if CAP
def c92, 0, 0, 1, 1
#else
def c92, 0, 0, 0, 1
#endif
mov oPos, v0
add r0, c90, c91
add oD0, r0, c92
#else
a_macro_is_missing
#endif
