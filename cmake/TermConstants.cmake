# dozerid_term_constants(DEFINITIONS HEADER DECLARED...): writes HEADER, a C++ header with one
# named constant per name of each term in DEFINITIONS (TERM(code, stringID, names...) lines),
# typed by the name's kind: classDocument is a DescriptorClassID, keyTo a DescriptorKeyID, and so
# on. Names the DECLARED headers already give a code ("name = PI_CODE(...)", the value types
# and reference forms) are left to them. The header is written again whenever one changes.
function(dozerid_term_constants definitions header)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${definitions} ${ARGN})
  set(declared)
  foreach(declaring IN LISTS ARGN)
    file(STRINGS ${declaring} lines REGEX "^ *[a-z][A-Za-z0-9]* = PI_CODE")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^ *([a-z][A-Za-z0-9]*) = .*" "\\1" name "${line}")
      list(APPEND declared ${name})
    endforeach()
  endforeach()
  set(types_event DescriptorEventID)
  set(types_class DescriptorClassID)
  set(types_key DescriptorKeyID)
  set(types_enum DescriptorEnumID)
  set(types_type DescriptorTypeID)
  set(types_form DescriptorFormID)
  set(types_unit DescriptorUnitID)
  set(text [=[
// Written by the build from PITerms.def: the named code of every term.
#pragma once

#include "PIGeneral.h"

// A term's code from its four characters, as PITerms.def writes it.
constexpr uint32_t PITermCode(const char (&text)[5])
{
    return PI_CODE(text[0], text[1], text[2], text[3]);
}

]=])
  file(STRINGS ${definitions} lines REGEX "^TERM\\(")
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "^TERM\\(\"(.)(.)(.)(.)\", \"[^\"]*\", (.*)\\)$")
      message(FATAL_ERROR "${definitions}: not a term: ${line}")
    endif()
    set(code "PI_CODE('${CMAKE_MATCH_1}', '${CMAKE_MATCH_2}', '${CMAKE_MATCH_3}', '${CMAKE_MATCH_4}')")
    string(REGEX MATCHALL "\"[a-z]+[A-Za-z0-9]*\"" names "${CMAKE_MATCH_5}")
    foreach(quoted IN LISTS names)
      string(REPLACE "\"" "" name ${quoted})
      if(name IN_LIST declared)
        continue()
      endif()
      string(REGEX MATCH "^[a-z]+" kind ${name})
      if(NOT DEFINED types_${kind})
        message(FATAL_ERROR "${definitions}: a term name of no known kind: ${name}")
      endif()
      string(APPEND text "inline constexpr ${types_${kind}} ${name} = ${code};\n")
    endforeach()
  endforeach()
  file(CONFIGURE OUTPUT ${header} CONTENT "${text}" @ONLY)
endfunction()
