# vorbel_icon_resource(TARGET ICON name): links the icon group "MAINICON" drawn as the project's
# icon NAME (game or exit) into the program, in a section of its own that the shell and the
# application find in the file on disk, as the version resource is found.
function(vorbel_icon_resource target)
    cmake_parse_arguments(ARG "" "ICON" "" ${ARGN})
    set(source "${CMAKE_CURRENT_BINARY_DIR}/${target}_icon_resource.cpp")
    add_custom_command(OUTPUT "${source}"
        COMMAND vorbel_icons "${ARG_ICON}" "${source}"
        DEPENDS vorbel_icons
        COMMENT "Drawing the ${ARG_ICON} icon of ${target}"
        VERBATIM)
    target_sources(${target} PRIVATE "${source}")
endfunction()
