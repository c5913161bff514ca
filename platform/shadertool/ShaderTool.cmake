# The shader assembly step: vertex- and pixel-shader assembly texts of the
# repository become byte code at build time, assembled with D3DXAssembleShader
# by a small 64-bit tool run under Wine, and windres puts the byte code into a
# resource library as "SHADER" resources. No byte code is kept in the
# repository. Both trees build the tool with the 64-bit compiler, so the
# 32-bit libraries get the same byte code.
include_guard(GLOBAL)

# Cached, so that every folder that includes this file sees them.
set(MRV_SHADERTOOL_DIR ${CMAKE_CURRENT_LIST_DIR})
set(MRV_SHADERTOOL_BIN ${CMAKE_BINARY_DIR}/shadertool)
set(MRV_SHADERTOOL_EXE ${MRV_SHADERTOOL_BIN}/shadertool.exe CACHE INTERNAL "")
set(MRV_SHADER_WINEPREFIX ${MRV_SHADERTOOL_BIN}/wineprefix)
set(MRV_SHADER_WINEHOME ${MRV_SHADERTOOL_BIN}/winehome)
configure_file(${MRV_SHADERTOOL_DIR}/shader-wine.sh.in ${MRV_SHADERTOOL_BIN}/shader-wine.sh @ONLY
               FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(MRV_SHADER_WINE ${MRV_SHADERTOOL_BIN}/shader-wine.sh CACHE INTERNAL "")

add_custom_command(OUTPUT ${MRV_SHADERTOOL_EXE}
  COMMAND x86_64-w64-mingw32-g++-posix -O1 -static -o ${MRV_SHADERTOOL_EXE} ${MRV_SHADERTOOL_DIR}/ShaderTool.cpp
          -ld3dx9
  DEPENDS ${MRV_SHADERTOOL_DIR}/ShaderTool.cpp
  COMMENT "Building the shader assembler"
  VERBATIM)
add_custom_target(mrv_shadertool DEPENDS ${MRV_SHADERTOOL_EXE})

# mrv_assemble_shaders(<target> TEXTS <file> ...): each assembly text
# <name>.<ext> becomes <name>.cso in this binary folder, where the resource
# script finds it; <target> builds them all.
function(mrv_assemble_shaders target)
  cmake_parse_arguments(S "" "" "TEXTS" ${ARGN})
  set(pairs)
  set(outputs)
  foreach(text ${S_TEXTS})
    get_filename_component(name ${text} NAME_WE)
    set(out ${CMAKE_CURRENT_BINARY_DIR}/${name}.cso)
    list(APPEND pairs ${text} ${out})
    list(APPEND outputs ${out})
  endforeach()
  add_custom_command(OUTPUT ${outputs}
    COMMAND ${MRV_SHADER_WINE} ${MRV_SHADERTOOL_EXE} ${pairs}
    DEPENDS ${MRV_SHADERTOOL_EXE} mrv_shadertool ${S_TEXTS}
    COMMENT "Assembling shaders for ${target}"
    VERBATIM)
  add_custom_target(${target} DEPENDS ${outputs})
endfunction()
