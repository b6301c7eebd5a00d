# dozerid_plugin(NAME SOURCES...)
# A plug-in: a shared object NAME.so with hidden symbols but its entry, built into the
# plug-ins folder beside its declaration file NAME.plugin.json (from the source folder).
set(DOZERID_PLUGINS_DIR ${CMAKE_BINARY_DIR}/plugins)

function(dozerid_plugin name)
  add_library(${name} MODULE ${ARGN})
  set_target_properties(${name} PROPERTIES PREFIX "" LIBRARY_OUTPUT_DIRECTORY ${DOZERID_PLUGINS_DIR}
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  target_link_options(${name} PRIVATE -Wl,--no-undefined)
  configure_file(${CMAKE_CURRENT_SOURCE_DIR}/${name}.plugin.json ${DOZERID_PLUGINS_DIR}/${name}.plugin.json COPYONLY)
endfunction()
