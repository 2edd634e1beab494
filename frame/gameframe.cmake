# The framework a card game derives from: its table data, rules and texts are
# portable; the application, the frame window, the views, the notice thread and
# the countdown boxes are Windows. The frame window imports the skin library.
list(APPEND FRAME_PORTABLE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/FrameTableData.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FrameRules.cpp)
list(APPEND FRAME_WINDOWS_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/CountdownDlgBase.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CountdownMsgBox.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CountdownMsgWnd.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FrameSignRequests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GameFrameApp.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GameCommThread.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WaitBarDlg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GameFormView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GameTableView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GameFrameWnd.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GameFrameSkin.cpp)
if(NOT DORQ_NATIVE)
  target_link_libraries(dorq_frame PUBLIC vlSkin comctl32)
endif()
