# The card table's model: natively under the sanitizers and under Wine.
dorq_gtest(table_model_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/TableModelTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CardSetMaker.cpp
  LIBS dorq_table)

# The table's drawing on memory device contexts (Windows): test card libraries whose
# pictures tell their ids (one per variant, each its own qdcardres.dll in a folder of
# its own), the platform's own library, and the tickets tip of the skin folder, all
# beside the test program.
if(NOT DORQ_NATIVE)
  enable_language(RC)
  set(TABLE_TEST_FILES "")
  foreach(variant full notile zerotile)
    set(dir ${CMAKE_CURRENT_BINARY_DIR}/cards_${variant}_src)
    add_custom_command(
      OUTPUT ${dir}/cards.rc
      COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/make_test_cards.py ${dir} ${variant}
      DEPENDS ${CMAKE_CURRENT_LIST_DIR}/make_test_cards.py ${PROJECT_SOURCE_DIR}/platform/cardres/make_cards.py
      COMMENT "Drawing the ${variant} test card pictures"
      VERBATIM)
    add_library(table_cards_${variant} SHARED ${dir}/cards.rc)
    set_target_properties(table_cards_${variant} PROPERTIES PREFIX "" OUTPUT_NAME qdcardres LINKER_LANGUAGE C
      RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/cards_${variant}
      ARCHIVE_OUTPUT_DIRECTORY ${dir})
    target_link_options(table_cards_${variant} PRIVATE -nostdlib -Wl,-e,0)
    list(APPEND TABLE_TEST_FILES table_cards_${variant})
  endforeach()
  add_custom_command(
    OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/cards_real/qdcardres.dll
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:qdcardres> ${CMAKE_CURRENT_BINARY_DIR}/cards_real/qdcardres.dll
    DEPENDS qdcardres
    VERBATIM)
  set(TABLE_TIP ${CMAKE_CURRENT_BINARY_DIR}/skins/skin1/GetTicketsTip)
  add_custom_command(
    OUTPUT ${TABLE_TIP}/GetTicketsTip0.png ${TABLE_TIP}/Digit0.png
    COMMAND /usr/bin/python3 ${PROJECT_SOURCE_DIR}/res/make_table_pictures.py --skins ${CMAKE_CURRENT_BINARY_DIR}
    DEPENDS ${PROJECT_SOURCE_DIR}/res/make_table_pictures.py ${PROJECT_SOURCE_DIR}/platform/cardres/make_cards.py
    COMMENT "Drawing the tickets tip of the test skin folder"
    VERBATIM)
  add_custom_target(table_test_files DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/cards_real/qdcardres.dll
    ${TABLE_TIP}/GetTicketsTip0.png ${TABLE_TIP}/Digit0.png)
  add_dependencies(table_test_files ${TABLE_TEST_FILES})

  dorq_gtest(table_paint_test
    SOURCES
      ${CMAKE_CURRENT_LIST_DIR}/TablePaintTest.cpp
      ${CMAKE_CURRENT_LIST_DIR}/TableWinTestSupport.cpp
    LIBS dorq_table dorq_res dorq_ui dorq_imagekit dorq_net dorq_afx)
  add_dependencies(table_paint_test table_test_files)
endif()

# The table's window on Xvfb, with the platform's card library in the test lobby.
if(NOT DORQ_NATIVE)
  dorq_gtest(table_view_test
    SOURCES
      ${CMAKE_CURRENT_LIST_DIR}/TableViewTest.cpp
      ${CMAKE_CURRENT_LIST_DIR}/TableWinTestSupport.cpp
    LIBS dorq_table dorq_client dorq_res dorq_ui dorq_imagekit dorq_net dorq_afx ws2_32)
  add_dependencies(table_view_test table_test_files)
endif()

# The table's game flow with a fake window, a fake server and a fake clock.
dorq_gtest(table_game_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/TableGameTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CardSetMaker.cpp
  LIBS dorq_table)

# The table against the test game server, in a test frame with the application's
# connection; its windows take the screen and modal boxes open on them, so it runs
# alone.
if(NOT DORQ_NATIVE)
  dorq_peer_test(table_game_win_test
    SOURCES
      ${CMAKE_CURRENT_LIST_DIR}/TableGameWinTest.cpp
      ${CMAKE_CURRENT_LIST_DIR}/TableWinTestSupport.cpp
    LIBS dorq_table dorq_client dorq_res dorq_ui dorq_imagekit dorq_net dorq_afx dorq_testsupport ws2_32)
  add_dependencies(table_game_win_test table_test_files)
  set_tests_properties(table_game_win_test PROPERTIES RESOURCE_LOCK wine_lobby RUN_SERIAL ON TIMEOUT 600)
endif()
