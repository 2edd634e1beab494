# The card table: its model (state, seats, layout, selection, sorting, what each
# change repaints) and its game flow are portable and tested under the sanitizers; the view, the
# painter and the pictures are Windows-only.
dorq_library(dorq_table)
target_sources(dorq_table PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/TableGeometry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CardPictures.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TableModel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TableGame.cpp
)
if(NOT DORQ_NATIVE)
  target_sources(dorq_table PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/TableArt.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TablePainter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TableView.cpp
    ${CMAKE_CURRENT_LIST_DIR}/AppTableServer.cpp
  )
endif()
target_link_libraries(dorq_table PUBLIC dorq_client dorq_rules dorq_net dorq_afx)
if(NOT DORQ_NATIVE)
  target_link_libraries(dorq_table PUBLIC dorq_ui dorq_imagekit)
endif()
