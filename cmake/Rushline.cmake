# Small helpers so that adding a source file never needs a CMake edit:
# every module is the .cpp files of one folder.

# rushline_module(NAME DIR [DEPS ...]): a static library from DIR/*.cpp,
# public include root at the repository top (includes read "engine/core/Time.h").
# The DEPS of all modules are the module graph: a file of DIR may include the headers of the
# modules they reach and no others (rushline_check_layering).
function(rushline_module name dir)
  set_property(GLOBAL APPEND PROPERTY RUSHLINE_MODULES ${name})
  set_property(GLOBAL PROPERTY RUSHLINE_MODULE_DIR_${name} "${CMAKE_CURRENT_SOURCE_DIR}/${dir}")
  set_property(GLOBAL PROPERTY RUSHLINE_MODULE_DEPS_${name} "${ARGN}")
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

# The modules a dependency stands for: a module itself, or the modules an interface library
# (such as `engine`) links; libraries from outside give none.
function(rushline_modules_of dep out)
  get_property(modules GLOBAL PROPERTY RUSHLINE_MODULES)
  set(found)
  if(dep IN_LIST modules)
    set(found ${dep})
  elseif(TARGET ${dep})
    get_target_property(type ${dep} TYPE)
    get_target_property(imported ${dep} IMPORTED)
    if(type STREQUAL "INTERFACE_LIBRARY" AND NOT imported)
      get_target_property(links ${dep} INTERFACE_LINK_LIBRARIES)
      foreach(link IN LISTS links)
        rushline_modules_of(${link} more)
        list(APPEND found ${more})
      endforeach()
    endif()
  endif()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# rushline_check_layering(): after every module is declared, writes the module graph to
# module-graph.txt in the build folder and adds the build step `layering`, which fails when a
# file of a module includes a header of a module outside its dependencies
# (cmake/check_layering.py says how it judges).
function(rushline_check_layering)
  get_property(modules GLOBAL PROPERTY RUSHLINE_MODULES)
  set(graph "")
  set(files)
  foreach(name IN LISTS modules)
    get_property(dir GLOBAL PROPERTY RUSHLINE_MODULE_DIR_${name})
    get_property(deps GLOBAL PROPERTY RUSHLINE_MODULE_DEPS_${name})
    set(uses)
    foreach(dep IN LISTS deps)
      rushline_modules_of(${dep} more)
      list(APPEND uses ${more})
    endforeach()
    list(REMOVE_DUPLICATES uses)
    list(JOIN uses " " uses)
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${dir})
    string(APPEND graph "${name}\t${folder}\t${uses}\n")
    file(GLOB_RECURSE module_files CONFIGURE_DEPENDS ${dir}/*.h ${dir}/*.hpp ${dir}/*.cpp)
    list(APPEND files ${module_files})
  endforeach()
  file(WRITE ${CMAKE_BINARY_DIR}/module-graph.txt "${graph}")

  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  set(script ${PROJECT_SOURCE_DIR}/cmake/check_layering.py)
  add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/layering.stamp
    COMMAND Python3::Interpreter ${script} ${CMAKE_BINARY_DIR}/module-graph.txt ${PROJECT_SOURCE_DIR}
    COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/layering.stamp
    DEPENDS ${script} ${CMAKE_BINARY_DIR}/module-graph.txt ${files}
    COMMENT "Checking the includes against the module graph")
  add_custom_target(layering ALL DEPENDS ${CMAKE_BINARY_DIR}/layering.stamp)
endfunction()
