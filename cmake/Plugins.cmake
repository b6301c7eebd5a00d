# dozerid_plugin(NAME [FOLDER DIR] [DECLARATION FILE] SOURCES...)
# A plug-in: a shared object NAME.so with hidden symbols but its entry, built beside its
# declaration file NAME.plugin.json (copied from DECLARATION, by default NAME.plugin.json in the
# source folder). Without FOLDER it is one of the product's plug-ins: built into the plug-ins
# folder, and by the target "plugins"; a test plug-in names a folder of its own.
set(DOZERID_PLUGINS_DIR ${CMAKE_BINARY_DIR}/plugins)
add_custom_target(plugins)

function(dozerid_plugin name)
  cmake_parse_arguments(PLUGIN "" "FOLDER;DECLARATION" "" ${ARGN})
  if(PLUGIN_FOLDER)
    set(folder ${PLUGIN_FOLDER})
  else()
    set(folder ${DOZERID_PLUGINS_DIR})
    add_dependencies(plugins ${name})
  endif()
  if(NOT PLUGIN_DECLARATION)
    set(PLUGIN_DECLARATION ${CMAKE_CURRENT_SOURCE_DIR}/${name}.plugin.json)
  endif()
  add_library(${name} MODULE ${PLUGIN_UNPARSED_ARGUMENTS})
  set_target_properties(${name} PROPERTIES PREFIX "" LIBRARY_OUTPUT_DIRECTORY ${folder}
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  target_link_options(${name} PRIVATE -Wl,--no-undefined)
  configure_file(${PLUGIN_DECLARATION} ${folder}/${name}.plugin.json COPYONLY)
endfunction()
