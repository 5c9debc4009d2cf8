# The Windows packages, made by `cmake --build build-win --target package`:
#   ringvaka-<version>-setup.exe   per-user NSIS installer (makensis, package nsis)
#   ringvaka-<version>-win64.zip   portable copy, unpacking into one folder Ringvaka\
# Both carry the program, alarm.wav and the licence; the zip also a read-me.
set(_win ${CMAKE_CURRENT_BINARY_DIR})
set(RINGVAKA_SETUP_EXE ${PROJECT_BINARY_DIR}/ringvaka-${PROJECT_VERSION}-setup.exe)
set(RINGVAKA_ZIP ${PROJECT_BINARY_DIR}/ringvaka-${PROJECT_VERSION}-win64.zip)
set(RINGVAKA_SETUP_EXE ${RINGVAKA_SETUP_EXE} PARENT_SCOPE)
set(RINGVAKA_ZIP ${RINGVAKA_ZIP} PARENT_SCOPE)

# Windows' own line ends for the two text files.
configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${_win}/LICENSE.txt @ONLY NEWLINE_STYLE CRLF)
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/windows/README.txt.in ${_win}/README.txt @ONLY NEWLINE_STYLE CRLF)

set(_version4 "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0")
set(_nsi ${CMAKE_CURRENT_SOURCE_DIR}/windows/ringvaka.nsi)
find_program(RINGVAKA_MAKENSIS NAMES makensis)
set(_outputs)
if(RINGVAKA_MAKENSIS)
  add_custom_command(
    OUTPUT ${RINGVAKA_SETUP_EXE}
    COMMAND ${RINGVAKA_MAKENSIS} -V2 -INPUTCHARSET UTF8
            -DVERSION=${PROJECT_VERSION} -DVERSION4=${_version4}
            -DEXE=$<TARGET_FILE:ringvaka> -DWAV=${RINGVAKA_ALARM_WAV} -DLICENSE=${_win}/LICENSE.txt
            -DICON=${RINGVAKA_ICON_ICO} -DHOMEPAGE=${RINGVAKA_HOMEPAGE} -DOUTFILE=${RINGVAKA_SETUP_EXE}
            ${_nsi}
    DEPENDS ringvaka ${_nsi} ${RINGVAKA_ALARM_WAV} ${RINGVAKA_ICON_ICO} ${_win}/LICENSE.txt
    COMMENT "Making the installer ringvaka-${PROJECT_VERSION}-setup.exe"
    VERBATIM)
  list(APPEND _outputs ${RINGVAKA_SETUP_EXE})
else()
  message(STATUS "makensis not found (package nsis): the package target makes the zip only")
endif()

set(_stage ${_win}/zip)
add_custom_command(
  OUTPUT ${RINGVAKA_ZIP}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${_stage}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${_stage}/Ringvaka
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:ringvaka> ${_stage}/Ringvaka/ringvaka.exe
  COMMAND ${CMAKE_COMMAND} -E copy ${RINGVAKA_ALARM_WAV} ${_stage}/Ringvaka/alarm.wav
  COMMAND ${CMAKE_COMMAND} -E copy ${_win}/README.txt ${_win}/LICENSE.txt ${_stage}/Ringvaka/
  COMMAND ${CMAKE_COMMAND} -E rm -f ${RINGVAKA_ZIP}
  COMMAND ${CMAKE_COMMAND} -E chdir ${_stage} ${CMAKE_COMMAND} -E tar cf ${RINGVAKA_ZIP} --format=zip Ringvaka
  DEPENDS ringvaka ${RINGVAKA_ALARM_WAV} ${_win}/README.txt ${_win}/LICENSE.txt
  COMMENT "Making the portable ringvaka-${PROJECT_VERSION}-win64.zip"
  VERBATIM)
list(APPEND _outputs ${RINGVAKA_ZIP})

add_custom_target(package DEPENDS ${_outputs})
