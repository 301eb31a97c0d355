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

# The PostgreSQL cluster that test programs marked POSTGRES share: ctest starts it before the
# first of their cases and removes it after the last (tests/server/pg_cluster.sh).
function(vorn_postgres_test_cluster)
  get_property(defined GLOBAL PROPERTY VORN_POSTGRES_TEST_CLUSTER)
  if(defined)
    return()
  endif()
  set_property(GLOBAL PROPERTY VORN_POSTGRES_TEST_CLUSTER TRUE)
  set(script ${CMAKE_SOURCE_DIR}/tests/server/pg_cluster.sh)
  add_test(NAME postgres_test_cluster_start COMMAND ${script} start ${VORN_POSTGRES_TEST_STATE})
  add_test(NAME postgres_test_cluster_stop COMMAND ${script} stop ${VORN_POSTGRES_TEST_STATE})
  set_tests_properties(postgres_test_cluster_start PROPERTIES FIXTURES_SETUP vorn_postgres)
  set_tests_properties(postgres_test_cluster_stop PROPERTIES FIXTURES_CLEANUP vorn_postgres)
endfunction()
set(VORN_POSTGRES_TEST_STATE ${CMAKE_BINARY_DIR}/postgres-test-cluster.conninfo)

# One test program per test folder: every .cpp in it, linked with gtest_main.
#   vorn_test_folder(NAME <program> LIBS ... [POSTGRES])
# POSTGRES: its cases use the shared PostgreSQL test cluster.
function(vorn_test_folder)
  cmake_parse_arguments(T "POSTGRES" "NAME" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${T_NAME} ${sources})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${T_NAME} PRIVATE
    VORN_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    VORN_BINARY_DIR="${CMAKE_BINARY_DIR}")
  set(properties "")
  if(T_POSTGRES)
    vorn_postgres_test_cluster()
    set(properties PROPERTIES FIXTURES_REQUIRED vorn_postgres
                   ENVIRONMENT "VORN_TEST_PG_FILE=${VORN_POSTGRES_TEST_STATE}")
  endif()
  gtest_discover_tests(${T_NAME} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 30 ${properties})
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
