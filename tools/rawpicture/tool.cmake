# rawpicture: the front panel as a raw picture for the desktop program, run
# at build time by host/desktop/CMakeLists.txt.
find_package(PNG REQUIRED)
add_executable(rawpicture ${CMAKE_CURRENT_LIST_DIR}/rawpicture.cpp)
target_link_libraries(rawpicture PRIVATE PNG::PNG)
