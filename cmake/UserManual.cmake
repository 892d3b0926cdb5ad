# The user manual as HTML pages beside the program's other resources: docs/manual/*.md and
# the reference pages they point to (docs/cli.md, docs/project-file.md, docs/distance-fields.md),
# with docs/images.
# The pages keep the folder layout of docs/, so a link or picture that works in the source
# tree works in the build tree and once installed. The man page is compressed as man expects.
find_program(LETTERKILN_CMARK cmark-gfm REQUIRED)
find_program(LETTERKILN_GZIP gzip REQUIRED)

set(manual_output ${CMAKE_BINARY_DIR}/resources/docs)
file(GLOB manual_pages CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}/docs ${CMAKE_SOURCE_DIR}/docs/manual/*.md)
file(GLOB manual_images CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}/docs ${CMAKE_SOURCE_DIR}/docs/images/*.png)

set(manual_files)
foreach(page ${manual_pages} cli.md project-file.md distance-fields.md)
  string(REGEX REPLACE "\\.md$" ".html" html ${page})
  add_custom_command(OUTPUT ${manual_output}/${html}
    COMMAND ${CMAKE_COMMAND} -DCMARK=${LETTERKILN_CMARK} -DINPUT=${CMAKE_SOURCE_DIR}/docs/${page}
            -DOUTPUT=${manual_output}/${html} -P ${CMAKE_SOURCE_DIR}/cmake/RenderManualPage.cmake
    DEPENDS ${CMAKE_SOURCE_DIR}/docs/${page} ${CMAKE_SOURCE_DIR}/cmake/RenderManualPage.cmake
    COMMENT "Rendering docs/${page}" VERBATIM)
  list(APPEND manual_files ${manual_output}/${html})
endforeach()
foreach(image ${manual_images})
  add_custom_command(OUTPUT ${manual_output}/${image}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/docs/${image} ${manual_output}/${image}
    DEPENDS ${CMAKE_SOURCE_DIR}/docs/${image} VERBATIM)
  list(APPEND manual_files ${manual_output}/${image})
endforeach()

# -n leaves the time out of the header, so the same page gives the same bytes.
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/man/letterkiln.1.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
  COMMAND ${LETTERKILN_GZIP} -9nc ${CMAKE_SOURCE_DIR}/docs/man/letterkiln.1 > ${CMAKE_BINARY_DIR}/man/letterkiln.1.gz
  DEPENDS ${CMAKE_SOURCE_DIR}/docs/man/letterkiln.1)
add_custom_target(user_manual ALL DEPENDS ${manual_files} ${CMAKE_BINARY_DIR}/man/letterkiln.1.gz)
