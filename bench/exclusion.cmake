# A million-number exclusion list: imported into the wizard's numbers screen
# side by side with awk '!seen[$0]++', saved, and applied from the modem window.
ombrix_add_bench(exclusion_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/exclusion.cpp LIBS ombrix_shell)
target_compile_options(exclusion_bench PRIVATE ${OMBRIX_WARNINGS})
