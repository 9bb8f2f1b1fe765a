# The sent-items and templates windows with a million rows each (load, close,
# Clear all), beside the main window's million-number load of the same run.
ombrix_add_bench(records_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/records.cpp LIBS ombrix_shell)
target_compile_options(records_bench PRIVATE ${OMBRIX_WARNINGS})
