# The picture decoders' libraries, and the helper program that reads metafiles apart from
# the editor (markup/PictureHelperMain.cpp). Included after tagwright_core is defined.
find_package(PkgConfig REQUIRED)
find_package(JPEG REQUIRED)
pkg_check_modules(TW_LIBWMF REQUIRED IMPORTED_TARGET libwmf)
find_path(GIF_INCLUDE gif_lib.h REQUIRED)
find_library(GIF_LIB gif REQUIRED)
find_path(EMF2SVG_INCLUDE emf2svg.h REQUIRED)
find_library(EMF2SVG_LIB emf2svg REQUIRED)
add_library(tw_picture_libs INTERFACE)
target_include_directories(tw_picture_libs SYSTEM INTERFACE ${GIF_INCLUDE} ${EMF2SVG_INCLUDE})
target_link_libraries(tw_picture_libs INTERFACE JPEG::JPEG PkgConfig::TW_LIBWMF ${GIF_LIB}
                      ${EMF2SVG_LIB})

target_link_libraries(tagwright_core PRIVATE tw_picture_libs)

set(TW_PICTURE_DECODERS
    markup/PictureLoader.cpp markup/PictureInProcess.cpp markup/PictureHelperProtocol.cpp
    markup/JpegDecoder.cpp markup/GifDecoder.cpp markup/PictureQtDecoder.cpp
    markup/WmfDecoder.cpp markup/EmfDecoder.cpp)
add_executable(tagwright-picture-helper markup/PictureHelperMain.cpp markup/PictureSandbox.cpp
               ${TW_PICTURE_DECODERS})
target_include_directories(tagwright-picture-helper PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(tagwright-picture-helper PRIVATE tw_picture_libs Qt6::Gui Qt6::Svg)
target_compile_options(tagwright-picture-helper PRIVATE ${TW_WARNINGS})
set_target_properties(tagwright-picture-helper PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF
                      RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

# The editor looks for the helper beside its own executable, then where the build put it.
add_dependencies(tagwright_core tagwright-picture-helper)
set_property(SOURCE markup/PictureHelperClient.cpp APPEND PROPERTY COMPILE_DEFINITIONS
             TW_PICTURE_HELPER_PATH="$<TARGET_FILE:tagwright-picture-helper>")
include(GNUInstallDirs)
install(TARGETS tagwright-picture-helper RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
