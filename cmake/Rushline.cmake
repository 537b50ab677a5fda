# Small helpers so that adding a source file never needs a CMake edit:
# every module is the .cpp files of one folder.

# rushline_module(NAME DIR [DEPS ...]): a static library from DIR/*.cpp,
# public include root at the repository top (includes read "engine/core/Time.h").
function(rushline_module name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp")
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
  endif()
  if(ARGN)
    if(sources)
      target_link_libraries(${name} PUBLIC ${ARGN})
    else()
      target_link_libraries(${name} INTERFACE ${ARGN})
    endif()
  endif()
endfunction()

# rushline_tests(NAME DIR [DEPS ...]): one GoogleTest executable from DIR/*.cpp.
function(rushline_tests name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp")
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE RUSHLINE_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES TIMEOUT 300)
endfunction()

# rushline_bench(NAME DIR [DEPS ...]): one Google Benchmark executable from DIR/*.cpp.
function(rushline_bench name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp")
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARGN} benchmark::benchmark benchmark::benchmark_main)
  target_compile_definitions(${name} PRIVATE RUSHLINE_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
endfunction()

# rushline_header_library(TARGET FOLDER PROBE): a header-only library from Debian as the imported
# TARGET; FOLDER is its folder under /usr/include and PROBE a header in it. The web build sees a
# copy of that folder only, since the rest of /usr/include would shadow Emscripten's headers.
function(rushline_header_library target folder probe)
  string(MAKE_C_IDENTIFIER "${target}_INCLUDE_DIR" found)
  find_path(${found} ${folder}/${probe} PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  if(RUSHLINE_WEB)
    file(COPY ${${found}}/${folder} DESTINATION ${CMAKE_BINARY_DIR}/third_party/include)
    target_include_directories(${target} SYSTEM INTERFACE ${CMAKE_BINARY_DIR}/third_party/include)
  endif()
endfunction()
