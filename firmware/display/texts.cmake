# The text table: firmware/display/texts/*.txt (UTF-8, one file per
# language) converted by tools/textconv into generated/text_data.cpp.
set(ZOLMAR_TEXT_DIR ${CMAKE_CURRENT_LIST_DIR}/texts)
# The text files are those the language table names.
set(ZOLMAR_LANGUAGE_TABLE ${CMAKE_CURRENT_LIST_DIR}/languages.h)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ZOLMAR_LANGUAGE_TABLE})
file(STRINGS ${ZOLMAR_LANGUAGE_TABLE} ZOLMAR_LANGUAGE_ROWS REGEX "^ *{[0-9]+, [0-9]+, CodePage::")
set(ZOLMAR_TEXT_SOURCES)
foreach(row IN LISTS ZOLMAR_LANGUAGE_ROWS)
  string(REGEX MATCH "\"([a-z_]+\\.txt)\"" file "${row}")
  list(APPEND ZOLMAR_TEXT_SOURCES ${ZOLMAR_TEXT_DIR}/${CMAKE_MATCH_1})
endforeach()
if(NOT ZOLMAR_TEXT_SOURCES)
  message(FATAL_ERROR "no language rows found in ${ZOLMAR_LANGUAGE_TABLE}")
endif()
set(ZOLMAR_TEXT_DATA ${CMAKE_BINARY_DIR}/generated/text_data.cpp)
add_custom_command(
  OUTPUT ${ZOLMAR_TEXT_DATA}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
  COMMAND textconv
    --texts ${ZOLMAR_TEXT_DIR} -o ${ZOLMAR_TEXT_DATA}
  DEPENDS textconv ${ZOLMAR_TEXT_SOURCES} ${ZOLMAR_LANGUAGE_TABLE}
  COMMENT "Converting the screen texts"
  VERBATIM)
target_sources(zolmar_firmware PRIVATE ${ZOLMAR_TEXT_DATA})
