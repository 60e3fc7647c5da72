# How the folders of the project become targets. A new .cpp file needs no change here.

find_package(PkgConfig REQUIRED)

function(quarlen_glob_sources result folder)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
    set(${result} ${found} PARENT_SCOPE)
endfunction()

# quarlen_add_layer(<folder> [LAYERS <folder>...] [LIBRARIES <target>...])
# Builds platform/<folder> as plat_<folder>. Its outside libraries stay private, so their
# include paths never reach engine code.
function(quarlen_add_layer folder)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "LAYERS;LIBRARIES")
    list(TRANSFORM arg_LAYERS PREPEND plat_)
    quarlen_glob_sources(sources ${folder})
    add_library(plat_${folder} STATIC ${sources})
    target_link_libraries(plat_${folder} PUBLIC ${arg_LAYERS} PRIVATE ${arg_LIBRARIES})
    target_link_libraries(platform INTERFACE plat_${folder})
endfunction()
