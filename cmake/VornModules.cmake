# One static library per source folder. Each folder's CMakeLists.txt calls
#   vorn_module(NAME <target> KIND engine|game|services [DEPS ...])
# which builds every .cpp of that folder. Engine, game and service modules are
# gathered into the aggregate targets vorn_engine, vorn_game and vorn_services.
include(GoogleTest)

function(vorn_module)
  cmake_parse_arguments(M "" "NAME;KIND" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(sources)
    add_library(${M_NAME} STATIC ${sources})
    target_include_directories(${M_NAME} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${M_NAME} PUBLIC ${M_DEPS})
  else()
    add_library(${M_NAME} INTERFACE)
    target_include_directories(${M_NAME} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${M_NAME} INTERFACE ${M_DEPS})
  endif()
  if(M_KIND)
    set_property(GLOBAL APPEND PROPERTY VORN_${M_KIND}_MODULES ${M_NAME})
  endif()
endfunction()

# One test program per test folder: every .cpp in it, linked with gtest_main.
#   vorn_test_folder(NAME <program> LIBS ...)
function(vorn_test_folder)
  cmake_parse_arguments(T "" "NAME" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${T_NAME} ${sources})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${T_NAME} PRIVATE
    VORN_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    VORN_BINARY_DIR="${CMAKE_BINARY_DIR}")
  gtest_discover_tests(${T_NAME} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 30)
endfunction()

# The aggregates exist from the start so programs can link them before every
# module folder has been added; their members are filled in at the end.
foreach(kind engine game services)
  add_library(vorn_${kind} INTERFACE)
endforeach()

function(vorn_finish_aggregates)
  foreach(kind engine game services)
    get_property(mods GLOBAL PROPERTY VORN_${kind}_MODULES)
    target_link_libraries(vorn_${kind} INTERFACE ${mods})
  endforeach()
endfunction()
