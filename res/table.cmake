# The card table's resources: its form and the pictures that make_table_pictures.py
# draws at build time (the clock digits, the prize-exchange button, the tool icons).
set(RES_TABLE_PICTURES ${RES_GENERATED}/table171.bmp ${RES_GENERATED}/table188.bmp)
foreach(id 212 213 214 223 224 225 226)
  list(APPEND RES_TABLE_PICTURES ${RES_GENERATED}/tool${id}.ico)
endforeach()
add_custom_command(
  OUTPUT ${RES_TABLE_PICTURES}
  COMMAND ${RES_PYTHON} ${CMAKE_CURRENT_SOURCE_DIR}/make_table_pictures.py ${RES_GENERATED}
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/make_table_pictures.py ${PROJECT_SOURCE_DIR}/platform/cardres/make_cards.py
  COMMENT "Drawing the card table's pictures"
  VERBATIM)
add_custom_target(dorq_res_table_files DEPENDS ${RES_TABLE_PICTURES})
add_dependencies(dorq_res dorq_res_table_files)
list(APPEND RES_SCRIPT_DEPENDS ${RES_TABLE_PICTURES} ${PROJECT_SOURCE_DIR}/client/table/TableResources.h)
