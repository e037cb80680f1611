# The national plans' table, compiled into vardek_tones: plan_table_source.cmake writes its
# rows as C++ at build time, again whenever the table changes, and fails the build on a
# table out of form (docs/tones.md, "National plans").
set(VARDEK_PLANS_CSV ${CMAKE_CURRENT_SOURCE_DIR}/data/plans.csv)
set(plan_rows ${CMAKE_CURRENT_BINARY_DIR}/generated/national_plan_rows.inc)
add_custom_command(OUTPUT ${plan_rows}
                   COMMAND ${CMAKE_COMMAND} -DCSV=${VARDEK_PLANS_CSV} -DOUT=${plan_rows}
                           -P ${CMAKE_CURRENT_LIST_DIR}/plan_table_source.cmake
                   DEPENDS ${VARDEK_PLANS_CSV} ${CMAKE_CURRENT_LIST_DIR}/plan_table_source.cmake
                   COMMENT "Writing the rows of data/plans.csv")
target_sources(vardek_tones PRIVATE ${plan_rows})
target_include_directories(vardek_tones PRIVATE ${CMAKE_CURRENT_BINARY_DIR})
