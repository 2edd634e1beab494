# The player list's form, the look-request notice and the details dialog, with the
# default portrait (bitmap 219) that make_portrait.py draws at build time.
add_custom_command(
  OUTPUT ${RES_GENERATED}/portrait219.bmp
  COMMAND ${RES_PYTHON} ${CMAKE_CURRENT_SOURCE_DIR}/make_portrait.py ${RES_GENERATED}/portrait219.bmp
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/make_portrait.py
  COMMENT "Drawing the default portrait"
  VERBATIM)
add_custom_target(dorq_res_player_files DEPENDS ${RES_GENERATED}/portrait219.bmp)
add_dependencies(dorq_res dorq_res_player_files)
list(APPEND RES_SCRIPT_DEPENDS ${RES_GENERATED}/portrait219.bmp ${PROJECT_SOURCE_DIR}/client/panes/PlayerDialogIds.h)
