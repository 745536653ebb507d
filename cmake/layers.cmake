# The folders of src/ are layers, each a static library linked only to the layers below it.
# Each layer compiles against an include root of its own in the build tree, holding links to
# only the folders it may use, so an #include of a higher layer's header is not found.

# Makes the include root <name> holding links to the given folders of src/, in order, and puts
# its path in <out>. platform/ is linked header by header, so that a backend's folder
# (platform/sdl, platform/headless) is there only where it is listed too.
function(tavrel_include_root out name)
  set(root ${CMAKE_BINARY_DIR}/include_roots/${name})
  # Removes the links, never what they point to.
  file(REMOVE_RECURSE ${root})
  foreach(folder IN LISTS ARGN)
    if(folder STREQUAL "platform")
      file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/*.h)
      file(MAKE_DIRECTORY ${root}/platform)
      foreach(header IN LISTS headers)
        get_filename_component(header_name ${header} NAME)
        file(CREATE_LINK ${header} ${root}/platform/${header_name} SYMBOLIC)
      endforeach()
    else()
      get_filename_component(parent ${root}/${folder} DIRECTORY)
      file(MAKE_DIRECTORY ${parent})
      file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${folder} ${root}/${folder} SYMBOLIC)
    endif()
  endforeach()
  set(${out} ${root} PARENT_SCOPE)
endfunction()

# tavrel_layer(<target> <folder> [SEES <folders below>...] [LINKS <layers below>...])
# The sources directly in src/<folder> (globbed, so files come and go without editing this),
# seeing only <folder> and the SEES folders, linked to the LINKS layers.
function(tavrel_layer target folder)
  cmake_parse_arguments(PARSE_ARGV 2 layer "" "" "SEES;LINKS")
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${folder}/*.cpp)
  add_library(${target} STATIC ${sources})
  tavrel_include_root(root ${target} ${layer_SEES} ${folder})
  target_include_directories(${target} PUBLIC ${root})
  target_link_libraries(${target} PUBLIC ${layer_LINKS})
endfunction()
