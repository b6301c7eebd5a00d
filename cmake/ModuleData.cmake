# dozerid_module_data(TARGET MANIFEST [GUIDE file])
# Compiles a module's readable sources (MANIFEST and the action files it names) into the
# C++ tables declared by module/ModuleTables.h, at build time, and adds them to TARGET;
# with GUIDE, also writes the module's user guide there.
function(dozerid_module_data target manifest)
  cmake_parse_arguments(MODULE "" "GUIDE" "" ${ARGN})
  get_filename_component(manifest_path "${manifest}" ABSOLUTE)
  set(output "${CMAKE_CURRENT_BINARY_DIR}/${target}_tables.cpp")
  set(outputs "${output}")
  set(guide_option "")
  if(MODULE_GUIDE)
    list(APPEND outputs "${MODULE_GUIDE}")
    set(guide_option --guide "${MODULE_GUIDE}")
  endif()
  add_custom_command(
    OUTPUT ${outputs}
    COMMAND modulec "${manifest_path}" -o "${output}" --depfile "${output}.d" ${guide_option}
    DEPENDS modulec "${manifest_path}"
    DEPFILE "${output}.d"
    COMMENT "Compiling module data ${manifest}"
    VERBATIM)
  target_sources(${target} PRIVATE "${output}")
  target_include_directories(${target} PRIVATE "${PROJECT_SOURCE_DIR}/module")
  target_link_libraries(${target} PRIVATE common)
endfunction()

# dozerid_module_about(TARGET MANIFEST [HEADER file])
# Draws the module's About pictures from the manifest's "about" text into TARGET; the
# pictures are declared by HEADER (module/ModuleTables.h unless given).
function(dozerid_module_about target manifest)
  cmake_parse_arguments(ABOUT "" "HEADER" "" ${ARGN})
  get_filename_component(manifest_path "${manifest}" ABSOLUTE)
  set(output "${CMAKE_CURRENT_BINARY_DIR}/${target}_about.cpp")
  set(header_option "")
  if(ABOUT_HEADER)
    set(header_option --header "${ABOUT_HEADER}")
  endif()
  # fontconfig keeps its caches to the end of the tool's run, which a sanitizer build's leak
  # checker would report.
  set(leaks "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tools/aboutart/fontconfig-leaks.supp")
  add_custom_command(
    OUTPUT "${output}"
    COMMAND ${CMAKE_COMMAND} -E env "${leaks}" $<TARGET_FILE:aboutart> "${manifest_path}" -o "${output}"
      ${header_option}
    DEPENDS aboutart "${manifest_path}"
    COMMENT "Drawing the About pictures of ${manifest}"
    VERBATIM)
  target_sources(${target} PRIVATE "${output}")
endfunction()
