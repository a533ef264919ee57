# Builds the shipped databases from the seed SQL with the sqlite3 shell:
#   Data/KIVDB.mdb    the supplied database (reference rows, no club)
#   Data/KIVDB.dat    the empty template every new database is copied from (the same rows)
#   Data/Demo DB.kiv  reference rows plus the demonstration club
# Each is written to a temporary file first, so a failed build leaves no half database.
# None carries the version table: the program writes its rows when it first opens a file,
# so they tell when that file came into use, not when the program was built.
find_program(PALVANE_SQLITE3 sqlite3 REQUIRED)

set(palvane_sql_dir ${CMAKE_CURRENT_SOURCE_DIR}/sql)
set(palvane_base_sql ${palvane_sql_dir}/schema.sql ${palvane_sql_dir}/history.sql
                     ${palvane_sql_dir}/reference.sql)

function(palvane_database file)
  set(out "${PALVANE_SHARE_DIR}/Data/${file}")
  set(reads)
  foreach(sql IN LISTS ARGN)
    list(APPEND reads ".read ${sql}")
  endforeach()
  add_custom_command(
    OUTPUT "${out}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${PALVANE_SHARE_DIR}/Data"
    COMMAND ${CMAKE_COMMAND} -E rm -f "${out}.tmp"
    COMMAND ${PALVANE_SQLITE3} -bail "${out}.tmp" ${reads}
    COMMAND ${CMAKE_COMMAND} -E rename "${out}.tmp" "${out}"
    DEPENDS ${ARGN}
    COMMENT "Building database ${file}"
    VERBATIM)
  set(stamp_files ${stamp_files} "${out}" PARENT_SCOPE)
endfunction()

palvane_database(KIVDB.mdb ${palvane_base_sql})
palvane_database(KIVDB.dat ${palvane_base_sql})
palvane_database("Demo DB.kiv" ${palvane_base_sql} ${palvane_sql_dir}/demo.sql)
