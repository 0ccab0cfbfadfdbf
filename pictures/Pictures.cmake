# The picture decoders: a library of their own below markup/, linked by the program's library
# and by the helper program that reads metafiles apart from the editor
# (pictures/PictureHelperMain.cpp). Included after tagwright_core is defined.
find_package(PkgConfig REQUIRED)
find_package(JPEG REQUIRED)
pkg_check_modules(TW_LIBWMF REQUIRED IMPORTED_TARGET libwmf)
find_path(GIF_INCLUDE gif_lib.h REQUIRED)
find_library(GIF_LIB gif REQUIRED)
find_path(EMF2SVG_INCLUDE emf2svg.h REQUIRED)
find_library(EMF2SVG_LIB emf2svg REQUIRED)

# Detection and every decoder, on bytes in memory. The editor calls only the raster decoders
# (JPEG, GIF, BMP, ICO); the metafile ones are linked into the helper alone, since nothing the
# editor calls names them, and --as-needed keeps their libraries out of the editor.
add_library(tagwright_pictures STATIC
    pictures/PictureDecoders.h pictures/PictureLoader.h pictures/PictureLoader.cpp
    pictures/PictureInProcess.cpp pictures/PictureHelperProtocol.h
    pictures/PictureHelperProtocol.cpp pictures/JpegDecoder.cpp pictures/GifDecoder.cpp
    pictures/PictureQtDecoder.cpp pictures/WmfDecoder.cpp pictures/EmfDecoder.cpp)
target_include_directories(tagwright_pictures PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_include_directories(tagwright_pictures SYSTEM PRIVATE ${GIF_INCLUDE} ${EMF2SVG_INCLUDE})
target_link_libraries(tagwright_pictures PUBLIC Qt6::Gui PRIVATE Qt6::Svg JPEG::JPEG
                      PkgConfig::TW_LIBWMF ${GIF_LIB} ${EMF2SVG_LIB})
target_compile_options(tagwright_pictures PRIVATE ${TW_WARNINGS})
set_target_properties(tagwright_pictures PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)

target_link_libraries(tagwright_core PUBLIC tagwright_pictures)

# The helper: reads one picture in a sandbox and writes the result to its standard output.
add_executable(tagwright-picture-helper pictures/PictureHelperMain.cpp pictures/PictureSandbox.h
               pictures/PictureSandbox.cpp)
target_link_libraries(tagwright-picture-helper PRIVATE tagwright_pictures Qt6::Gui)
target_compile_options(tagwright-picture-helper PRIVATE ${TW_WARNINGS})
set_target_properties(tagwright-picture-helper PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF
                      RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

# The editor looks for the helper beside its own executable, then where the build put it.
add_dependencies(tagwright_core tagwright-picture-helper)
set_property(SOURCE pictures/PictureHelperClient.cpp APPEND PROPERTY COMPILE_DEFINITIONS
             TW_PICTURE_HELPER_PATH="$<TARGET_FILE:tagwright-picture-helper>")
include(GNUInstallDirs)
install(TARGETS tagwright-picture-helper RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# For the tests only: code that the sandbox test injects into the real helper through
# LD_PRELOAD (tests/pictures/sandbox_escape_probe.cpp), put beside the helper. Built without
# the sanitizers, whose runtime it would otherwise load ahead of the helper's.
if(TAGWRIGHT_TESTS)
  add_library(tagwright-escape-probe MODULE tests/pictures/sandbox_escape_probe.cpp)
  target_compile_options(tagwright-escape-probe PRIVATE ${TW_WARNINGS} -fno-sanitize=all)
  target_link_options(tagwright-escape-probe PRIVATE -fno-sanitize=all)
  target_link_libraries(tagwright-escape-probe PRIVATE ${CMAKE_DL_LIBS})
  set_target_properties(tagwright-escape-probe PROPERTIES PREFIX "" AUTOMOC OFF AUTOUIC OFF
                        AUTORCC OFF LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
endif()
