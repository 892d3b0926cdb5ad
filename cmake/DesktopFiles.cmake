# What a Linux desktop reads about the program: the icon in the hicolor sizes, drawn from the
# SVG at build time, and the AppStream metainfo with this version and the screenshot addresses.
find_program(LETTERKILN_RSVG_CONVERT rsvg-convert REQUIRED)

set(LETTERKILN_SCREENSHOT_URL "${LETTERKILN_MAKER_URL}/images" CACHE STRING
    "Where the pictures of docs/images are published, for the AppStream screenshots")

set(desktop_output ${CMAKE_BINARY_DIR}/resources/desktop)
set(icon_source ${CMAKE_SOURCE_DIR}/resources/desktop/org.letterkiln.Letterkiln.svg)
set(LETTERKILN_ICON_SIZES 16 22 24 32 48 64 128 256 512)
set(icon_files)
foreach(size ${LETTERKILN_ICON_SIZES})
  set(icon ${desktop_output}/icons/${size}x${size}/org.letterkiln.Letterkiln.png)
  add_custom_command(OUTPUT ${icon}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${desktop_output}/icons/${size}x${size}
    COMMAND ${LETTERKILN_RSVG_CONVERT} --width ${size} --height ${size} --output ${icon} ${icon_source}
    DEPENDS ${icon_source} VERBATIM)
  list(APPEND icon_files ${icon})
endforeach()
add_custom_target(desktop_icons ALL DEPENDS ${icon_files})

configure_file(${CMAKE_SOURCE_DIR}/resources/desktop/org.letterkiln.Letterkiln.metainfo.xml.in
               ${desktop_output}/org.letterkiln.Letterkiln.metainfo.xml @ONLY)
