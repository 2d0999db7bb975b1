# The folder the game runs in (${TORUNA_DATA_DIR}) is assembled from the
# hand-written files in data/ and the files that the generators in tools/ make.
# Generators register their outputs with toruna_generated_data; data/CMakeLists.txt
# then makes the target `toruna_data` that builds all of it, incrementally.

# toruna_generated_data(TOOL <executable target> OUTPUTS <paths below the data folder>...
#                       [ARGS <extra arguments>...] [DEPENDS <files>...])
#
# Runs `<tool> <data folder> ARGS...` whenever the tool or a listed input changes.
# The tool must write every listed output and be deterministic.
function(toruna_generated_data)
  cmake_parse_arguments(ARG "" "TOOL" "OUTPUTS;ARGS;DEPENDS" ${ARGN})
  list(TRANSFORM ARG_OUTPUTS PREPEND ${TORUNA_DATA_DIR}/)
  add_custom_command(
    OUTPUT ${ARG_OUTPUTS}
    COMMAND $<TARGET_FILE:${ARG_TOOL}> ${TORUNA_DATA_DIR} ${ARG_ARGS}
    DEPENDS ${ARG_TOOL} ${ARG_DEPENDS}
    COMMENT "Generating data with ${ARG_TOOL}"
    VERBATIM)
  set_property(GLOBAL APPEND PROPERTY TORUNA_GENERATED_DATA ${ARG_OUTPUTS})
endfunction()
