# Desktop integration: the launcher, the icon in every size a desktop asks for,
# and the icon built into ulk-tool as its window icon.
include_guard(GLOBAL)

set(ULK_DATA_DIR ${PROJECT_SOURCE_DIR}/data)
set(ULK_ICON_SVG ${ULK_DATA_DIR}/icons/ulk-tool.svg)
set(ULK_ICON_DIR ${CMAKE_INSTALL_DATADIR}/icons/hicolor)

if(TARGET ulk-tool)
  # Window icon, from a resource so that it shows however the program was started.
  add_library(ulk_appicon STATIC)
  qt_add_resources(ulk_appicon ulk_appicon
    PREFIX /icons
    BASE ${ULK_DATA_DIR}/icons
    FILES ${ULK_ICON_SVG})
  target_link_libraries(ulk_appicon PUBLIC Qt6::Gui)
  target_link_libraries(ulk-tool PRIVATE ulk_appicon)

  install(FILES ${ULK_DATA_DIR}/ulk-tool.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${ULK_ICON_SVG} DESTINATION ${ULK_ICON_DIR}/scalable/apps)

  # Bitmap sizes for desktops and menus that do not scale SVG themselves.
  find_program(ULK_RSVG_CONVERT rsvg-convert)
  set(ULK_ICON_PNG_SIZES "")
  if(ULK_RSVG_CONVERT)
    set(ULK_ICON_PNG_SIZES 16 22 24 32 48 64 128 256)
    set(pngs "")
    foreach(size IN LISTS ULK_ICON_PNG_SIZES)
      set(dir ${PROJECT_BINARY_DIR}/data/icons/${size}x${size}/apps)
      add_custom_command(OUTPUT ${dir}/ulk-tool.png
        COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
        COMMAND ${ULK_RSVG_CONVERT} -w ${size} -h ${size} -o ${dir}/ulk-tool.png ${ULK_ICON_SVG}
        DEPENDS ${ULK_ICON_SVG}
        COMMENT "Rendering the ${size}x${size} icon"
        VERBATIM)
      list(APPEND pngs ${dir}/ulk-tool.png)
      install(FILES ${dir}/ulk-tool.png DESTINATION ${ULK_ICON_DIR}/${size}x${size}/apps)
    endforeach()
    add_custom_target(ulk_icons ALL DEPENDS ${pngs})
  else()
    message(STATUS "rsvg-convert not found (Debian librsvg2-bin): only the SVG icon is installed")
    add_custom_target(ulk_icons)
  endif()
endif()

# udev reads rules only below /usr/lib and /etc: say so when the prefix is elsewhere.
install(CODE [[
  if(NOT CMAKE_INSTALL_PREFIX STREQUAL "/usr" AND "$ENV{DESTDIR}" STREQUAL "")
    message(STATUS "udev does not read ${CMAKE_INSTALL_PREFIX}/lib/udev/rules.d: copy 70-ulk-cradle.rules to /etc/udev/rules.d for access to real cradles")
  endif()
]])
