# The kept icon files in assets/generated/ and the drawing they were made
# from: ringvaka.svg.sha256 holds the SHA-256 of ringvaka.svg (line ends
# taken as LF, so a checkout with CR LF gives the same digest).
#   include(generated_files.cmake)                  ringvaka_svg_digest(SVG OUT_VAR)
#   cmake -DSVG=.. -DSTAMP=.. -P generated_files.cmake   writes the stamp
#   cmake -DSVG=.. -DSTAMP=.. -DKEPT=dir -DBUILT=dir -DNAMES="a;b" -P generated_files.cmake
#       checks that the stamp is the drawing's and each kept file is the built one

function(ringvaka_svg_digest svg out)
  file(READ ${svg} text)
  string(REPLACE "\r\n" "\n" text "${text}")
  string(SHA256 digest "${text}")
  set(${out} ${digest} PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE AND SVG AND STAMP)
  ringvaka_svg_digest(${SVG} digest)
  if(NOT KEPT)
    file(WRITE ${STAMP} "${digest}\n")
    return()
  endif()
  file(READ ${STAMP} kept)
  string(STRIP "${kept}" kept)
  set(stale)
  if(NOT kept STREQUAL digest)
    list(APPEND stale "ringvaka.svg.sha256 (made from another drawing)")
  endif()
  foreach(name ${NAMES})
    if(NOT EXISTS ${KEPT}/${name})
      list(APPEND stale "${name} (missing)")
    else()
      file(SHA256 ${KEPT}/${name} a)
      file(SHA256 ${BUILT}/${name} b)
      if(NOT a STREQUAL b)
        list(APPEND stale ${name})
      endif()
    endif()
  endforeach()
  if(stale)
    list(JOIN stale ", " stale)
    message(FATAL_ERROR "assets/generated/ does not match ringvaka.svg: ${stale}. "
                        "Renew it with: cmake --build <build> --target ringvaka_icons_update")
  endif()
  message(STATUS "assets/generated/ matches ringvaka.svg")
endif()
