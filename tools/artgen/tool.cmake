# zolmar-artgen draws the panel, key and icon pictures into resources/. It
# is run by hand and is not part of "all":
#   cmake --build BUILD --target zolmar-artgen
#   BUILD/tools/zolmar-artgen resources [proof.png]
if(ZOLMAR_DESKTOP)
  find_package(Qt6 COMPONENTS Gui)
  if(Qt6Gui_FOUND)
    add_executable(zolmar-artgen EXCLUDE_FROM_ALL ${CMAKE_CURRENT_LIST_DIR}/artgen.cpp)
    target_include_directories(zolmar-artgen PRIVATE ${PROJECT_SOURCE_DIR}/host/core)
    target_link_libraries(zolmar-artgen PRIVATE Qt6::Gui)
  endif()
endif()
