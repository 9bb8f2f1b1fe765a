# Loading a million-number file into the modem window, side by side with
# awk '!seen[$0]++' on the same file; Clear all and Reset of a million rows.
ombrix_add_bench(intake_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/intake.cpp LIBS ombrix_shell)
target_compile_options(intake_bench PRIVATE ${OMBRIX_WARNINGS})
