# dorq_http_fixture(NAME PAGES): a ctest fixture NAME whose setup test serves, on a
# local web server, the folder ${CMAKE_CURRENT_BINARY_DIR}/NAME that the shell
# script PAGES fills; NAME_DIR is set to that folder in the caller's scope.
# dorq_http_fixture_use(TEST NAME VARIABLE): TEST needs the fixture and finds the
# folder (with NAME.port, NAME.log beside it) in the environment variable VARIABLE.
function(dorq_http_fixture name pages)
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/${name})
  set(script ${PROJECT_SOURCE_DIR}/tests/support/http_fixture.sh)
  add_test(NAME ${name}_start COMMAND ${script} start ${dir} ${pages})
  add_test(NAME ${name}_stop COMMAND ${script} stop ${dir})
  set_tests_properties(${name}_start PROPERTIES FIXTURES_SETUP ${name})
  set_tests_properties(${name}_stop PROPERTIES FIXTURES_CLEANUP ${name})
  set(${name}_DIR ${dir} PARENT_SCOPE)
endfunction()

function(dorq_http_fixture_use test name variable)
  set_tests_properties(${test} PROPERTIES FIXTURES_REQUIRED ${name}
    ENVIRONMENT "${variable}=${CMAKE_CURRENT_BINARY_DIR}/${name}")
endfunction()
