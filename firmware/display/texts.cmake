# The text table: firmware/display/texts/*.txt (UTF-8, one file per
# language) converted by tools/textconv into generated/text_data.cpp.
set(ZOLMAR_TEXT_DIR ${CMAKE_CURRENT_LIST_DIR}/texts)
set(ZOLMAR_TEXT_SOURCES
  ${ZOLMAR_TEXT_DIR}/en.txt
  ${ZOLMAR_TEXT_DIR}/ru.txt
  ${ZOLMAR_TEXT_DIR}/de.txt
  ${ZOLMAR_TEXT_DIR}/fr.txt)
set(ZOLMAR_TEXT_DATA ${CMAKE_BINARY_DIR}/generated/text_data.cpp)
add_custom_command(
  OUTPUT ${ZOLMAR_TEXT_DATA}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
  COMMAND textconv
    --en ${ZOLMAR_TEXT_DIR}/en.txt --ru ${ZOLMAR_TEXT_DIR}/ru.txt
    --de ${ZOLMAR_TEXT_DIR}/de.txt --fr ${ZOLMAR_TEXT_DIR}/fr.txt
    -o ${ZOLMAR_TEXT_DATA}
  DEPENDS textconv ${ZOLMAR_TEXT_SOURCES}
  COMMENT "Converting the screen texts"
  VERBATIM)
target_sources(zolmar_firmware PRIVATE ${ZOLMAR_TEXT_DATA})
