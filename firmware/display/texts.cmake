# The text table: firmware/display/texts/*.txt (UTF-8, one file per
# language) converted by tools/textconv into generated/text_data.cpp, and
# the texts' names in code (generated/text_ids.h, from the master file) by
# tools/textconv/textnames.
set(ZOLMAR_TEXT_DIR ${CMAKE_CURRENT_LIST_DIR}/texts)
# The text files are those the language table names; the first is the master.
set(ZOLMAR_LANGUAGE_TABLE ${CMAKE_CURRENT_LIST_DIR}/languages.h)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ZOLMAR_LANGUAGE_TABLE})
file(STRINGS ${ZOLMAR_LANGUAGE_TABLE} ZOLMAR_LANGUAGE_ROWS REGEX "^ *{Text::[A-Za-z0-9]+, CodePage::")
set(ZOLMAR_TEXT_SOURCES)
foreach(row IN LISTS ZOLMAR_LANGUAGE_ROWS)
  string(REGEX MATCH "\"([a-z_]+\\.txt)\"" file "${row}")
  list(APPEND ZOLMAR_TEXT_SOURCES ${ZOLMAR_TEXT_DIR}/${CMAKE_MATCH_1})
endforeach()
if(NOT ZOLMAR_TEXT_SOURCES)
  message(FATAL_ERROR "no language rows found in ${ZOLMAR_LANGUAGE_TABLE}")
endif()
list(GET ZOLMAR_TEXT_SOURCES 0 ZOLMAR_TEXT_MASTER)

# The names: rewritten only when they change, so that editing a text does
# not rebuild everything that names one.
set(ZOLMAR_TEXT_IDS ${CMAKE_BINARY_DIR}/generated/text_ids.h)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/generated/text_ids.stamp
  BYPRODUCTS ${ZOLMAR_TEXT_IDS}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
  COMMAND textnames --master ${ZOLMAR_TEXT_MASTER} -o ${ZOLMAR_TEXT_IDS}
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/generated/text_ids.stamp
  DEPENDS textnames ${ZOLMAR_TEXT_MASTER}
  COMMENT "Naming the screen texts"
  VERBATIM)
add_custom_target(zolmar_text_ids DEPENDS ${CMAKE_BINARY_DIR}/generated/text_ids.stamp)
add_dependencies(textconv zolmar_text_ids)
add_dependencies(zolmar_firmware zolmar_text_ids)
target_include_directories(zolmar_firmware PUBLIC ${CMAKE_BINARY_DIR}/generated)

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
