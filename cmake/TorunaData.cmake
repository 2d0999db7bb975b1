# The folder the game runs in (${TORUNA_DATA_DIR}) is assembled from the
# hand-written files in data/ and the files that the generators in tools/ make.
# Generators register their outputs with toruna_generated_data; data/CMakeLists.txt
# then makes the target `toruna_data` that builds all of it, incrementally.

# toruna_generated_data(TOOL <executable target> | COMMAND <command line>...
#                       OUTPUTS <paths below the data folder>...
#                       [ARGS <extra arguments>...] [DEPENDS <files>...])
#
# Runs `<tool> <data folder> ARGS...` (or the COMMAND as given) whenever the tool or a
# listed input changes. The command must write every listed output and be deterministic.
# A rule is only visible to targets of its own directory, so each call gets a small
# target of its own; `toruna_data` (data/CMakeLists.txt) depends on all of them.
function(toruna_generated_data)
  cmake_parse_arguments(ARG "" "TOOL" "COMMAND;OUTPUTS;ARGS;DEPENDS" ${ARGN})
  list(TRANSFORM ARG_OUTPUTS PREPEND ${TORUNA_DATA_DIR}/)
  if(ARG_TOOL)
    set(command $<TARGET_FILE:${ARG_TOOL}> ${TORUNA_DATA_DIR} ${ARG_ARGS})
    set(what ${ARG_TOOL})
  else()
    set(command ${ARG_COMMAND})
    set(what "a copy")
  endif()
  add_custom_command(
    OUTPUT ${ARG_OUTPUTS}
    COMMAND ${command}
    DEPENDS ${ARG_TOOL} ${ARG_DEPENDS}
    COMMENT "Generating data with ${what} ${ARG_ARGS}"
    VERBATIM)
  list(GET ARG_OUTPUTS 0 first)
  file(RELATIVE_PATH first ${TORUNA_DATA_DIR} ${first})
  string(MAKE_C_IDENTIFIER "toruna_data_${first}" target)
  add_custom_target(${target} DEPENDS ${ARG_OUTPUTS})
  set_property(GLOBAL APPEND PROPERTY TORUNA_GENERATED_DATA ${ARG_OUTPUTS})
  set_property(GLOBAL APPEND PROPERTY TORUNA_GENERATED_DATA_TARGETS ${target})
endfunction()

# toruna_generator(<target> SOURCES <files>... [LINKS <targets>...])
#
# A data generator (see tools/). Generators run during every build that changes them,
# so they are always optimised and never sanitized, whatever the build type.
function(toruna_generator target)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE toruna_generator_common ${ARG_LINKS})
  target_compile_options(${target} PRIVATE -O2 -Wall -Wextra)
endfunction()
