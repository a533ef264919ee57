# Runs the configure-time layer check on the small tree beside this file:
#   cmake -DCHECK=includes|folders -P CheckTree.cmake
# Both checks must stop with an error that names the fault.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/PalvaneLayers.cmake)
set(tree ${CMAKE_CURRENT_LIST_DIR}/tree)
if(CHECK STREQUAL "includes")
  # editing may reach the shell and the folders below it, not a sibling.
  palvane_check_includes(${tree} editing shell exchange store app model platform)
elseif(CHECK STREQUAL "folders")
  palvane_check_folders_listed(${tree} editing)
endif()
message(STATUS "the layer check found nothing")
