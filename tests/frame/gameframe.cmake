# The game-frame framework: its tables natively and under Wine; under Wine the
# sample game (a library, its resources and its own program) and the tests that
# drive it in-process against the game server of the peers, a recording lobby
# window, a local web server and a recording browser.
dorq_gtest(frame_rules_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/FrameTableDataTest.cpp ${CMAKE_CURRENT_LIST_DIR}/FrameRulesTest.cpp
  LIBS dorq_frame dorq_net dorq_afx)
if(DORQ_NATIVE)
  return()
endif()

# The sample game's generated files beside its programs: the portrait icon, the
# countdown's chime and two skins.
set(SAMPLE_GEN ${CMAKE_CURRENT_BINARY_DIR})
add_custom_command(
  OUTPUT ${SAMPLE_GEN}/sample.ico ${SAMPLE_GEN}/29014.wav ${SAMPLE_GEN}/skins/jade/skin.ini
  COMMAND /usr/bin/python3 ${PROJECT_SOURCE_DIR}/res/make_icon.py ${SAMPLE_GEN}/sample.ico
  COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/sample/make_sample_res.py ${SAMPLE_GEN}
  DEPENDS ${PROJECT_SOURCE_DIR}/res/make_icon.py ${CMAKE_CURRENT_LIST_DIR}/sample/make_sample_res.py
  COMMENT "Making the sample game's icon, sound and skins"
  VERBATIM)
add_custom_target(frame_sample_files DEPENDS ${SAMPLE_GEN}/sample.ico ${SAMPLE_GEN}/29014.wav
  ${SAMPLE_GEN}/skins/jade/skin.ini)
add_library(frame_sample_res OBJECT ${CMAKE_CURRENT_LIST_DIR}/sample/SampleGame.rc)
add_dependencies(frame_sample_res frame_sample_files)
target_include_directories(frame_sample_res PRIVATE ${CMAKE_CURRENT_LIST_DIR}/sample ${SAMPLE_GEN})
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/sample/SampleGame.rc PROPERTIES
  OBJECT_DEPENDS "${SAMPLE_GEN}/sample.ico;${SAMPLE_GEN}/29014.wav;${CMAKE_CURRENT_LIST_DIR}/sample/SampleResource.h")

add_library(frame_sample STATIC ${CMAKE_CURRENT_LIST_DIR}/sample/SampleGame.cpp)
dorq_warnings(frame_sample)
target_include_directories(frame_sample PUBLIC ${CMAKE_CURRENT_LIST_DIR}/sample)
target_link_libraries(frame_sample PUBLIC dorq_frame dorq_client dorq_ui dorq_net dorq_afx comctl32)

add_executable(frame_sample_game WIN32 ${CMAKE_CURRENT_LIST_DIR}/sample/SampleGameMain.cpp
  $<TARGET_OBJECTS:frame_sample_res>)
dorq_warnings(frame_sample_game)
target_link_libraries(frame_sample_game PRIVATE frame_sample)

# The in-process tests, and the browser recorder they point the prefix's browser at.
add_executable(frame_browser_recorder ${CMAKE_CURRENT_LIST_DIR}/BrowserRecorder.c)
dorq_peer_test(frame_gameframe_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/GameFrameWinTest.cpp ${CMAKE_CURRENT_LIST_DIR}/GameFrameWindowTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GameFrameTestSupport.cpp
    $<TARGET_OBJECTS:frame_sample_res>
  LIBS frame_sample dorq_testsupport)
add_dependencies(frame_gameframe_test frame_browser_recorder)
foreach(target frame_sample_game frame_gameframe_test)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:vlSkin> $<TARGET_FILE_DIR:${target}>)
endforeach()
dorq_http_fixture(frame_notice_http ${CMAKE_CURRENT_LIST_DIR}/notice_pages.sh)
# Its boxes and the busy-bar notice take the activation and lie over the screen, which
# the window tests beside it rely on: it runs alone.
set_tests_properties(frame_gameframe_test PROPERTIES
  FIXTURES_REQUIRED "peers;frame_notice_http"
  RESOURCE_LOCK "dorq_lobby_window;dorq_browser" RUN_SERIAL ON
  ENVIRONMENT "DORQ_PEERS=${DORQ_PEERS_INI};DORQ_HTTP_NOTICES=${frame_notice_http_DIR};DORQ_BROWSER_RECORDER=$<TARGET_FILE:frame_browser_recorder>")

# The sample game as its own program, started by the test lobby.
dorq_lobby_test(frame_sample_lobby_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/SampleLobbyWinTest.cpp ${CMAKE_CURRENT_LIST_DIR}/GameFrameTestSupport.cpp
    $<TARGET_OBJECTS:frame_sample_res>
  LIBS frame_sample dorq_testsupport)
add_dependencies(frame_sample_lobby_test frame_sample_game Roomdeck FakeClient share_pictures qdcardres)
set_tests_properties(frame_sample_lobby_test PROPERTIES
  ENVIRONMENT "DORQ_PEERS=${DORQ_PEERS_INI};DORQ_SAMPLE_DIR=$<TARGET_FILE_DIR:frame_sample_game>")
