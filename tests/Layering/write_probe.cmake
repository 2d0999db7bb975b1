# Writes one library's probe (see CMakeLists.txt): a build step, run again whenever
# one of the library's files changes, so that an include written since the build
# folder was configured is checked too.
#   cmake -DINPUT=<library>_layering.cmake -DPROBE=<probe.cpp> -DSTAMP=<stamp> -P write_probe.cmake
# INPUT, written at configure time, sets
#   layering_library    the library
#   layering_probe      the probe's fixed part: the headers the library must or must not see
#   layering_sources    the library's files
#   layering_root       the folder the files are named relative to in the errors
#   layering_forbidden  include paths by folder (e.g. "lua5.1/") that the library must
#                       not write, and layering_forbidden_why_<n>: why, for the n-th
# The probe is rewritten only when it changes, so that it is compiled again only then;
# the stamp tells the build that the step ran.

cmake_minimum_required(VERSION 3.25)
include(${INPUT})

set(probe "${layering_probe}")
foreach(file IN LISTS layering_sources)
  file(RELATIVE_PATH shown ${layering_root} ${file})
  file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(line IN LISTS lines)
    if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*<([^>]+)>")
      set(included ${CMAKE_MATCH_1})
      set(written "<${included}>")
    elseif(line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\"")
      set(included ${CMAKE_MATCH_1})
      set(written "\\\"${included}\\\"")
      # Between quotes: found through the include path, not only beside the file.
      string(APPEND probe "#if !__has_include(\"${included}\")\n"
             "#error \"${shown} includes \\\"${included}\\\", which ${layering_library} sees only beside the file: "
             "include it as \\\"<Folder>/<File>.h\\\" of a library that ${layering_library} links\"\n#endif\n")
    else()
      continue()
    endif()
    # A header of another package by its folder below a system include folder, which
    # every library reaches.
    set(index 0)
    foreach(folder IN LISTS layering_forbidden)
      string(FIND "${included}" "${folder}" at)
      if(at EQUAL 0)
        string(APPEND probe "#error \"${shown} includes ${written}, ${layering_forbidden_why_${index}}\"\n")
      endif()
      math(EXPR index "${index} + 1")
    endforeach()
  endforeach()
endforeach()

file(WRITE ${PROBE}.new "${probe}")
file(COPY_FILE ${PROBE}.new ${PROBE} ONLY_IF_DIFFERENT)
file(REMOVE ${PROBE}.new)
file(TOUCH ${STAMP})
