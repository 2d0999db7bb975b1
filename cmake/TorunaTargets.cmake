# Common flags and the helpers that define the game's libraries, tests and tools.

add_library(toruna_flags INTERFACE)
target_compile_options(toruna_flags INTERFACE -Wall -Wextra)
# Qt's keyword macros (slots, signals, emit) are not used; without them a variable of
# that name compiles in every file, also in a unity batch after a file that includes Qt.
target_compile_definitions(toruna_flags INTERFACE QT_NO_KEYWORDS)
if(TORUNA_UNITY)
  # A unity batch includes the sources like headers, and GCC then warns of every test
  # fixture in an anonymous namespace as if it sat in a header.
  target_compile_options(toruna_flags INTERFACE -Wno-subobject-linkage)
endif()
if(TORUNA_SANITIZE)
  # -g1: line tables and function names, all a sanitizer report needs for its file:line
  # stack (inlined frames included); full debug info (-g) made every compilation more
  # than twice as costly through variable tracking. -O1 keeps the tests fast under ASan.
  # The tests' and benchmarks' own sources (target property TORUNA_TEST_CODE) are compiled
  # without optimisation: they are mostly assertions, run briefly, and cost half as much
  # to compile; the libraries they call keep -O1.
  target_compile_options(toruna_flags INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer -g1
    $<IF:$<BOOL:$<TARGET_PROPERTY:TORUNA_TEST_CODE>>,-O0,-O1>)
  target_link_options(toruna_flags INTERFACE -fsanitize=address,undefined)
  add_library(toruna_sanitizer_support OBJECT ${CMAKE_CURRENT_LIST_DIR}/sanitizer_keep_loaded.c)
endif()

# lld links the many sanitized test programs in a fraction of the time GNU ld takes.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld TORUNA_HAVE_LLD)
if(TORUNA_HAVE_LLD)
  target_link_options(toruna_flags INTERFACE -fuse-ld=lld)
endif()

# Links what every executable of the game, its tests and benchmarks needs.
function(toruna_executable_support target)
  target_link_libraries(${target} PRIVATE toruna_flags)
  if(TORUNA_SANITIZE)
    target_sources(${target} PRIVATE $<TARGET_OBJECTS:toruna_sanitizer_support>)
  endif()
endfunction()

set(TORUNA_INCLUDE_ROOT ${CMAKE_BINARY_DIR}/include)

# toruna_publish_headers(<target> <folder below src, or empty> <headers relative to it>...)
#
# Publishes exactly the given headers of the library, as "<folder>/<header>" (as
# "<header>" when the folder is empty), through the library's own include folder:
# one link per header, so a library never publishes the headers of another one that
# shares its source folder. Links of headers that left the list go. Records the
# published names in the target property TORUNA_HEADERS and the library in the global
# property TORUNA_LIBRARIES (tests/Layering checks that nothing else is seen).
function(toruna_publish_headers target folder)
  set(inc ${TORUNA_INCLUDE_ROOT}/${target})
  set(prefix "")
  if(folder)
    set(prefix ${folder}/)
  endif()
  # Build folders made before kept one link to the whole source folder.
  if(folder AND IS_SYMLINK ${inc}/${folder})
    file(REMOVE ${inc}/${folder})
  endif()
  file(MAKE_DIRECTORY ${inc})
  set(published)
  foreach(header ${ARGN})
    list(APPEND published ${prefix}${header})
    set(link ${inc}/${prefix}${header})
    if(NOT IS_SYMLINK ${link})
      get_filename_component(dir ${link} DIRECTORY)
      file(MAKE_DIRECTORY ${dir})
      file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${prefix}${header} ${link} SYMBOLIC)
    endif()
  endforeach()
  file(GLOB_RECURSE present LIST_DIRECTORIES false RELATIVE ${inc} ${inc}/*)
  foreach(name ${present})
    if(NOT name IN_LIST published)
      file(REMOVE ${inc}/${name})
    endif()
  endforeach()
  set_property(TARGET ${target} PROPERTY TORUNA_HEADERS ${published})
  set_property(GLOBAL APPEND PROPERTY TORUNA_LIBRARIES ${target})
endfunction()

# toruna_library(<target> FOLDER <folder below src> [SOURCES <files>...] [HEADERS <files>...]
#                [LINKS <targets>...])
#
# Builds every .cpp below src/<folder> (or only the listed SOURCES, relative to the
# folder, where one folder holds more than one library) into a static library. Its
# headers, every .h below the folder or only the listed HEADERS (relative to the folder;
# a folder shared with another library names them), are published as
# "<folder>/<file>.h" through an include folder of its own, so a library sees only the
# headers of the libraries it links: an include that goes the wrong way through the
# architecture fails to compile.
function(toruna_library target)
  cmake_parse_arguments(ARG "" "FOLDER" "SOURCES;HEADERS;LINKS" ${ARGN})
  set(src ${CMAKE_SOURCE_DIR}/src/${ARG_FOLDER})
  if(ARG_SOURCES)
    list(TRANSFORM ARG_SOURCES PREPEND ${src}/ OUTPUT_VARIABLE sources)
  else()
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${src}/*.cpp)
  endif()
  if(ARG_HEADERS)
    set(names ${ARG_HEADERS})
  else()
    file(GLOB_RECURSE names CONFIGURE_DEPENDS RELATIVE ${src} ${src}/*.h)
  endif()
  list(TRANSFORM names PREPEND ${src}/ OUTPUT_VARIABLE headers)
  set(inc ${TORUNA_INCLUDE_ROOT}/${target})
  if(sources)
    add_library(${target} STATIC ${sources} ${headers})
    target_include_directories(${target} PUBLIC ${inc})
    target_link_libraries(${target} PUBLIC ${ARG_LINKS} PRIVATE toruna_flags)
  else()
    add_library(${target} INTERFACE ${headers})
    target_include_directories(${target} INTERFACE ${inc})
    target_link_libraries(${target} INTERFACE ${ARG_LINKS})
  endif()
  toruna_publish_headers(${target} ${ARG_FOLDER} ${names})
endfunction()

# toruna_library_files(<target> HEADERS <files below src>... SOURCES <files below src>... [LINKS ...])
#
# Same as toruna_library for code that sits directly in src/ (the entry point's
# neighbours): every listed header is published by its bare file name.
function(toruna_library_files target)
  cmake_parse_arguments(ARG "" "" "HEADERS;SOURCES;LINKS" ${ARGN})
  set(inc ${TORUNA_INCLUDE_ROOT}/${target})
  list(TRANSFORM ARG_SOURCES PREPEND ${CMAKE_SOURCE_DIR}/src/ OUTPUT_VARIABLE sources)
  list(TRANSFORM ARG_HEADERS PREPEND ${CMAKE_SOURCE_DIR}/src/ OUTPUT_VARIABLE headers)
  add_library(${target} STATIC ${sources} ${headers})
  target_include_directories(${target} PUBLIC ${inc})
  target_link_libraries(${target} PUBLIC ${ARG_LINKS} PRIVATE toruna_flags)
  toruna_publish_headers(${target} "" ${ARG_HEADERS})
endfunction()

# toruna_executable(<target> SOURCES <files>... LINKS <targets>...)
function(toruna_executable target)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_LINKS})
  toruna_executable_support(${target})
endfunction()

# Header-only helpers shared by the tests and benchmarks (tests/support).
add_library(toruna_test_support INTERFACE)
target_include_directories(toruna_test_support INTERFACE ${CMAKE_SOURCE_DIR}/tests/support)
