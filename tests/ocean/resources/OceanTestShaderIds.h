// "SHADER" resources of the ocean tests' resource library.
#pragma once

#define IDR_TEST_MACRO_COLOUR_VS   9001  // assembly text: colour from REFLECT, SHADOW_TEX, CAP; needs all eight macros
#define IDR_TEST_MACRO_COLOUR_PS   9002  // high-level text, the same colour
#define IDR_TEST_FLAT_COLOUR_PS    9003  // ps_1_1 byte code: the diffuse colour
