# Reads src/layers.txt into PARVEL_FOLDERS and PARVEL_LAYER_<folder>.

set(layer_table "${PROJECT_SOURCE_DIR}/src/layers.txt")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${layer_table}")
file(STRINGS "${layer_table}" layer_rows REGEX "^[0-9]")
foreach(row IN LISTS layer_rows)
    string(REPLACE " " ";" row "${row}")
    list(GET row 1 folder)
    list(GET row 0 PARVEL_LAYER_${folder})
    list(APPEND PARVEL_FOLDERS ${folder})
endforeach()
list(REMOVE_ITEM PARVEL_FOLDERS launcher) # a program of its own, not a part of the module

# The object library of a folder: "game/board" gives parvel_game_board.
function(parvel_folder_target folder result)
    string(REPLACE "/" "_" name "parvel_${folder}")
    set(${result} ${name} PARENT_SCOPE)
endfunction()

# Links every folder up to and including a layer into a program or the module.
function(parvel_link_layers target top_layer)
    foreach(folder IN LISTS PARVEL_FOLDERS)
        parvel_folder_target(${folder} library)
        if(TARGET ${library} AND PARVEL_LAYER_${folder} LESS_EQUAL top_layer)
            target_link_libraries(${target} PRIVATE ${library})
        endif()
    endforeach()
endfunction()

# An object library that holds nothing but precompiled headers for other targets to reuse.
function(parvel_add_precompiled_headers name)
    set(source "${CMAKE_CURRENT_BINARY_DIR}/${name}.cpp")
    file(CONFIGURE OUTPUT "${source}" CONTENT "")
    add_library(${name} OBJECT "${source}")
    target_precompile_headers(${name} PRIVATE ${ARGN})
endfunction()
