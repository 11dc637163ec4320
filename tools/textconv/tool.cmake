# textconv: the screen-text converter, run at build time by
# firmware/display/texts.cmake.
add_executable(textconv ${CMAKE_CURRENT_LIST_DIR}/textconv.cpp)
target_include_directories(textconv PRIVATE ${PROJECT_SOURCE_DIR}/firmware)
