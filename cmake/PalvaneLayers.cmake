# The layer rules, read from the includes as well as the link lines.
#
# Every folder of src/ is one library, declared with palvane_folder() in its layer.
# A folder may link and include only folders of lower layers (and itself); folders of
# one layer never reach each other. palvane_check_includes() reads every #include
# "folder/..." of a folder's files, so a sibling's header is refused when CMake runs,
# before anything is built; each library's include path holds only its own folder, so a
# header the check missed does not compile either.

# palvane_check_includes(<source root> <folder> <allowed folders...>)
function(palvane_check_includes root folder)
  set(allowed ${folder} ${ARGN})
  file(GLOB files ${root}/${folder}/*.h ${root}/${folder}/*.cpp)
  foreach(file ${files})
    file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[A-Za-z_]+/")
    foreach(line ${lines})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([A-Za-z_]+)/([^\"]*)\".*" "\\1;\\2"
             parts "${line}")
      list(GET parts 0 target)
      list(GET parts 1 header)
      if(NOT target IN_LIST allowed)
        file(RELATIVE_PATH shown ${root} ${file})
        string(REPLACE ";" ", " allowedText "${allowed}")
        message(FATAL_ERROR "${shown}: includes ${target}/${header}, but ${folder} may "
                            "include only ${allowedText} (a folder reaches only the layers below it)")
      endif()
    endforeach()
  endforeach()
endfunction()

# palvane_check_folders_listed(<source root> <declared folders...>): a folder of src/ that
# is not in the layer list is an error.
function(palvane_check_folders_listed root)
  file(GLOB entries LIST_DIRECTORIES true ${root}/*)
  foreach(entry ${entries})
    if(IS_DIRECTORY ${entry})
      get_filename_component(name ${entry} NAME)
      if(NOT name IN_LIST ARGN)
        message(FATAL_ERROR "src/${name} is not in the layer list of src/CMakeLists.txt")
      endif()
    endif()
  endforeach()
endfunction()
