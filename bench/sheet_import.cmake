# The sheet import dialog and the spreadsheet message wizard on large sheets:
# a million-row import beside a CSV load of the same numbers, a sheet as wide
# as XFD, and the wizard's personalised messages.
ombrix_add_bench(sheet_import_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/sheet_import.cpp LIBS ombrix_shell)
target_compile_options(sheet_import_bench PRIVATE ${OMBRIX_WARNINGS})
target_compile_definitions(sheet_import_bench PRIVATE OMBRIX_STAGED_RESOURCES="${OMBRIX_STAGED_RESOURCES}")
add_dependencies(sheet_import_bench ombrix_resources)
