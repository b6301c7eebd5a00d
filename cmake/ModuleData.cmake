# dozerid_module_data(TARGET MANIFEST)
# Compiles a module's readable sources (MANIFEST and the action files it names) into the
# C++ tables declared by module/ModuleTables.h, at build time, and adds them to TARGET.
function(dozerid_module_data target manifest)
  get_filename_component(manifest_path "${manifest}" ABSOLUTE)
  set(output "${CMAKE_CURRENT_BINARY_DIR}/${target}_tables.cpp")
  add_custom_command(
    OUTPUT "${output}"
    COMMAND modulec "${manifest_path}" -o "${output}" --depfile "${output}.d"
    DEPENDS modulec "${manifest_path}"
    DEPFILE "${output}.d"
    COMMENT "Compiling module data ${manifest}"
    VERBATIM)
  target_sources(${target} PRIVATE "${output}")
  target_include_directories(${target} PRIVATE "${PROJECT_SOURCE_DIR}/module")
  target_link_libraries(${target} PRIVATE common)
endfunction()

# dozerid_module_about(TARGET MANIFEST)
# Draws the module's About pictures from the manifest's "about" text into TARGET.
function(dozerid_module_about target manifest)
  get_filename_component(manifest_path "${manifest}" ABSOLUTE)
  set(output "${CMAKE_CURRENT_BINARY_DIR}/${target}_about.cpp")
  add_custom_command(
    OUTPUT "${output}"
    COMMAND aboutart "${manifest_path}" -o "${output}"
    DEPENDS aboutart "${manifest_path}"
    COMMENT "Drawing the About pictures of ${manifest}"
    VERBATIM)
  target_sources(${target} PRIVATE "${output}")
endfunction()
