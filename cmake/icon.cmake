# The game's icon, data/ziegbar.svg, drawn as square PNG files of the sizes
# given (rsvg-convert, from librsvg2-bin) in the current build folder; their
# paths go to `out`, in the order of the sizes.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)

function(draw_icon out)
  set(pngs "")
  foreach(size ${ARGN})
    set(png ${CMAKE_CURRENT_BINARY_DIR}/icon-${size}.png)
    add_custom_command(OUTPUT ${png}
      COMMAND ${RSVG_CONVERT} --width=${size} --height=${size} --output=${png} ${PROJECT_SOURCE_DIR}/data/ziegbar.svg
      DEPENDS ${PROJECT_SOURCE_DIR}/data/ziegbar.svg VERBATIM)
    list(APPEND pngs ${png})
  endforeach()
  set(${out} ${pngs} PARENT_SCOPE)
endfunction()
