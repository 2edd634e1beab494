# The chat pane's, the control bar's and the prize-exchange dialog's resources: their
# templates and the pictures that make_bar_pictures.py draws at build time.
set(RES_CHATBAR_PICTURES ${RES_GENERATED}/close189.bmp ${RES_GENERATED}/face220.ico)
foreach(id 206 207 208 209)
  list(APPEND RES_CHATBAR_PICTURES ${RES_GENERATED}/bar${id}.bmp)
endforeach()
add_custom_command(
  OUTPUT ${RES_CHATBAR_PICTURES}
  COMMAND ${RES_PYTHON} ${CMAKE_CURRENT_SOURCE_DIR}/make_bar_pictures.py ${RES_GENERATED}
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/make_bar_pictures.py ${CMAKE_CURRENT_SOURCE_DIR}/make_icon.py
    ${PROJECT_SOURCE_DIR}/platform/cardres/make_cards.py
  COMMENT "Drawing the control bar's, the chat's and the exchange dialog's pictures"
  VERBATIM)
add_custom_target(dorq_res_chatbar_files DEPENDS ${RES_CHATBAR_PICTURES})
add_dependencies(dorq_res dorq_res_chatbar_files)
list(APPEND RES_SCRIPT_DEPENDS ${RES_CHATBAR_PICTURES} ${PROJECT_SOURCE_DIR}/client/panes/ChatBarResources.h)
