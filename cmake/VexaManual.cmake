# The user manuals: each program's manual is printed from its Markdown chapters
# (docs/manual/<program>/chapters.txt lists them in order) into <program>.pdf
# beside the program, whenever a chapter, a picture or the printer changes.
# The install step puts it into share/doc/vexa, the second folder where the
# program's help command looks.

# vexa_add_manual(<program> TITLE <text> SUBTITLE <text>)
function(vexa_add_manual program)
  cmake_parse_arguments(ARG "" "TITLE;SUBTITLE" "" ${ARGN})
  set(_source ${PROJECT_SOURCE_DIR}/docs/manual/${program})
  set(_list ${_source}/chapters.txt)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_list})
  file(STRINGS ${_list} _lines)
  set(_chapters)
  foreach(_line ${_lines})
    string(STRIP "${_line}" _line)
    if(_line STREQUAL "" OR _line MATCHES "^#")
      continue()
    endif()
    list(APPEND _chapters ${_source}/${_line})
  endforeach()
  file(GLOB _pictures CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/manual/images/*.png)

  get_target_property(_folder ${program} RUNTIME_OUTPUT_DIRECTORY)
  if(NOT _folder)
    get_target_property(_folder ${program} BINARY_DIR)
  endif()
  set(_pdf ${_folder}/${program}.pdf)
  add_custom_command(
    OUTPUT ${_pdf}
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
            $<TARGET_FILE:vexa_manualpdf> --title "${ARG_TITLE}" --subtitle "${ARG_SUBTITLE}"
            --version "Version ${PROJECT_VERSION}" --output ${_pdf} ${_list}
    DEPENDS vexa_manualpdf ${_list} ${_chapters} ${_pictures}
    COMMENT "Printing the manual ${program}.pdf"
    VERBATIM)
  add_custom_target(${program}_manual ALL DEPENDS ${_pdf})
  add_dependencies(${program} ${program}_manual)
  install(FILES ${_pdf} DESTINATION share/doc/vexa)
endfunction()
