// Arithmetic only: red REFLECT, green SHADOW_TEX, blue CAP.
float4 main(float4 colour : COLOR0) : COLOR
{
    return float4(REFLECT, SHADOW_TEX, CAP, 1.0) + colour * 0.0;
}
