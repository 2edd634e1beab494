# The chat pane, the emoticon picker, the advert pane, the control bar and the
# prize-exchange dialog, and the lobby's sign that signs the exchange page: their
# window-free parts natively and under Wine.
dorq_gtest(client_chatbar_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/panes/ChatBarPortableTest.cpp ${CMAKE_CURRENT_LIST_DIR}/LobbySignTest.cpp
  LIBS dorq_client dorq_ui dorq_net dorq_afx)

# Under Wine on Xvfb: the chat pane in a frame of its own with a recording
# connection and a lobby folder of generated faces; the advert pane, the control bar
# and the exchange dialog against local web servers. Screenshots go to shots/.
if(NOT DORQ_NATIVE)
  dorq_http_fixture(client_chatbar_pages ${CMAKE_CURRENT_LIST_DIR}/panes/chatbar_pages.sh)
  dorq_http_fixture(client_chatbar_refused ${CMAKE_CURRENT_LIST_DIR}/panes/chatbar_pages.sh)
  dorq_gtest(client_chatbar_win_test
    SOURCES
      ${CMAKE_CURRENT_LIST_DIR}/AppWinTestSupport.cpp
      ${CMAKE_CURRENT_LIST_DIR}/panes/PaneTestSupport.cpp
      ${CMAKE_CURRENT_LIST_DIR}/panes/ChatViewWinTest.cpp
      ${CMAKE_CURRENT_LIST_DIR}/panes/BarExchangeWinTest.cpp
      ${CMAKE_CURRENT_LIST_DIR}/panes/SignWinTest.cpp
    LIBS dorq_client dorq_res dorq_frame dorq_ui dorq_imagekit dorq_net dorq_afx ws2_32 ZLIB::ZLIB)
  set_tests_properties(client_chatbar_win_test PROPERTIES
    FIXTURES_REQUIRED "client_chatbar_pages;client_chatbar_refused"
    ENVIRONMENT "DORQ_HTTP_ALLOWED=${client_chatbar_pages_DIR};DORQ_HTTP_REFUSED=${client_chatbar_refused_DIR};DORQ_SHARE_FACES=${DORQ_SHARE_PICTURES}/face")
  add_dependencies(client_chatbar_win_test share_pictures)
endif()
