# freeglut for the Windows build: Debian's own source package, the same
# freeglut the Linux build links, fetched once into the user's cache and
# unpacked here by scripts/fetch-freeglut, built once as a static library
# with the cross compiler and kept in the build folder. Gives GLUT::GLUT,
# as find_package(GLUT) does on Linux.
set(FREEGLUT_DIR ${PROJECT_BINARY_DIR}/freeglut)
set(FREEGLUT_PREFIX ${FREEGLUT_DIR}/install)

# With GL/glut.h, as Debian's freeglut on Linux has it.
if(NOT EXISTS ${FREEGLUT_PREFIX}/include/GL/glut.h)
  execute_process(COMMAND sh ${PROJECT_SOURCE_DIR}/scripts/fetch-freeglut ${FREEGLUT_DIR}
    RESULT_VARIABLE fetched)
  if(NOT fetched EQUAL 0)
    message(FATAL_ERROR "freeglut: Debian's source package could not be fetched")
  endif()
  message(STATUS "freeglut: building the static library")
  execute_process(
    COMMAND ${CMAKE_COMMAND} -S ${FREEGLUT_DIR}/source -B ${FREEGLUT_DIR}/build
      -DCMAKE_TOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE} -DCMAKE_BUILD_TYPE=Release
      -DCMAKE_INSTALL_PREFIX=${FREEGLUT_PREFIX}
      -DFREEGLUT_BUILD_SHARED_LIBS=OFF -DFREEGLUT_BUILD_STATIC_LIBS=ON
      -DFREEGLUT_BUILD_DEMOS=OFF -DFREEGLUT_REPLACE_GLUT=ON
    OUTPUT_FILE ${FREEGLUT_DIR}/build.log ERROR_FILE ${FREEGLUT_DIR}/build.log
    RESULT_VARIABLE configured)
  if(configured EQUAL 0)
    execute_process(COMMAND ${CMAKE_COMMAND} --build ${FREEGLUT_DIR}/build --target install --parallel
      OUTPUT_FILE ${FREEGLUT_DIR}/build.log ERROR_FILE ${FREEGLUT_DIR}/build.log
      RESULT_VARIABLE built)
  endif()
  if(NOT configured EQUAL 0 OR NOT built EQUAL 0)
    message(FATAL_ERROR "freeglut: the static build failed, see ${FREEGLUT_DIR}/build.log")
  endif()
endif()

find_package(FreeGLUT REQUIRED CONFIG PATHS ${FREEGLUT_PREFIX} NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
add_library(GLUT::GLUT ALIAS FreeGLUT::freeglut_static)
