# textconv: the screen-text converter, and textnames, which gives the texts
# their names in code; both run at build time (firmware/display/texts.cmake).
add_executable(textnames ${CMAKE_CURRENT_LIST_DIR}/textnames.cpp)
add_executable(textconv ${CMAKE_CURRENT_LIST_DIR}/textconv.cpp)
target_include_directories(textconv PRIVATE ${PROJECT_SOURCE_DIR}/firmware ${CMAKE_BINARY_DIR}/generated)
